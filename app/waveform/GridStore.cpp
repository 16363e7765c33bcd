/*
 * Holds a grid of cells: a time column and value columns of doubles plus per-row metadata, all in
 * one block, with text kept aside as line copies, spill-file cells or decimal counts that rebuild
 * a number's text. Side tables for line copies, mixed decimals and long rows are sorted by row. A
 * load calls PrepareLoad, then BeginData, then fills rows through RowWriters that must be
 * committed in row order, and ends with EndData, which restores rows the load did not reach. Each
 * change bumps gen_, which invalidates the cached answers of RowsTimed and KnownExtents.
 */
#include "GridStore.h"

#include "Cp932.h"
#include "FieldSplitter.h"
#include "NumberDigest.h"
#include "NumberText.h"
#include "RowParser.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
using rowparse::AfterBreak;
using rowparse::FixedText;
using rowparse::kNoNumber;
using rowparse::kNotPlainField;
using rowparse::ParsedRow;
using rowparse::ParseFields;
using rowparse::ParsePlainRow;
// The parser must hold one field for each grid column.
static_assert(rowparse::kMaxFields == GridStore::kMaxCols);
constexpr double kInf = std::numeric_limits<double>::infinity();
// Line copies come in blocks that double up to kLongestLineBlock: few blocks
// (and few cache files) for a recording of many such lines.
constexpr size_t kLineBlock = 1 << 20;
constexpr size_t kLongestLineBlock = 64 << 20;
// Rows between two looks at `stop` and `tick`.
constexpr int kCheckEvery = 2048;

// Long arrays start on a page of their own, so that each can be made resident
// alone; short ones on a cache line.
size_t Aligned(size_t bytes)
{
    // For example 800 bytes becomes 832 on a 64-byte boundary, while an array of 2 MB is rounded
    // up to a multiple of 4096.
    const size_t align = bytes < (size_t(1) << 20) ? 64 : 4096;
    return (bytes + align - 1) & ~(align - 1);
}

// Sorted-by-row side tables: entries are mostly appended in row order.
template <class T>
typename std::vector<T>::iterator LowerBound(std::vector<T> &v, size_t row)
{
    return std::lower_bound(v.begin(), v.end(), row, [](const T &e, size_t r) { return e.row < r; });
}

template <class T>
const T *Find(const std::vector<T> &v, size_t row)
{
    const auto it =
        std::lower_bound(v.begin(), v.end(), row, [](const T &e, size_t r) { return e.row < r; });
    // Null when the table has no entry for that row.
    return it != v.end() && it->row == row ? &*it : nullptr;
}

template <class T>
void Put(std::vector<T> &v, const T &e)
{
    // Appending in row order is the common case; otherwise an entry for the same row is replaced,
    // or a new one inserted in place.
    if (v.empty() || v.back().row < e.row) {
        v.push_back(e);
        return;
    }
    const auto it = LowerBound(v, e.row);
    if (it != v.end() && it->row == e.row)
        *it = e;
    else
        v.insert(it, e);
}

template <class T>
void Erase(std::vector<T> &v, size_t row)
{
    const auto it = LowerBound(v, row);
    if (it != v.end() && it->row == row)
        v.erase(it);
}

template <class T>
void EraseFrom(std::vector<T> &v, size_t row)
{
    // The table is sorted, so entries at `row` or later are all at the back.
    while (!v.empty() && v.back().row >= row)
        v.pop_back();
}

// Decimals all cells of a row share, or kNotPlain.
std::uint8_t Uniform(const std::uint8_t *dec, int placed, std::uint8_t limit)
{
    // Only the value cells 1 to placed-1 count; the time cell's decimals are never stored. For
    // example decimals {-,2,2,2} give 2, {-,2,3} give 0xFF, and a row of only a time gives 0.
    if (placed <= 1)
        return 0;
    const std::uint8_t d = dec[1];
    for (int c = 2; c < placed; ++c)
        if (dec[c] != d)
            return 0xFF;
    return d <= limit ? d : 0xFF;
}

bool MatchesColumns(const std::uint8_t *dec, int placed, const std::array<std::uint8_t, GridStore::kValueCols> &cd)
{
    // Value cell c is compared with colDec entry c-1.
    for (int c = 1; c < placed; ++c)
        if (dec[c] != cd[size_t(c - 1)])
            return false;
    return true;
}
} // namespace

// --- storage -------------------------------------------------------------------

size_t GridStore::BlockBytes(size_t rows)
{
    const size_t n = std::max<size_t>(rows, 1);
    // kMaxCols strides of one column each (times, then the value columns), followed by the row
    // metadata. For 1000 rows the stride is 8000 bytes, already on a 64-byte boundary.
    return Aligned(n * sizeof(double)) * kMaxCols + n * sizeof(RowMeta);
}

void GridStore::Storage::Allocate(size_t rows, const Storage *keep, ColumnSpaceSource from)
{
    // At least one row, so that the arrays always exist.
    const size_t n = std::max<size_t>(rows, 1);
    const size_t k = keep ? std::min(keep->stored, n) : 0;
    const size_t bytes = BlockBytes(n);
    // With no column space source, the block is made in memory.
    std::shared_ptr<std::byte[]> b = from ? from(bytes) : MakeMemorySpace(bytes);
    const size_t stride = Aligned(n * sizeof(double));
    auto *t = reinterpret_cast<double *>(b.get());
    std::array<double *, kValueCols> v;
    for (size_t c = 0; c < v.size(); ++c)
        v[c] = reinterpret_cast<double *>(b.get() + stride * (c + 1));
    auto *m = reinterpret_cast<RowMeta *>(b.get() + stride * kMaxCols);
    // The first k rows of `keep` are copied; its side tables and `stored` are left as they are.
    if (keep && k) {
        std::memcpy(t, keep->times, k * sizeof(double));
        for (size_t c = 0; c < v.size(); ++c)
            std::memcpy(v[c], keep->values[c], k * sizeof(double));
        std::memcpy(m, keep->meta, k * sizeof(RowMeta));
    }
    // The old block is given up only here, after the copy, so `keep` may be this same storage, as
    // Reserve and BeginData use it.
    block = std::move(b);
    times = t;
    values = v;
    meta = m;
    space = std::move(from);
    capacity = n;
}

GridStore::GridStore(int cols, int rows)
    : cols_(std::clamp(cols, 0, kMaxCols)), rows_(std::max(rows, 0))
{
}

GridStore::~GridStore() = default;
GridStore::GridStore(GridStore &&) noexcept = default;
GridStore &GridStore::operator=(GridStore &&) noexcept = default;

void GridStore::SetColCount(int cols)
{
    ++gen_;
    cols = std::clamp(cols, 0, kMaxCols);
    // Each stored row's column count is lowered too, so cells beyond the new width are no longer
    // read.
    if (cols < cols_)
        for (size_t r = 0; r < s_.stored; ++r)
            s_.meta[r].cols = std::min<std::uint8_t>(s_.meta[r].cols, std::uint8_t(cols));
    cols_ = cols;
}

void GridStore::SetRowCount(int rows)
{
    ++gen_;
    rows = std::max(rows, 0);
    // Rows beyond the new count lose their side entries as well.
    if (size_t(rows) < s_.stored) {
        s_.stored = size_t(rows);
        EraseFrom(s_.lineRefs, s_.stored);
        EraseFrom(s_.mixed, s_.stored);
        EraseFrom(s_.longRows, s_.stored);
    }
    rows_ = rows;
}

void GridStore::Reserve(int rows)
{
    const size_t n = size_t(std::max(rows, 0));
    if (n > s_.capacity) {
        // The new block is unshared, so the grid may write into it directly.
        s_.Allocate(n, &s_, s_.space);
        ownColumns_ = true;
    }
}

void GridStore::Grow(size_t rows)
{
    if (rows <= s_.stored)
        return;
    if (rows > s_.capacity)
        Reserve(int(std::max(rows, s_.capacity + s_.capacity / 2)));
    for (size_t r = s_.stored; r < rows; ++r)
        s_.meta[r] = RowMeta{0, 0, kNotPlain};
    s_.stored = rows;
}

bool GridStore::Shared() const
{
    // More than one owner means ColumnNumbers has handed the block out.
    return s_.block && s_.block.use_count() > 1;
}

// Arrays someone else still holds are left to them; the grid writes into copies.
void GridStore::MakeColumnsOwn()
{
    ownColumns_ = true;
    if (Shared())
        s_.Allocate(s_.capacity, &s_, s_.space);
}

std::uint32_t GridStore::AppendLineBytes(const char *begin, const char *end, bool addBreak, std::uint32_t &chunk)
{
    const size_t len = size_t(end - begin) + (addBreak ? 1 : 0);
    if (lines_.empty() || lines_.back().size + len > lines_.back().capacity) {
        LineBlock next;
        // Block sizes run 1 MB, 2 MB, 4 MB and so on up to 64 MB, and never below the line's own
        // length.
        const size_t grown = lines_.empty() ? kLineBlock : std::min(kLongestLineBlock, lines_.back().capacity * 2);
        next.capacity = std::max({kLineBlock, grown, len});
        next.bytes = s_.space ? s_.space(next.capacity) : MakeMemorySpace(next.capacity);
        lines_.push_back(std::move(next));
    }
    LineBlock &block = lines_.back();
    // The block index and the offset are 32-bit, which is how LineRef keeps them.
    chunk = std::uint32_t(lines_.size() - 1);
    const auto off = std::uint32_t(block.size);
    char *to = reinterpret_cast<char *>(block.bytes.get()) + block.size;
    if (end > begin)
        std::memcpy(to, begin, size_t(end - begin));
    if (addBreak)
        to[end - begin] = '\n'; // so that the copy is split again as a line
    block.size += len;
    return off;
}

void GridStore::StoreLine(size_t r, const char *begin, const char *end)
{
    std::uint32_t chunk = 0;
    const std::uint32_t off = AppendLineBytes(begin, end, true, chunk);
    Put(s_.lineRefs, LineRef{std::uint32_t(r), chunk, off});
}

std::uint8_t GridStore::DecimalsOf(const Storage &s, size_t r, int valueCol) const
{
    // A code up to kMaxDecimals is the count itself; the two marker codes send the lookup to
    // colDec or to the row's mixed entry; any other code gives 0.
    const std::uint8_t code = s.meta[r].dec;
    if (code <= kMaxDecimals)
        return code;
    if (code == kColumnDecimals)
        return s.colDec[size_t(valueCol)];
    if (code == kMixedDecimals)
        if (const MixedDec *m = Find(s.mixed, r))
            return m->dec[size_t(valueCol)];
    return 0;
}

std::uint8_t GridStore::ClassifyDecimals(Storage &s, size_t r, const std::uint8_t *dec, int placed) const
{
    const std::uint8_t u = Uniform(dec, placed, kMaxDecimals);
    if (u != 0xFF)
        return u;
    if (s.colDecSet && MatchesColumns(dec, placed, s.colDec))
        return kColumnDecimals;
    // As a side effect, the row's own decimals are recorded in the mixed table.
    MixedDec m{std::uint32_t(r), {}};
    m.dec.fill(0);
    for (int c = 1; c < placed; ++c)
        m.dec[size_t(c - 1)] = dec[c];
    Put(s.mixed, m);
    return kMixedDecimals;
}

// --- reading cells -------------------------------------------------------------

std::string_view GridStore::FieldOfLine(size_t row, int col, std::string &scratch) const
{
    const LineRef *ref = Find(s_.lineRefs, row);
    if (!ref || ref->chunk >= lines_.size())
        return {};
    const LineBlock &block = lines_[ref->chunk];
    const char *begin = block.data() + ref->off;
    // Each copy ends in a line break, so the split stops at the end of this row.
    const fields::Line line = fields::NextLine(begin, block.data() + block.size);
    int placed = 0;
    std::string_view found;
    bool done = false;
    fields::SplitFields(line.begin, line.end, [&](std::string_view f) {
        // Empty fields are not counted, so `col` numbers only the non-empty fields of the line.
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

const GridStore::LongRow *GridStore::FindLongRow(size_t row) const
{
    const LongRow *l = Find(s_.longRows, row);
    // A long row whose spill file is gone shows nothing.
    return l && l->file ? l : nullptr;
}

std::string_view GridStore::CellBytes(int col, int row, std::string &scratch) const
{
    return CellBytesUpTo(col, row, std::numeric_limits<std::size_t>::max(), scratch);
}

std::string_view GridStore::CellHead(int col, int row, std::size_t maxBytes, std::string &scratch) const
{
    return CellBytesUpTo(col, row, maxBytes, scratch).substr(0, maxBytes);
}

std::string_view GridStore::CellBytesUpTo(int col, int row, std::size_t maxBytes, std::string &scratch) const
{
    if (col < 0 || col >= cols_ || row < 0 || size_t(row) >= s_.stored)
        return {};
    const size_t r = size_t(row);
    const RowMeta m = s_.meta[r];
    // Cells beyond the row's own width, and rows never filled, are empty.
    if (col >= m.cols || !(m.flags & rfCells))
        return {};
    if (col == 0 && (m.flags & rfTimed)) {
        // A timed row's first cell shows the scaled time, not the text the file had.
        scratch = FormatNumber(s_.times[r]);
        return scratch;
    }
    if (m.flags & rfLong) {
        const LongRow *l = FindLongRow(r);
        return l ? l->file->Read(l->cells[size_t(col)], maxBytes, scratch) : std::string_view();
    }
    if (m.flags & rfLine)
        return FieldOfLine(r, col, scratch);
    // Without a line copy, the first cell has no text of its own.
    if (col == 0)
        return {};
    const double v = s_.values[size_t(col - 1)][r];
    if (std::isnan(v))
        return {};
    // The number is written with the row's decimals, which rebuilds the text of a plain row.
    scratch = FixedText(v, DecimalsOf(s_, r, col - 1));
    return scratch;
}

QString GridStore::Cells(int col, int row) const
{
    std::string scratch;
    return cp932::Decode(CellBytes(col, row, scratch));
}

QString GridStore::CellShown(int col, int row) const
{
    std::string scratch;
    return cp932::DecodeQuoted(CellHead(col, row, cp932::kQuotedHead, scratch));
}

bool GridStore::CellNumber(int col, int row, double &value) const
{
    if (col < 0 || col >= cols_ || row < 0 || size_t(row) >= s_.stored)
        return false;
    const size_t r = size_t(row);
    const RowMeta m = s_.meta[r];
    if (col >= m.cols || !(m.flags & rfCells))
        return false;
    // The stored arrays are used first; text is parsed only for rows without numbers.
    double v = kNoNumber;
    if (col == 0 && (m.flags & rfTimed)) {
        v = s_.times[r];
    } else if (col > 0 && (m.flags & rfNumbers)) {
        v = s_.values[size_t(col - 1)][r];
    } else if (m.flags & rfLong) {
        // Read a piece at a time: the cell may be megabytes long.
        if (const LongRow *l = FindLongRow(r)) {
            NumberDigest digest;
            l->file->ForEachPiece(l->cells[size_t(col)], [&](std::string_view piece) { digest.Add(piece); });
            if (const auto parsed = ParseNumber(digest.Text()))
                v = *parsed;
        }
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
    // Column 0 is the time array, and columns 1 to kValueCols the value arrays.
    if (col < 0 || col > kValueCols || !s_.block)
        return {};
    // The returned pointer shares ownership of the whole block, so the next data write copies the
    // arrays first through MakeColumnsOwn.
    ownColumns_ = false;
    return std::shared_ptr<const double[]>(s_.block, col == 0 ? s_.times : s_.values[size_t(col - 1)]);
}

bool GridStore::RowsTimed(int rows) const
{
    // Right after a load that timed every row, that answer holds while nothing else changed.
    if (rows > 1 && extentsGen_ == gen_ && extentsRows_ == rows - 1 && allTimed_)
        return true;
    if (timedGen_ == gen_ && timedRows_ == rows)
        return timed_;
    // Row 0 holds the names, so only rows 1 to rows-1 must have both a time and numbers across the
    // full width; more rows than stored gives false.
    bool all = rows <= 0 || size_t(rows) <= s_.stored;
    constexpr std::uint8_t want = rfTimed | rfNumbers;
    for (int r = 1; all && r < rows; ++r) {
        const RowMeta m = s_.meta[size_t(r)];
        all = (m.flags & want) == want && m.cols == cols_;
    }
    timedGen_ = gen_;
    timedRows_ = rows;
    timed_ = all;
    return all;
}

bool GridStore::KnownExtents(int col, int rows, double &min, double &max) const
{
    // Only the extents of the last load, unchanged since EndData and for exactly its data rows,
    // with every row timed, are known.
    if (col < 0 || col >= kMaxCols || col >= cols_ || rows < 2 || extentsGen_ != gen_ || extentsRows_ != rows - 1
        || !allTimed_)
        return false;
    const Extent &e = extents_[size_t(col)];
    // A column with a missing or non-numeric cell in some row has no known extents.
    if (e.gap)
        return false;
    min = e.min;
    max = e.max;
    return true;
}

// --- filling single rows -----------------------------------------------------------

bool GridStore::FillRow(int row, const char *begin, const char *end, bool dataRow, double &cell0)
{
    ++gen_;
    if (row < 0 || row >= rows_)
        return false;
    // Arrays handed out by ColumnNumbers are copied before numbers are written.
    if (dataRow && !ownColumns_)
        MakeColumnsOwn();
    if (size_t(row) >= s_.stored)
        Grow(size_t(row) + 1);
    const size_t r = size_t(row);
    ForgetTexts(s_, r);
    // The line is always copied here, so the row's text comes back exactly as in the file.
    StoreLine(r, begin, end);
    ParsedRow parsed;
    ParseFields(begin, end, cols_, parsed);
    RowMeta m{rfLine, std::uint8_t(cols_), kNotPlain};
    if (dataRow) {
        m.flags |= rfNumbers;
        for (int c = 1; c < kMaxCols; ++c)
            s_.values[size_t(c - 1)][r] = c < parsed.placed ? parsed.vals[c] : kNoNumber;
    }
    s_.meta[r] = m;
    if (cols_ < 1 || parsed.placed == 0 || std::isnan(parsed.vals[0]))
        return false;
    // cell0 is the first field as read, not multiplied by the time factor.
    cell0 = parsed.vals[0];
    return true;
}

const char *GridStore::ReadDataRow(int row, const char *p, const char *bufEnd, bool &hasCell0, double &cell0)
{
    ++gen_;
    hasCell0 = false;
    if (row < 0 || row >= rows_)
        return fields::NextLine(p, bufEnd).next;
    ParsedRow parsed;
    bool plain = false;
    const char *lineEnd = ParsePlainRow(p, bufEnd, cols_, parsed, plain);
    // A row the fast parser cannot take, or one without a line end in the buffer, goes through
    // FillRow and keeps a copy of its line.
    if (!lineEnd || !plain) {
        const fields::Line line = fields::NextLine(p, bufEnd);
        hasCell0 = FillRow(row, line.begin, line.end, true, cell0);
        return line.next;
    }
    if (!ownColumns_)
        MakeColumnsOwn();
    if (size_t(row) >= s_.stored)
        Grow(size_t(row) + 1);
    const size_t r = size_t(row);
    ForgetTexts(s_, r);
    // A plain row keeps no copy: its numbers and decimals rebuild its text.
    RowMeta m{std::uint8_t(rfPlain | rfNumbers), std::uint8_t(cols_), 0};
    m.dec = ClassifyDecimals(s_, r, parsed.dec, parsed.placed);
    for (int c = 1; c < kMaxCols; ++c)
        s_.values[size_t(c - 1)][r] = c < parsed.placed ? parsed.vals[c] : kNoNumber;
    s_.meta[r] = m;
    if (cols_ >= 1 && parsed.placed > 0 && !std::isnan(parsed.vals[0])) {
        hasCell0 = true;
        cell0 = parsed.vals[0];
    }
    return AfterBreak(lineEnd, bufEnd);
}

void GridStore::SetTime(int row, double t)
{
    ++gen_;
    if (!ownColumns_)
        MakeColumnsOwn();
    // A row without cells takes no time.
    if (row < 0 || size_t(row) >= s_.stored || cols_ < 1 || !(s_.meta[size_t(row)].flags & rfCells))
        return;
    s_.times[size_t(row)] = t;
    s_.meta[size_t(row)].flags |= rfTimed;
}

void GridStore::ReleaseUnusedLines()
{
    std::vector<bool> used(lines_.size(), false);
    // A block is kept when either the current rows or the rows set aside for the running load
    // refer to it.
    const auto mark = [&](const Storage &s) {
        for (const LineRef &ref : s.lineRefs)
            if (ref.chunk < used.size())
                used[ref.chunk] = true;
    };
    mark(s_);
    if (prev_)
        mark(*prev_);
    // The next load starts a spill file of its own: this one goes with the last row that refers to it.
    spill_.reset();
    // Trailing blocks go; inner ones are emptied, so that ids stay valid.
    while (!lines_.empty() && !used[lines_.size() - 1]) {
        lines_.pop_back();
        used.pop_back();
    }
    // An emptied block keeps its index, so refs to later blocks still find theirs.
    for (size_t i = 0; i < lines_.size(); ++i)
        if (!used[i])
            lines_[i] = LineBlock();
}

void GridStore::ForgetTexts(Storage &s, size_t r)
{
    // A row getting new contents drops its old line copy, mixed decimals and long cells.
    Erase(s.lineRefs, r);
    Erase(s.mixed, r);
    Erase(s.longRows, r);
}

SpillFile &GridStore::Spill(const QString &dir, const MemoryFiguresSource &memory)
{
    // Made on first use; every long row stored until ReleaseUnusedLines shares this one file.
    if (!spill_)
        spill_ = std::make_shared<SpillFile>(dir, memory);
    return *spill_;
}

void GridStore::FillLongRow(int row, const LongCells &cells, int placed)
{
    ++gen_;
    if (row < 0 || row >= rows_)
        return;
    if (size_t(row) >= s_.stored)
        Grow(size_t(row) + 1);
    const size_t r = size_t(row);
    ForgetTexts(s_, r);
    // The row holds its spill file, which stays open as long as the row does.
    LongRow l{std::uint32_t(r), {}, spill_};
    for (int c = 0; c < std::min(placed, kMaxCols); ++c)
        l.cells[size_t(c)] = cells[size_t(c)];
    Put(s_.longRows, l);
    // A long row filled here has text only, no numbers.
    s_.meta[r] = RowMeta{rfLong, std::uint8_t(cols_), kNotPlain};
}

// --- filling the data rows of a load ---------------------------------------------------

void GridStore::PrepareLoad(int rows, ColumnSpaceSource space)
{
    prepared_.reset(); // an earlier one goes first: both may not fit
    auto next = std::make_unique<Storage>();
    // No rows are kept: the data rows of the load fill it.
    next->Allocate(size_t(std::max(rows, 1)), nullptr, std::move(space));
    prepared_ = std::move(next);
}

bool GridStore::LoadPrepared(int rows) const
{
    return prepared_ && prepared_->capacity >= size_t(std::max(rows, 1));
}

bool GridStore::ColumnsInFile() const
{
    return s_.block && InFileSpace(s_.block.get());
}

void GridStore::BeginData(int rows, double factor)
{
    ++gen_;
    factor_ = factor;
    // Data rows never exceed the grid's row count.
    dataRows_ = std::min(std::max(rows, 0), rows_);
    // Row 0 holds the names, so the load fills from row 1.
    filledTo_ = 1;
    allTimed_ = true;
    for (Extent &e : extents_)
        e = Extent{kInf, -kInf, false};
    // Extents stay unknown until EndData records them.
    extentsGen_ = ~quint64(0);
    prev_.reset();
    const size_t need = size_t(std::max(dataRows_, 1));
    std::unique_ptr<Storage> prepared = std::move(prepared_);
    // A prepared block too small for the rows is given up, and fresh arrays are made.
    if (prepared && prepared->capacity < need)
        prepared.reset();
    // A fresh block is needed when old data rows must be kept, when the arrays are handed out, or
    // when one was prepared.
    if (s_.stored > 1 || Shared() || prepared) {
        // Rows the load does not reach keep what they hold: the old arrays stay
        // aside until EndData, and the load writes into fresh ones.
        Storage fresh;
        if (prepared)
            fresh = std::move(*prepared);
        else
            fresh.Allocate(need, nullptr, s_.space);
        // The names row moves to the fresh arrays together with its side entries.
        if (s_.stored >= 1) {
            fresh.meta[0] = s_.meta[0];
            if (const LineRef *ref = Find(s_.lineRefs, 0))
                fresh.lineRefs.push_back(*ref);
            if (const MixedDec *mixed = Find(s_.mixed, 0))
                fresh.mixed.push_back(*mixed);
            if (const LongRow *l = Find(s_.longRows, 0))
                fresh.longRows.push_back(*l);
            fresh.stored = 1;
        }
        if (s_.stored > 1)
            prev_ = std::make_unique<Storage>(std::move(s_));
        s_ = std::move(fresh);
    } else if (need > s_.capacity) {
        s_.Allocate(need, &s_, s_.space);
    }
    ownColumns_ = true;
    // Row 0 exists even when nothing was stored before.
    if (s_.stored < 1 && rows_ >= 1) {
        s_.meta[0] = RowMeta{0, 0, kNotPlain};
        s_.stored = 1;
    }
}

void GridStore::Commit(RowWriter &w)
{
    // Writers are accepted only in row order, each starting where the last one ended; a writer
    // with no rows is ignored.
    if (w.first_ != filledTo_ || w.end_ <= w.first_)
        return;
    ++gen_;
    if (!w.lineBytes_.empty()) {
        std::uint32_t chunk = 0;
        const std::uint32_t base =
            AppendLineBytes(w.lineBytes_.data(), w.lineBytes_.data() + w.lineBytes_.size(), false, chunk);
        for (const LineRef &ref : w.lineRefs_)
            s_.lineRefs.push_back(LineRef{ref.row, chunk, base + ref.off});
    }
    // The writer's rows all follow the rows already stored, so appending keeps the table sorted.
    s_.mixed.insert(s_.mixed.end(), w.mixed_.begin(), w.mixed_.end());
    for (const LongRow &l : w.longRows_)
        Put(s_.longRows, l);
    if (!s_.colDecSet && !w.mixed_.empty()) {
        // Later rows whose cells have the decimals of this one take one byte.
        s_.colDec = w.firstMixed_;
        s_.colDecSet = true;
    }
    s_.stored = std::max(s_.stored, size_t(w.end_));
    filledTo_ = w.end_;
    allTimed_ = allTimed_ && w.allTimed_;
    for (size_t c = 0; c < extents_.size(); ++c) {
        extents_[c].min = std::min(extents_[c].min, w.extents_[c].min);
        extents_[c].max = std::max(extents_[c].max, w.extents_[c].max);
        extents_[c].gap = extents_[c].gap || w.extents_[c].gap;
    }
}

namespace {
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
// Older system headers may lack the constant; the call then fails on a kernel that does not know
// it, and the result is ignored.
#define MADV_POPULATE_WRITE 23
#endif
// Page faults one by one cost more than asking for the pages at once.
void Populate(const void *begin, const void *end)
{
    constexpr std::uintptr_t page = 4096;
    // Both ends are rounded down to a page, so only whole pages up to the last are asked for:
    // 0x1010 to 0x3ff0 gives the two pages from 0x1000 to 0x3000.
    const std::uintptr_t from = std::uintptr_t(begin) & ~(page - 1);
    const std::uintptr_t to = std::uintptr_t(end) & ~(page - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE); // a kernel without it says no
}
#else
void Populate(const void *, const void *) {}
#endif
} // namespace

void GridStore::PrepareRows(int first, int count) const
{
    const size_t a = size_t(std::max(first, 0));
    // Rows beyond the capacity have no place in the arrays.
    const size_t b = std::min(size_t(std::max(first, 0)) + size_t(std::max(count, 0)), s_.capacity);
    if (a >= b)
        return;
    Populate(s_.times + a, s_.times + b);
    for (double *v : s_.values)
        Populate(v + a, v + b);
    Populate(s_.meta + a, s_.meta + b);
}

void GridStore::CopyRows(const Storage &from, size_t first, size_t end)
{
    if (first >= end)
        return;
    const size_t n = end - first;
    std::memcpy(s_.times + first, from.times + first, n * sizeof(double));
    for (size_t c = 0; c < s_.values.size(); ++c)
        std::memcpy(s_.values[c] + first, from.values[c] + first, n * sizeof(double));
    for (size_t r = first; r < end; ++r) {
        RowMeta m = from.meta[r];
        // These codes refer to side state of the old storage, so the decimals are read from it and
        // classified again against this storage's own tables.
        if (m.dec == kColumnDecimals || m.dec == kMixedDecimals) {
            std::uint8_t dec[kMaxCols] = {};
            for (int c = 1; c < kMaxCols; ++c)
                dec[c] = DecimalsOf(from, r, c - 1);
            m.dec = ClassifyDecimals(s_, r, dec, kMaxCols);
        }
        s_.meta[r] = m;
    }
    // Line copies sit in blocks the whole grid shares, so refs are kept as they are.
    for (auto it = std::lower_bound(from.lineRefs.begin(), from.lineRefs.end(), first,
                                    [](const LineRef &e, size_t r) { return e.row < r; });
         it != from.lineRefs.end() && it->row < end; ++it)
        Put(s_.lineRefs, *it);
    for (const LongRow &l : from.longRows)
        if (l.row >= first && l.row < end)
            Put(s_.longRows, l);
}

void GridStore::EndData(bool cut)
{
    ++gen_;
    const size_t from = size_t(std::max(filledTo_, 1));
    // A cancelled load ends the grid after its last committed row.
    if (cut) {
        rows_ = int(from);
        s_.stored = std::min(s_.stored, from);
        EraseFrom(s_.lineRefs, s_.stored);
        EraseFrom(s_.mixed, s_.stored);
        EraseFrom(s_.longRows, s_.stored);
    } else {
        // Rows written by a writer that was not committed are no rows.
        s_.stored = std::min(s_.stored, from);
        EraseFrom(s_.lineRefs, s_.stored);
        EraseFrom(s_.mixed, s_.stored);
        EraseFrom(s_.longRows, s_.stored);
        // For example, with 1000 rows before and the load filled to 600, rows 600 to 999 come back
        // from the old arrays and stored is 1000 again.
        if (prev_ && prev_->stored > from) {
            CopyRows(*prev_, from, prev_->stored);
            s_.stored = prev_->stored;
        }
    }
    prev_.reset();
    // The extents cover the rows just filled and hold until gen_ changes; RowsTimed must look
    // again.
    extentsRows_ = filledTo_ - 1;
    extentsGen_ = gen_;
    timedGen_ = ~quint64(0);
}

// --- RowWriter -------------------------------------------------------------------------

GridStore::RowWriter::RowWriter(GridStore &grid)
    : grid_(grid), cols_(grid.cols_), factor_(grid.factor_), times_(grid.s_.times), values_(grid.s_.values),
      meta_(grid.s_.meta), colDec_(grid.s_.colDec), colDecSet_(grid.s_.colDecSet)
{
    // The writer keeps pointers into the current arrays and a snapshot of colDec, so a
    // reallocation must not happen while one is in use.
    for (Extent &e : extents_)
        e = Extent{kInf, -kInf, false};
}

bool GridStore::RowWriter::ReadRow(size_t r, const char *&p, const char *end)
{
    ParsedRow row;
    bool plain = false;
    RowMeta m{rfNumbers, std::uint8_t(cols_), kNotPlain};
    const char *lineEnd = ParsePlainRow(p, end, cols_, row, plain);
    const char *next;
    const char *keepEnd = nullptr;
    // A line end in the buffer means the fast parser could read it; a row that is not plain still
    // keeps its text up to that end.
    if (lineEnd) {
        next = AfterBreak(lineEnd, end);
        if (plain) {
            m.flags |= rfPlain;
            m.dec = Uniform(row.dec, row.placed, kMaxDecimals);
            if (m.dec == 0xFF) {
                if (colDecSet_ && MatchesColumns(row.dec, row.placed, colDec_)) {
                    m.dec = kColumnDecimals;
                } else {
                    MixedDec mixed{std::uint32_t(r), {}};
                    mixed.dec.fill(0);
                    for (int c = 1; c < row.placed; ++c)
                        mixed.dec[size_t(c - 1)] = row.dec[c];
                    if (mixed_.empty())
                        firstMixed_ = mixed.dec;
                    mixed_.push_back(mixed);
                    m.dec = kMixedDecimals;
                }
            }
        } else {
            keepEnd = lineEnd;
        }
    } else {
        // Without a line end, the splitter reads the whole line, and it is kept.
        const fields::Line line = fields::NextLine(p, end);
        ParseFields(line.begin, line.end, cols_, row);
        keepEnd = line.end;
        next = line.next;
    }
    if (keepEnd) {
        m.flags |= rfLine;
        // The chunk is not known yet, and Commit sets it.
        lineRefs_.push_back(LineRef{std::uint32_t(r), 0, std::uint32_t(lineBytes_.size())});
        lineBytes_.append(p, keepEnd);
        lineBytes_.push_back('\n');
    }
    p = next;
    return Place(r, row, m, !lineEnd);
}

bool GridStore::RowWriter::Place(size_t r, const ParsedRow &row, RowMeta m, bool mayBeNaN)
{
    // At least one cell, so the loops below stay in range.
    const int placed = std::max(row.placed, 1);
    for (int c = 1; c < placed; ++c) {
        const double v = row.vals[c];
        values_[size_t(c - 1)][r] = v;
        // min and max pass over a NaN; only the splitter's fields can be one.
        Extent &e = extents_[size_t(c)];
        e.min = std::min(e.min, v);
        e.max = std::max(e.max, v);
        if (mayBeNaN)
            e.gap = e.gap || v != v;
    }
    // Cells the row lacks make a gap in their columns' extents.
    for (int c = placed; c < kMaxCols; ++c) {
        values_[size_t(c - 1)][r] = kNoNumber;
        extents_[size_t(c)].gap = true;
    }
    // A row without a time fails the load: the caller reports it.
    if (cols_ < 1 || row.placed == 0 || std::isnan(row.vals[0])) {
        meta_[r] = m;
        allTimed_ = false;
        return false;
    }
    // The time is the first field multiplied by the sample interval factor.
    const double t = row.vals[0] * factor_;
    times_[r] = t;
    m.flags |= rfTimed;
    meta_[r] = m;
    Extent &e = extents_[0];
    e.min = std::min(e.min, t);
    e.max = std::max(e.max, t);
    return true;
}

const char *GridStore::RowWriter::ReadRows(int first, int limit, const char *p, const char *end,
                                           const std::atomic<bool> *stop, const std::function<bool(const char *)> &tick)
{
    first_ = end_ = first;
    // Rows beyond the data rows of the load are never written.
    limit = std::min(limit, grid_.dataRows_);
    int r = first;
    int untilCheck = kCheckEvery;
    while (r < limit && p < end) {
        // The first look comes after 2048 rows, and another after each further 2048.
        if (--untilCheck == 0) {
            untilCheck = kCheckEvery;
            if ((stop && stop->load(std::memory_order_relaxed)) || (tick && !tick(p))) {
                stopped_ = true;
                break;
            }
        }
        const bool timed = ReadRow(size_t(r), p, end);
        // A failing row still counts in end_, so it is committed and is the last row of the
        // writer.
        ++r;
        if (!timed) {
            failed_ = true;
            break;
        }
    }
    end_ = r;
    return p;
}

void GridStore::RowWriter::PlaceLongRow(int row, const LongCells &cells, const double *numbers, int placed)
{
    first_ = end_ = row;
    // Row 0 and rows beyond the data rows are refused, leaving the writer empty, so Commit ignores
    // it.
    if (row < 1 || row >= grid_.dataRows_)
        return;
    const size_t r = size_t(row);
    ParsedRow parsed;
    parsed.placed = std::min(placed, cols_);
    LongRow l{std::uint32_t(r), {}, grid_.spill_};
    for (int c = 0; c < parsed.placed; ++c) {
        parsed.vals[c] = numbers[c];
        l.cells[size_t(c)] = cells[size_t(c)];
    }
    longRows_.push_back(l);
    end_ = row + 1;
    // A long row without a time fails like any other row.
    failed_ = !Place(r, parsed, RowMeta{std::uint8_t(rfLong | rfNumbers), std::uint8_t(cols_), kNotPlain}, true);
}
