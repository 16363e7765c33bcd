#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The inline markup of scientific text and the arithmetic of its vertical
// offsets. Free of any painting, so both are tested on their own.
namespace scimarkup {

enum class TokenKind {
    Text,       // one character of text (a surrogate pair stays whole)
    Sub,        // "_": subscript size and offset
    Super,      // "^": superscript size and offset
    Normal,     // "@": base size, normal offset
    StepBack,   // "$": the next run starts one letter earlier
    Bold,       // "%B"
    Italic,     // "%I"
    BoldItalic, // "%O"
    Plain,      // "%N": no bold, italic, underline or strike-out
    Greek,      // "%G": the Symbol font, Greek offset
    BaseFace,   // "%F": the base font's name again, normal offset
};

struct Token {
    TokenKind Kind = TokenKind::Text;
    QString Text; // the character, for Text tokens only
    friend bool operator==(const Token &, const Token &) = default;
};

// Reads the text from the start. "%" with an unknown or missing follower is
// dropped together with that follower. There is no escape.
std::vector<Token> Parse(QStringView text);

// The text as read aloud: markup left out, Greek keys as the letters they
// stand for, and a blank between runs at different heights, so "V_MAX@"
// reads "V MAX" and "x^2@+1" reads "x 2 +1". No blanks at either end.
QString PlainReading(QStringView text);

// Font name that %G selects.
inline constexpr const char *SymbolFamily = "Symbol";

// Symbol-font text is written with Latin keys ("a" for alpha); our fonts are
// Unicode, so keys are turned into the letters they stand for.
QString SymbolToUnicode(QStringView ch);

// Vertical offsets in pixels; a run is drawn with its top at y - offset.
struct Offsets {
    int Normal = 0;
    int Super = 0;
    int Sub = 0;
    int Greek = 0;
    friend bool operator==(const Offsets &, const Offsets &) = default;
};

// num / den rounded to the nearest integer, halves to the even neighbour; den > 0.
int RoundHalfEven(long long num, long long den);

// Offsets for a base font of basePoints and the two run sizes, all in points.
// Computed in the order normal and superscript, subscript, Greek: the last
// two stand on the normal offset.
Offsets ComputeOffsets(int basePoints, int superSize, int subSize);

// Height in pixels of a line of scientific text (sizes in points).
int TextHeight(int basePoints, int superSize, int subSize);

} // namespace scimarkup
