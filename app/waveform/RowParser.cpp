#include "RowParser.h"

#include "FieldSplitter.h"
#include "NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <string_view>

namespace rowparse {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Powers of ten a double holds exactly: a mantissa below 2^53 divided by one
// of them is the correctly rounded value, the same that from_chars gives.
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A field of the fast path: a number followed by a comma or the end of the
// line, with the same value ParseNumber gives the field. `decimals` tells how
// to write the value again to get the field back, or kNotPlainField when no
// fixed form does (signs, exponents, leading zeros, more than 15 digits, ...).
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
        // Without branches on the data: signs come in any order. Dividing by
        // 10^0 changes nothing; the mantissa is below 2^50.
        const double a = double(std::int64_t(mantissa)) / kPow10[std::max(after, 0)];
        v = std::bit_cast<double>(std::bit_cast<std::uint64_t>(a) ^ (std::uint64_t(negative) << 63));
        stop = q;
        const bool plain = intDigits > 0 && after != 0 && !(intDigits > 1 && *d == '0');
        decimals = plain ? std::uint8_t(std::max(after, 0)) : kNotPlainField;
        return true;
    }
    // Exponents and long digit strings: the library's reading.
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc() || (r.ptr != end && *r.ptr != ',' && !IsLineEnd(*r.ptr)))
        return false;
    stop = r.ptr;
    decimals = kNotPlainField;
    return true;
}

} // namespace

const char *ParsePlainRow(const char *p, const char *bufEnd, int cols, ParsedRow &row, bool &plain)
{
    row.placed = 0;
    plain = true;
    const char *q = p;
    for (;;) {
        if (q == bufEnd || IsLineEnd(*q))
            return q;
        const char *stop = nullptr;
        double v;
        std::uint8_t decimals;
        if (!PlainNumber(q, bufEnd, v, stop, decimals))
            return nullptr;
        if (row.placed < cols) {
            if (row.placed > 0 && decimals == kNotPlainField)
                plain = false;
            row.dec[row.placed] = decimals;
            row.vals[row.placed++] = v;
        }
        q = (stop < bufEnd && *stop == ',') ? stop + 1 : stop;
    }
}

void ParseFields(const char *begin, const char *end, int cols, ParsedRow &row)
{
    row.placed = 0;
    fields::SplitFields(begin, end, [&](std::string_view f) {
        if (f.empty() || row.placed >= cols)
            return;
        const auto v = ParseNumber(f);
        row.vals[row.placed++] = v ? *v : kNoNumber;
    });
}

const char *AfterBreak(const char *q, const char *bufEnd)
{
    if (q == bufEnd)
        return q;
    return (*q == '\r' && q + 1 < bufEnd && q[1] == '\n') ? q + 2 : q + 1;
}

std::string FixedText(double v, int decimals)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

} // namespace rowparse
