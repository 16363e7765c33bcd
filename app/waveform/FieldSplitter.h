#pragma once

#include "Cp932.h"

#include <string>
#include <string_view>

// Splitting the lines of a data file, byte for byte in CP932.
namespace fields {

// One line of a byte buffer: [begin, end) without its line break, next = start of the following line.
struct Line {
    const char *begin;
    const char *end;
    const char *next;
};

// The line starting at p; lines end at CR LF, a lone CR or a lone LF.
Line NextLine(const char *p, const char *bufEnd);

// Codes 1 to 32 are blanks. A zero byte (a file's text ends before one) is
// passed over like a blank too, so that splitting always moves on.
inline bool IsBlank(unsigned char c) { return c <= 32; }

// Calls onField(std::string_view) for each field of [p, end). Blanks separate
// fields as commas do; a quoted field runs to its closing quote, "" standing for
// one quote; a double-byte character is stepped over whole.
template <class OnField>
void SplitFields(const char *p, const char *end, OnField &&onField)
{
    std::string unquoted;
    while (p < end && IsBlank((unsigned char)*p))
        ++p;
    while (p < end) {
        if (*p == '"') {
            ++p;
            const char *start = p;
            bool doubled = false;
            unquoted.clear();
            while (p < end) {
                const unsigned char c = (unsigned char)*p;
                if (c == '"') {
                    if (p + 1 < end && p[1] == '"') {
                        unquoted.append(start, p + 1);
                        p += 2;
                        start = p;
                        doubled = true;
                        continue;
                    }
                    break;
                }
                p += (cp932::IsLeadByte(c) && p + 1 < end) ? 2 : 1;
            }
            if (doubled) {
                unquoted.append(start, p);
                onField(std::string_view(unquoted));
            } else {
                onField(std::string_view(start, size_t(p - start)));
            }
            if (p < end)
                ++p; // closing quote
        } else {
            const char *start = p;
            while (p < end) {
                const unsigned char c = (unsigned char)*p;
                if (c <= 32 || c == ',')
                    break;
                p += (cp932::IsLeadByte(c) && p + 1 < end) ? 2 : 1;
            }
            onField(std::string_view(start, size_t(p - start)));
        }
        while (p < end && IsBlank((unsigned char)*p))
            ++p;
        if (p < end && *p == ',') {
            ++p;
            while (p < end && IsBlank((unsigned char)*p))
                ++p;
        }
    }
}

} // namespace fields
