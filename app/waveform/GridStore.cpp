#include "GridStore.h"

#include "Cp932.h"
#include "FieldSplitter.h"
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

std::shared_ptr<double[]> NewArray(size_t n, const double *old, size_t keep)
{
    auto a = std::make_shared_for_overwrite<double[]>(std::max<size_t>(n, 1));
    if (old && keep)
        std::memcpy(a.get(), old, keep * sizeof(double));
    return a;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The plain field of the fast path: a number as from_chars reads it, followed by
// a comma or the end of the line. Same value as ParseNumber gives for the field.
inline bool PlainNumber(const char *p, const char *end, double &v, const char *&stop)
{
    const char *d = *p == '-' ? p + 1 : p;
    if (d >= end || !(IsDigit(*d) || *d == '.'))
        return false;
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc() || (r.ptr != end && *r.ptr != ',' && *r.ptr != '\r' && *r.ptr != '\n'))
        return false;
    stop = r.ptr;
    return true;
}
} // namespace

GridStore::GridStore(int cols, int rows)
    : cols_(std::clamp(cols, 0, kMaxCols)), rows_(std::max(rows, 0))
{
}

void GridStore::SetColCount(int cols)
{
    cols = std::clamp(cols, 0, kMaxCols);
    if (cols < cols_)
        for (auto &c : rowCols_)
            c = std::min<std::uint8_t>(c, std::uint8_t(cols));
    cols_ = cols;
}

void GridStore::SetRowCount(int rows)
{
    rows = std::max(rows, 0);
    if (size_t(rows) < stored_) {
        stored_ = size_t(rows);
        lineOff_.resize(stored_);
        chunkOf_.resize(stored_);
        kind_.resize(stored_);
        rowCols_.resize(stored_);
    }
    rows_ = rows;
}

void GridStore::Grow(size_t rows)
{
    if (rows <= stored_)
        return;
    if (rows > capacity_) {
        const size_t cap = std::max(rows, capacity_ + capacity_ / 2);
        times_ = NewArray(cap, times_.get(), stored_);
        for (auto &v : values_)
            v = NewArray(cap, v.get(), stored_);
        capacity_ = cap;
    }
    lineOff_.resize(rows, 0);
    chunkOf_.resize(rows, kNoChunk);
    kind_.resize(rows, rkEmpty);
    rowCols_.resize(rows, 0);
    stored_ = rows;
}

// Arrays someone else still holds are left to them; the grid writes into copies.
void GridStore::MakeColumnsOwn()
{
    ownColumns_ = true;
    if (times_ && times_.use_count() > 1)
        times_ = NewArray(capacity_, times_.get(), stored_);
    for (auto &v : values_)
        if (v && v.use_count() > 1)
            v = NewArray(capacity_, v.get(), stored_);
}

void GridStore::PrepareRows(int rows)
{
    MakeColumnsOwn();
    Grow(size_t(std::clamp(rows, 0, rows_)));
}

std::string_view GridStore::FieldOfLine(size_t row, int col, std::string &scratch) const
{
    const QByteArray &bytes = chunks_[chunkOf_[row]];
    const char *begin = bytes.constData() + lineOff_[row];
    const fields::Line line = fields::NextLine(begin, bytes.constData() + bytes.size());
    int placed = 0;
    std::string_view found;
    bool done = false;
    fields::SplitFields(line.begin, line.end, [&](std::string_view f) {
        if (done || f.empty())
            return;
        if (placed++ == col) {
            // A field with doubled quotes lives in the splitter's buffer only.
            const bool inLine = f.data() >= line.begin && f.data() + f.size() <= line.end;
            if (inLine) {
                found = f;
            } else {
                scratch.assign(f);
                found = scratch;
            }
            done = true;
        }
    });
    return found;
}

std::string_view GridStore::CellBytes(int col, int row, std::string &scratch) const
{
    if (col < 0 || col >= cols_ || row < 0 || size_t(row) >= stored_)
        return {};
    const size_t r = size_t(row);
    if (kind_[r] == rkEmpty || col >= rowCols_[r])
        return {};
    if (col == 0 && kind_[r] == rkTimed) {
        scratch = FormatNumber(times_[r]);
        return scratch;
    }
    return FieldOfLine(r, col, scratch);
}

QString GridStore::Cells(int col, int row) const
{
    std::string scratch;
    return cp932::Decode(CellBytes(col, row, scratch));
}

bool GridStore::CellNumber(int col, int row, double &value) const
{
    if (col < 0 || col >= cols_ || row < 0 || size_t(row) >= stored_)
        return false;
    const size_t r = size_t(row);
    if (kind_[r] == rkEmpty || col >= rowCols_[r])
        return false;
    double v = kNoNumber;
    if (col == 0 && kind_[r] == rkTimed) {
        v = times_[r];
    } else if (col > 0 && kind_[r] == rkTimed) {
        v = values_[size_t(col - 1)][r];
    } else {
        std::string scratch;
        const auto parsed = ParseNumber(CellBytes(col, row, scratch));
        if (parsed)
            v = *parsed;
    }
    if (std::isnan(v))
        return false;
    value = v;
    return true;
}

std::shared_ptr<const double[]> GridStore::ColumnNumbers(int col) const
{
    ownColumns_ = false;
    if (col == 0)
        return times_;
    if (col < 1 || col > kValueCols)
        return {};
    return values_[size_t(col - 1)];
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

void GridStore::BindRow(size_t r, int chunk, const char *begin)
{
    const QByteArray &bytes = chunks_[size_t(chunk)];
    lineOff_[r] = std::uint32_t(begin - bytes.constData());
    chunkOf_[r] = std::uint16_t(chunk);
    kind_[r] = rkLine;
    rowCols_[r] = std::uint8_t(cols_);
}

bool GridStore::FillRow(int row, int chunk, const char *begin, const char *end, bool dataRow, double &cell0)
{
    if (row < 0 || row >= rows_)
        return false;
    if (dataRow && !ownColumns_)
        MakeColumnsOwn();
    if (size_t(row) >= stored_)
        Grow(size_t(row) + 1);
    const size_t r = size_t(row);
    BindRow(r, chunk, begin);
    const int cols = cols_;
    double vals[kMaxCols];
    int placed = 0;
    fields::SplitFields(begin, end, [&](std::string_view f) {
        if (f.empty() || placed >= cols)
            return;
        const auto v = ParseNumber(f);
        vals[placed++] = v ? *v : kNoNumber;
    });
    return StoreNumbers(r, vals, placed, dataRow, cell0);
}

const char *GridStore::ReadDataRow(int row, int chunk, const char *p, const char *bufEnd, bool &hasCell0, double &cell0)
{
    hasCell0 = false;
    if (row < 0 || row >= rows_)
        return fields::NextLine(p, bufEnd).next;
    if (!ownColumns_)
        MakeColumnsOwn();
    if (size_t(row) >= stored_)
        Grow(size_t(row) + 1);
    // Most lines are plain numbers and commas: read them as they are found.
    const int cols = cols_;
    double vals[kMaxCols];
    int placed = 0;
    const char *q = p;
    for (;;) {
        if (q == bufEnd || *q == '\r' || *q == '\n') {
            const size_t r = size_t(row);
            BindRow(r, chunk, p);
            hasCell0 = StoreNumbers(r, vals, placed, true, cell0);
            if (q == bufEnd)
                return q;
            return (*q == '\r' && q + 1 < bufEnd && q[1] == '\n') ? q + 2 : q + 1;
        }
        const char *stop = nullptr;
        double v;
        if (!PlainNumber(q, bufEnd, v, stop))
            break;
        if (placed < cols)
            vals[placed++] = v;
        q = (stop < bufEnd && *stop == ',') ? stop + 1 : stop;
    }
    const fields::Line line = fields::NextLine(p, bufEnd);
    hasCell0 = FillRow(row, chunk, line.begin, line.end, true, cell0);
    return line.next;
}

bool GridStore::StoreNumbers(size_t r, const double *vals, int placed, bool dataRow, double &cell0)
{
    const int cols = cols_;
    if (dataRow) {
        for (int c = 1; c < kMaxCols; ++c)
            values_[size_t(c - 1)][r] = c < placed ? vals[c] : kNoNumber;
    }
    if (cols < 1 || placed == 0 || std::isnan(vals[0]))
        return false;
    cell0 = vals[0];
    return true;
}

void GridStore::SetTime(int row, double t)
{
    if (!ownColumns_)
        MakeColumnsOwn();
    if (row < 0 || size_t(row) >= stored_ || cols_ < 1 || kind_[size_t(row)] == rkEmpty)
        return;
    times_[size_t(row)] = t;
    kind_[size_t(row)] = rkTimed;
}

void GridStore::ReleaseUnusedChunks()
{
    std::vector<bool> used(chunks_.size(), false);
    for (size_t r = 0; r < stored_; ++r)
        if (kind_[r] != rkEmpty && chunkOf_[r] < used.size())
            used[chunkOf_[r]] = true;
    for (size_t i = 0; i < chunks_.size(); ++i)
        if (!used[i])
            chunks_[i] = QByteArray();
}
