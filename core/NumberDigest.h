#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A number's text given a piece at a time, kept in bounded memory: what the
// strict readers need of it, as a short text they read exactly as the whole.
// A field of a data line can be hundreds of megabytes of digits, far more than
// is worth holding, and must still read as ParseNumber and ParseInteger read it.
class NumberDigest {
public:
    // The next bytes of the text.
    void Add(std::string_view piece);
    // A short text (under a kilobyte, whatever was added) that ParseNumber and
    // ParseInteger read exactly as the whole text added so far: the same presence,
    // the same value bit for bit, the sign of zero too.
    std::string Text() const;

private:
    enum class Where : unsigned char { Lead, Sign, Int, Frac, Exp, ExpSign, ExpDigits, Trail, Bad };

    void MantissaDigit(char c);
    void ExponentDigit(char c);

    Where where_ = Where::Lead;
    char sign_ = 0;                 // '+', '-' or none
    bool anyDigit_ = false;         // the mantissa has a digit
    bool point_ = false;
    bool exponentMark_ = false;
    bool exponentNegative_ = false;
    std::string digits_;            // the significant digits from the first nonzero one, the first few hundred
    bool sticky_ = false;           // a nonzero digit was dropped after them
    std::int64_t scale_ = 0;        // the power of ten of the last kept digit, before the written exponent
    std::int64_t exponent_ = 0;     // the written exponent's magnitude, clamped
};
