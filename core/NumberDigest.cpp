#include "NumberDigest.h"

#include <algorithm>

namespace {
// A midpoint between two doubles, where rounding is decided, has at most 767
// significant digits; the long double reading behind the largest-double rule
// only decides near 1.8e308, where its midpoints are integers of 309 digits.
// A text and its first 800 significant digits, followed by a nonzero digit
// when a dropped one was nonzero, are on the same side of every such point.
constexpr size_t kKeptDigits = 800;

// A power of ten far past any reading's range, and past the shift of the
// point that any text shorter than it can make: beyond it, only the sign counts.
// Sums of it and of digit counts stay within 64 bits for texts up to 2^62 bytes.
constexpr std::int64_t kFar = 100'000'000'000'000'000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

void NumberDigest::Add(std::string_view piece)
{
    for (size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        if (digits_.size() >= kKeptDigits && (where_ == Where::Int || where_ == Where::Frac) && IsDigit(c)) {
            // Past the kept digits a run of them is only counted: a field of
            // megabytes of digits is read at the speed of memory.
            size_t end = i;
            bool nonzero = false;
            while (end < piece.size() && IsDigit(piece[end]))
                nonzero |= piece[end++] != '0';
            sticky_ = sticky_ || nonzero;
            if (where_ == Where::Int)
                scale_ += std::int64_t(end - i);
            i = end - 1;
            continue;
        }
        switch (where_) {
        case Where::Lead:
            if (IsBlank(c))
                break;
            if (c == '+' || c == '-') {
                sign_ = c;
                where_ = Where::Sign;
                break;
            }
            [[fallthrough]];
        case Where::Sign:
            if (IsDigit(c)) {
                MantissaDigit(c);
                where_ = Where::Int;
            } else if (c == '.') {
                point_ = true;
                where_ = Where::Frac;
            } else {
                where_ = Where::Bad;
            }
            break;
        case Where::Int:
        case Where::Frac:
            if (IsDigit(c)) {
                MantissaDigit(c);
            } else if (c == '.' && where_ == Where::Int) {
                point_ = true;
                where_ = Where::Frac;
            } else if ((c == 'e' || c == 'E') && anyDigit_) {
                exponentMark_ = true;
                where_ = Where::Exp;
            } else if (IsBlank(c) && anyDigit_) {
                where_ = Where::Trail;
            } else {
                where_ = Where::Bad;
            }
            break;
        case Where::Exp:
            if (c == '+' || c == '-') {
                exponentNegative_ = c == '-';
                where_ = Where::ExpSign;
                break;
            }
            [[fallthrough]];
        case Where::ExpSign:
        case Where::ExpDigits:
            if (IsDigit(c)) {
                ExponentDigit(c);
                where_ = Where::ExpDigits;
            } else if (IsBlank(c) && where_ == Where::ExpDigits) {
                where_ = Where::Trail;
            } else {
                where_ = Where::Bad;
            }
            break;
        case Where::Trail:
            if (!IsBlank(c))
                where_ = Where::Bad;
            break;
        case Where::Bad:
            return; // nothing after can make it a number
        }
    }
}

void NumberDigest::MantissaDigit(char c)
{
    anyDigit_ = true;
    const bool fraction = where_ == Where::Frac;
    if (digits_.empty() && c == '0') {
        // Before the first significant digit a zero only moves the point.
        if (fraction)
            --scale_;
        return;
    }
    if (digits_.size() < kKeptDigits) {
        digits_ += c;
        if (fraction)
            --scale_;
        return;
    }
    // Past the kept digits only whether one is nonzero matters, and an
    // integer digit still moves the point.
    sticky_ = sticky_ || c != '0';
    if (!fraction)
        ++scale_;
}

void NumberDigest::ExponentDigit(char c)
{
    if (exponent_ < kFar)
        exponent_ = exponent_ * 10 + (c - '0');
}

std::string NumberDigest::Text() const
{
    const bool number = where_ == Where::Int || where_ == Where::ExpDigits || where_ == Where::Trail
                        || (where_ == Where::Frac && anyDigit_);
    if (!number)
        return {}; // which neither reader takes
    std::string t;
    if (sign_)
        t += sign_;
    // An integer's text stays one, for the integer reader; without its leading
    // zeros it is at most as long as the digits kept.
    if (!point_ && !exponentMark_ && scale_ == 0) {
        t += digits_.empty() ? "0" : digits_;
        return t;
    }
    if (digits_.empty()) {
        t += "0.0";
        return t;
    }
    t += digits_;
    if (sticky_)
        t += '1';
    const std::int64_t written = exponentNegative_ ? -exponent_ : exponent_;
    const std::int64_t power = scale_ - (sticky_ ? 1 : 0) + written;
    t += 'e';
    t += std::to_string(std::clamp(power, -kFar, kFar));
    return t;
}
