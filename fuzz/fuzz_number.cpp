// The number formatter and parser as a pair. Any finite double, and any text
// the parser takes: the text of what was read is a fixed point (formatting
// the parse of a formatted value gives the same text), it has at most 15
// significant digits, and it reads back within its rounding of the value.
// A text given a piece at a time reads through its digest as the whole does.

#include "FuzzSupport.h"
#include "NumberDigest.h"
#include "NumberText.h"

#include <QString>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace {

int SignificantDigits(const std::string &t)
{
    const std::string mantissa = t.substr(0, t.find_first_of("eE"));
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos)
        return 0;
    const size_t last = mantissa.find_last_of("123456789");
    int n = 0;
    for (size_t i = first; i <= last; ++i)
        n += mantissa[i] >= '0' && mantissa[i] <= '9';
    return n;
}

void CheckValue(double v)
{
    if (!std::isfinite(v))
        return;
    const std::string text = FormatNumber(v);
    FUZZ_CHECK(text != "-0" && SignificantDigits(text) <= 15, "%.17g written '%s'", v, text.c_str());
    FUZZ_CHECK(QString::fromStdString(text) == FormatNumberQ(v));
    const auto back = ParseNumber(text);
    FUZZ_CHECK(back.has_value(), "'%s' (from %.17g) does not read back", text.c_str(), v);
    FUZZ_CHECK(FormatNumber(*back) == text, "%.17g -> '%s' -> %.17g -> '%s'", v, text.c_str(), *back,
               FormatNumber(*back).c_str());
    // 15 digits are within half a unit of the 15th digit, reading them back
    // within half a unit of the last bit; subnormals have fewer bits.
    const double error = std::fabs(*back - v);
    FUZZ_CHECK(error <= std::fabs(v) * 5.2e-15 + 5e-324, "%.17g read back as %.17g", v, *back);
    FUZZ_CHECK(ParseNumber(QString::fromLatin1(text)) == back);
}

std::optional<std::uint64_t> Bits(std::optional<double> v)
{
    return v ? std::optional(std::bit_cast<std::uint64_t>(*v)) : std::nullopt;
}

// The text fed to a digest in pieces whose lengths the bytes of the input pick,
// read as the whole is read: -0 and 0 apart.
void CheckDigest(std::string_view text, const std::uint8_t *data, size_t size)
{
    NumberDigest digest;
    for (size_t at = 0, i = 0; at < text.size(); ++i) {
        const size_t piece = 1 + data[i % size] % 13;
        digest.Add(text.substr(at, piece));
        at += piece;
    }
    const std::string digested = digest.Text();
    const std::string shown(text.substr(0, 80));
    FUZZ_CHECK(digested.size() < 2000, "'%s...' digested to %zu bytes", shown.c_str(), digested.size());
    FUZZ_CHECK(Bits(ParseNumber(digested)) == Bits(ParseNumber(text)), "'%s...' (%zu bytes) digested to '%s'",
               shown.c_str(), text.size(), digested.c_str());
    FUZZ_CHECK(ParseInteger(digested) == ParseInteger(text), "'%s...' (%zu bytes) digested to '%s'", shown.c_str(),
               text.size(), digested.c_str());
}

// The input with each '~' a run of 300 zeros: short inputs reach past the digits a digest keeps.
std::string Stretched(std::string_view text)
{
    std::string s;
    for (char c : text)
        s += c == '~' ? std::string(300, '0') : std::string(1, c);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    // Every 8 bytes as a double's bits.
    for (size_t i = 0; i + 8 <= size; i += 8) {
        std::uint64_t bits;
        std::memcpy(&bits, data + i, 8);
        CheckValue(std::bit_cast<double>(bits));
    }
    // The whole input as text.
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (const auto v = ParseNumber(text)) {
        CheckValue(*v);
        FUZZ_CHECK(ParseNumber(QString::fromLatin1(text.data(), qsizetype(text.size()))) == v);
    }
    if (size > 0) {
        CheckDigest(text, data, size);
        CheckDigest(Stretched(text), data, size);
    }
    return 0;
}
