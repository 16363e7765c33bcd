// The tick-label pattern formatters on any pattern and value: no crash, and
// the text stays within a bound set by the pattern's length (each pattern
// character writes a few characters at most, the digits of a number a few dozen).

#include "FuzzSupport.h"
#include "TickLabelFormat.h"

#include <QString>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size < 9)
        return 0;
    double value;
    std::memcpy(&value, data, 8);
    const bool dateTime = data[8] & 1;
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char *>(data) + 9, qsizetype(size - 9));
    const qsizetype n = pattern.size();
    if (dateTime) {
        // Longest per letter: "c" writes a date and a time; a month name is at most 9 letters.
        const QString text = FormatDateTimePattern(pattern, value);
        FUZZ_CHECK(text.size() <= 20 * n + 20, "%lld characters from a pattern of %lld", (long long)text.size(),
                   (long long)n);
    } else {
        const QString text = FormatFloatPattern(pattern, value);
        // A digit place writes a digit and perhaps a separator; the integer digits
        // beyond the places and an exponent are written once.
        FUZZ_CHECK(text.size() <= 2 * n + 64, "%lld characters from a pattern of %lld", (long long)text.size(),
                   (long long)n);
    }
    return 0;
}
