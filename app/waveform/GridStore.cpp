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
constexpr qsizetype kLineBlock = 1 << 20;

std::shared_ptr<double[]> NewArray(size_t n, const double *old, size_t keep)
{
    auto a = std::make_shared_for_overwrite<double[]>(std::max<size_t>(n, 1));
    if (old && keep)
        std::memcpy(a.get(), old, keep * sizeof(double));
    return a;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Powers of ten a double holds exactly: a mantissa below 2^53 divided by one
// of them is the correctly rounded value, the same that from_chars gives.
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A field of the fast path: a number followed by a comma or the end of the
// line, with the same value ParseNumber gives the field. `decimals` tells how
// to write the value again to get the field back, or kNotPlain when no fixed
// form does (signs, exponents, leading zeros, more than 15 digits, ...).
inline bool PlainNumber(const char *p, const char *end, double &v, const char *&stop, std::uint8_t &decimals)
{
    const bool negative = *p == '-';
    const char *d = negative ? p + 1 : p;
    if (d >= end || !(IsDigit(*d) || *d == '.'))
        return false;
    // Short decimals ("-12.3456"), by far the most common: read digit by digit.
    const char *q = d;
    std::uint64_t mantissa = 0;
    int digits = 0;
    while (q < end && IsDigit(*q)) {
        mantissa = mantissa * 10 + std::uint64_t(*q - '0');
        ++q;
        ++digits;
    }
    const int intDigits = digits;
    int after = -1;
    if (q < end && *q == '.') {
        ++q;
        after = 0;
        while (q < end && IsDigit(*q)) {
            mantissa = mantissa * 10 + std::uint64_t(*q - '0');
            ++q;
            ++after;
        }
        digits += after;
    }
    if (digits > 0 && digits <= 15 && (q == end || *q == ',' || IsLineEnd(*q))) {
        const double m = double(mantissa);
        const double a = after > 0 ? m / kPow10[after] : m;
        v = negative ? -a : a;
        stop = q;
        const bool plain = intDigits > 0 && after != 0 && !(intDigits > 1 && *d == '0');
        decimals = plain ? std::uint8_t(std::max(after, 0)) : 0xFF;
        return true;
    }
    // Exponents and long digit strings: the library's reading.
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc() || (r.ptr != end && *r.ptr != ',' && !IsLineEnd(*r.ptr)))
        return false;
    stop = r.ptr;
    decimals = 0xFF;
    return true;
}

std::string FixedText(double v, int decimals)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}
} // namespace

GridStore::GridStore(int cols, int rows)
    : cols_(std::clamp(cols, 0, kMaxCols)), rows_(std::max(rows, 0))
{
}

void GridStore::SetColCount(int cols)
{
    ++gen_;
    cols = std::clamp(cols, 0, kMaxCols);
    if (cols < cols_)
        for (auto &c : rowCols_)
            c = std::min<std::uint8_t>(c, std::uint8_t(cols));
    cols_ = cols;
}

void GridStore::SetRowCount(int rows)
{
    ++gen_;
    rows = std::max(rows, 0);
    if (size_t(rows) < stored_) {
        stored_ = size_t(rows);
        lineOff_.resize(stored_);
        chunkOf_.resize(stored_);
        flags_.resize(stored_);
        rowCols_.resize(stored_);
        decimals_.resize(stored_ * kValueCols);
    }
    rows_ = rows;
}

void GridStore::Reserve(int rows)
{
    const size_t n = size_t(std::max(rows, 0));
    if (n > capacity_) {
        times_ = NewArray(n, times_.get(), stored_);
        for (auto &v : values_)
            v = NewArray(n, v.get(), stored_);
        capacity_ = n;
        ownColumns_ = true;
    }
    lineOff_.reserve(n);
    chunkOf_.reserve(n);
    flags_.reserve(n);
    rowCols_.reserve(n);
    decimals_.reserve(n * kValueCols);
}

void GridStore::Grow(size_t rows)
{
    if (rows <= stored_)
        return;
    if (rows > capacity_)
        Reserve(int(std::max(rows, capacity_ + capacity_ / 2)));
    lineOff_.resize(rows, 0);
    chunkOf_.resize(rows, kNoChunk);
    flags_.resize(rows, 0);
    rowCols_.resize(rows, 0);
    decimals_.resize(rows * kValueCols, kNotPlain);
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

void GridStore::KeepLine(size_t r, const char *begin, const char *end)
{
    const qsizetype len = qsizetype(end - begin) + 1; // with a line break, to be split again
    if (lines_.empty() || lines_.back().size() + len > std::max(kLineBlock, lines_.back().capacity())) {
        lines_.emplace_back();
        lines_.back().reserve(std::max(kLineBlock, len));
    }
    QByteArray &block = lines_.back();
    lineOff_[r] = std::uint32_t(block.size());
    chunkOf_[r] = std::uint16_t(lines_.size() - 1);
    block.append(begin, end - begin);
    block.append('\n');
}

std::string_view GridStore::FieldOfLine(size_t row, int col, std::string &scratch) const
{
    const QByteArray &block = lines_[chunkOf_[row]];
    const char *begin = block.constData() + lineOff_[row];
    const fields::Line line = fields::NextLine(begin, block.constData() + block.size());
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
    const std::uint8_t f = flags_[r];
    if (col >= rowCols_[r] || !(f & (rfLine | rfPlain)))
        return {};
    if (col == 0 && (f & rfTimed)) {
        scratch = FormatNumber(times_[r]);
        return scratch;
    }
    if (f & rfLine)
        return FieldOfLine(r, col, scratch);
    if (col == 0)
        return {};
    const double v = values_[size_t(col - 1)][r];
    if (std::isnan(v))
        return {};
    scratch = FixedText(v, decimals_[r * kValueCols + size_t(col - 1)]);
    return scratch;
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
    const std::uint8_t f = flags_[r];
    if (col >= rowCols_[r] || !(f & (rfLine | rfPlain)))
        return false;
    double v = kNoNumber;
    if (col == 0 && (f & rfTimed)) {
        v = times_[r];
    } else if (col > 0 && (f & rfNumbers)) {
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

bool GridStore::RowsTimed(int rows) const
{
    if (timedGen_ == gen_ && timedRows_ == rows)
        return timed_;
    bool all = rows <= 0 || size_t(rows) <= stored_;
    for (int r = 1; all && r < rows; ++r)
        all = (flags_[size_t(r)] & (rfTimed | rfNumbers)) == (rfTimed | rfNumbers) && rowCols_[size_t(r)] == cols_;
    timedGen_ = gen_;
    timedRows_ = rows;
    timed_ = all;
    return all;
}

bool GridStore::FillRow(int row, const char *begin, const char *end, bool dataRow, double &cell0)
{
    ++gen_;
    if (row < 0 || row >= rows_)
        return false;
    if (dataRow && !ownColumns_)
        MakeColumnsOwn();
    if (size_t(row) >= stored_)
        Grow(size_t(row) + 1);
    const size_t r = size_t(row);
    KeepLine(r, begin, end);
    flags_[r] = rfLine;
    rowCols_[r] = std::uint8_t(cols_);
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

const char *GridStore::ReadDataRow(int row, const char *p, const char *bufEnd, bool &hasCell0, double &cell0)
{
    ++gen_;
    hasCell0 = false;
    if (row < 0 || row >= rows_)
        return fields::NextLine(p, bufEnd).next;
    if (!ownColumns_)
        MakeColumnsOwn();
    if (size_t(row) >= stored_)
        Grow(size_t(row) + 1);
    const size_t r = size_t(row);
    // Most lines are plain numbers and commas: read them as they are found.
    const int cols = cols_;
    double vals[kMaxCols];
    std::uint8_t dec[kMaxCols];
    int placed = 0;
    bool plain = true;
    const char *q = p;
    for (;;) {
        if (q == bufEnd || IsLineEnd(*q)) {
            if (plain) {
                flags_[r] = rfPlain;
                std::uint8_t *d = &decimals_[r * kValueCols];
                for (int c = 1; c < kMaxCols; ++c)
                    d[c - 1] = c < placed ? dec[c] : kNotPlain;
            } else {
                KeepLine(r, p, q);
                flags_[r] = rfLine;
            }
            rowCols_[r] = std::uint8_t(cols);
            hasCell0 = StoreNumbers(r, vals, placed, true, cell0);
            if (q == bufEnd)
                return q;
            return (*q == '\r' && q + 1 < bufEnd && q[1] == '\n') ? q + 2 : q + 1;
        }
        const char *stop = nullptr;
        double v;
        std::uint8_t decimals;
        if (!PlainNumber(q, bufEnd, v, stop, decimals))
            break;
        if (placed < cols) {
            if (placed > 0 && decimals == kNotPlain)
                plain = false;
            dec[placed] = decimals;
            vals[placed++] = v;
        }
        q = (stop < bufEnd && *stop == ',') ? stop + 1 : stop;
    }
    const fields::Line line = fields::NextLine(p, bufEnd);
    hasCell0 = FillRow(row, line.begin, line.end, true, cell0);
    return line.next;
}

bool GridStore::StoreNumbers(size_t r, const double *vals, int placed, bool dataRow, double &cell0)
{
    const int cols = cols_;
    if (dataRow) {
        flags_[r] |= rfNumbers;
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
    ++gen_;
    if (!ownColumns_)
        MakeColumnsOwn();
    if (row < 0 || size_t(row) >= stored_ || cols_ < 1 || !(flags_[size_t(row)] & (rfLine | rfPlain)))
        return;
    times_[size_t(row)] = t;
    flags_[size_t(row)] |= rfTimed;
}

void GridStore::ReleaseUnusedLines()
{
    std::vector<bool> used(lines_.size(), false);
    for (size_t r = 0; r < stored_; ++r)
        if ((flags_[r] & rfLine) && chunkOf_[r] < used.size())
            used[chunkOf_[r]] = true;
    // Trailing blocks go; inner ones are emptied, so that ids stay valid.
    while (!lines_.empty() && !used[lines_.size() - 1]) {
        lines_.pop_back();
        used.pop_back();
    }
    for (size_t i = 0; i < lines_.size(); ++i)
        if (!used[i])
            lines_[i] = QByteArray();
}
