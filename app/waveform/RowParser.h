#pragma once

// Reading the data lines of a recording into numbers: the fast path for lines
// of plain numbers and commas, and the strict path through the field splitter
// for any other line. Nothing here stores anything; the grid does.

#include <cstdint>
#include <limits>
#include <string>

namespace rowparse {

inline constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();
// A field no fixed-point text writes again as the file wrote it.
inline constexpr std::uint8_t kNotPlainField = 0xFF;
// Fields of a line that are kept: the time and sixteen values.
inline constexpr int kMaxFields = 17;

// The cells of one line, before they are stored.
struct ParsedRow {
    double vals[kMaxFields];
    std::uint8_t dec[kMaxFields];
    int placed = 0;
};

// Most lines are plain numbers and commas: read them as they are found.
// Returns where the line's text ends, or null when the line needs the splitter.
// `plain`: every value cell can be written again from its number.
const char *ParsePlainRow(const char *p, const char *bufEnd, int cols, ParsedRow &row, bool &plain);

// Any line: split into fields, each non-empty one read the strict way.
void ParseFields(const char *begin, const char *end, int cols, ParsedRow &row);

// Where the line after the break at q starts.
const char *AfterBreak(const char *q, const char *bufEnd);

// The fixed-point text of v with `decimals` digits after the point.
std::string FixedText(double v, int decimals);

} // namespace rowparse
