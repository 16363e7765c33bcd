#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

std::string FormatNumber(double v)
{
    if (v == 0.0)
        v = 0.0; // no "-0"
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return std::string(buf, res.ptr);
}

QString FormatNumberQ(double v)
{
    return QString::fromLatin1(FormatNumber(v));
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view t)
{
    while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
    return t;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the accepted shape before handing the text to from_chars, which would
// also take "inf", "nan" and hex forms.
bool HasNumberShape(std::string_view t)
{
    size_t i = 0;
    size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) { ++i; ++digits; }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) { ++i; ++digits; }
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exp = 0;
        while (i < t.size() && IsDigit(t[i])) { ++i; ++exp; }
        if (exp == 0)
            return false;
    }
    return i == t.size();
}

// Power of ten of the first significant digit of a text of number shape
// without its sign (0 for zero), clamped: negative means below 1.
long long LeadingPower(std::string_view t)
{
    const size_t e = t.find_first_of("eE");
    long long exp = 0;
    if (e != std::string_view::npos) {
        size_t i = e + 1;
        const bool minus = i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        for (; i < t.size(); ++i)
            exp = std::min(exp * 10 + (t[i] - '0'), 1LL << 40);
        if (minus)
            exp = -exp;
    }
    const std::string_view mantissa = t.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return 0;
    const long long power = first < point ? (long long)(point - first) - 1 : -(long long)(first - point);
    return power + exp;
}

// The largest double as the formatter writes it, 1.79769313486232e+308, read
// at a wider range than a double has.
static_assert(std::numeric_limits<long double>::max_exponent > std::numeric_limits<double>::max_exponent,
              "the text just past the largest double is told apart at a wider range");
long double LargestFifteenDigitText()
{
    static const long double largest = [] {
        const std::string text = FormatNumber(std::numeric_limits<double>::max());
        long double w = 0;
        std::from_chars(text.data(), text.data() + text.size(), w);
        return w;
    }();
    return largest;
}
} // namespace

std::optional<double> ParseNumber(std::string_view text)
{
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (!HasNumberShape(t))
        return std::nullopt;
    double v = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ptr != t.data() + t.size())
        return std::nullopt;
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves v untouched here: decide between overflow and underflow
        // by the magnitude, not by the exponent's sign (many digits can outweigh it).
        if (LeadingPower(t) >= 0) {
            // The 15-digit text of the largest doubles rounds up past them
            // (1.7976931348623157e308 is written 1.79769313486232e+308): such
            // text reads back as the largest double, anything beyond fails.
            long double wide = 0;
            const auto w = std::from_chars(t.data(), t.data() + t.size(), wide);
            if (w.ec != std::errc() || wide > LargestFifteenDigitText())
                return std::nullopt;
            v = std::numeric_limits<double>::max();
        } else {
            v = 0.0;
        }
    } else if (res.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

std::optional<double> ParseNumber(const QString &text)
{
    const QByteArray b = text.toLatin1();
    // Anything outside Latin-1 cannot be a number; toLatin1 turns it into '?', which fails.
    return ParseNumber(std::string_view(b.constData(), size_t(b.size())));
}

std::optional<long long> ParseInteger(std::string_view text)
{
    std::string_view t = Trim(text);
    const bool hasSign = !t.empty() && (t.front() == '+' || t.front() == '-');
    const std::string_view digits = t.substr(hasSign ? 1 : 0);
    if (digits.empty())
        return std::nullopt;
    for (char c : digits)
        if (!IsDigit(c))
            return std::nullopt;
    // from_chars takes a minus but no plus; reading the minus with the digits
    // lets the smallest value through, whose digits alone are out of range.
    if (t.front() == '+')
        t.remove_prefix(1);
    long long v = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec != std::errc() || res.ptr != t.data() + t.size())
        return std::nullopt;
    return v;
}
