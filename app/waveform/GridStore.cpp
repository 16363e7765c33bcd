#include "GridStore.h"

#include "Cp932.h"
#include "NumberText.h"

#include <algorithm>
#include <cstring>

GridStore::GridStore(int cols, int rows)
    : cols_(std::clamp(cols, 0, kMaxCols)), rows_(std::max(rows, 0))
{
}

void GridStore::SetColCount(int cols)
{
    cols = std::clamp(cols, 0, kMaxCols);
    if (cols < cols_) {
        const size_t stored = lineOff_.size();
        for (size_t r = 0; r < stored; ++r)
            for (int c = cols; c < cols_; ++c)
                cells_[r * kMaxCols + size_t(c)] = Cell{};
        std::erase_if(overflow_, [cols](const auto &kv) { return int(kv.first & 0xFF) >= cols; });
    }
    cols_ = cols;
}

void GridStore::SetRowCount(int rows)
{
    rows = std::max(rows, 0);
    if (size_t(rows) < lineOff_.size()) {
        cells_.resize(size_t(rows) * kMaxCols);
        lineOff_.resize(size_t(rows));
        chunkOf_.resize(size_t(rows));
        times_.resize(size_t(rows));
        std::erase_if(overflow_, [rows](const auto &kv) { return int(kv.first >> 8) >= rows; });
        if (fillRow_ >= rows)
            fillRow_ = -1;
    }
    rows_ = rows;
}

std::string_view GridStore::CellBytes(int col, int row, std::string &scratch) const
{
    if (col < 0 || col >= cols_ || row < 0 || size_t(row) >= lineOff_.size())
        return {};
    const Cell c = cells_[size_t(row) * kMaxCols + size_t(col)];
    if (c.off == kTime) {
        scratch = FormatNumber(times_[size_t(row)]);
        return scratch;
    }
    if (c.off == kOverflow) {
        const auto it = overflow_.find(Key(col, row));
        return it == overflow_.end() ? std::string_view() : std::string_view(it->second);
    }
    if (c.len == 0)
        return {};
    const QByteArray &chunk = chunks_[chunkOf_[size_t(row)]];
    return std::string_view(chunk.constData() + lineOff_[size_t(row)] + c.off, c.len);
}

QString GridStore::Cells(int col, int row) const
{
    std::string scratch;
    return cp932::Decode(CellBytes(col, row, scratch));
}

int GridStore::AddChunk(QByteArray bytes)
{
    for (size_t i = 0; i < chunks_.size(); ++i) {
        if (chunks_[i].isNull()) {
            chunks_[i] = std::move(bytes);
            return int(i);
        }
    }
    chunks_.push_back(std::move(bytes));
    return int(chunks_.size() - 1);
}

void GridStore::Reserve(int rows)
{
    const size_t n = size_t(std::max(rows, 0));
    cells_.reserve(n * kMaxCols);
    lineOff_.reserve(n);
    chunkOf_.reserve(n);
    times_.reserve(n);
}

void GridStore::EnsureStored(int row)
{
    const size_t need = size_t(row) + 1;
    if (lineOff_.size() >= need)
        return;
    cells_.resize(need * kMaxCols);
    lineOff_.resize(need, 0);
    chunkOf_.resize(need, kNoChunk);
    times_.resize(need, 0.0);
}

void GridStore::ClearOverflowFrom(int col, int row)
{
    if (overflow_.empty())
        return;
    for (int c = col; c < kMaxCols; ++c)
        overflow_.erase(Key(c, row));
}

void GridStore::BeginRow(int row, int chunk, const char *line)
{
    fillRow_ = -1;
    if (row < 0 || row >= rows_)
        return;
    EnsureStored(row);
    const size_t r = size_t(row);
    std::fill_n(cells_.begin() + std::ptrdiff_t(r * kMaxCols), kMaxCols, Cell{});
    ClearOverflowFrom(0, row);
    const QByteArray &bytes = chunks_[size_t(chunk)];
    lineOff_[r] = std::uint32_t(line - bytes.constData());
    chunkOf_[r] = std::uint16_t(chunk);
    times_[r] = 0.0;
    fillRow_ = row;
    fillCol_ = 0;
    fillLine_ = line;
}

void GridStore::PutField(std::string_view field)
{
    if (fillRow_ < 0 || field.empty() || fillCol_ >= cols_)
        return;
    const size_t idx = size_t(fillRow_) * kMaxCols + size_t(fillCol_);
    const std::ptrdiff_t off = field.data() - fillLine_;
    if (off >= 0 && off < kTime && field.size() < kOverflow && chunkOf_[size_t(fillRow_)] != kNoChunk
        && field.data() >= fillLine_) {
        cells_[idx] = Cell{std::uint16_t(off), std::uint16_t(field.size())};
    } else {
        overflow_[Key(fillCol_, fillRow_)] = std::string(field);
        cells_[idx] = Cell{kOverflow, 1};
    }
    ++fillCol_;
}

void GridStore::SetTime(int row, double t)
{
    if (row < 0 || row >= rows_ || cols_ < 1)
        return;
    EnsureStored(row);
    overflow_.erase(Key(0, row));
    cells_[size_t(row) * kMaxCols] = Cell{kTime, 1};
    times_[size_t(row)] = t;
}

bool GridStore::TimeOf(int row, double &t) const
{
    if (row < 0 || size_t(row) >= lineOff_.size() || cols_ < 1)
        return false;
    if (cells_[size_t(row) * kMaxCols].off != kTime)
        return false;
    t = times_[size_t(row)];
    return true;
}

void GridStore::ReleaseUnusedChunks()
{
    std::vector<bool> used(chunks_.size(), false);
    for (std::uint16_t c : chunkOf_)
        if (c != kNoChunk && c < used.size())
            used[c] = true;
    for (size_t i = 0; i < chunks_.size(); ++i)
        if (!used[i])
            chunks_[i] = QByteArray();
}
