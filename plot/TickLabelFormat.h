#pragma once

#include <QString>

// Number text by a pattern of the float-format language:
//   "0"  a digit that is always written      "#"  a digit written only when significant
//   "."  the first one places the decimal point (further ones are ignored)
//   ","  anywhere: thousands separators       "E+" "E-" "e+" "e-" scientific notation,
//        followed by up to four "0" for the least exponent digits ("E-" omits "+")
//   '..' or ".." copied text                  ";"  sections: positive; negative; zero
// Other characters are copied. The value is rounded half away from zero (on its
// 15 significant digits) to the digit places after the point. A value that rounds
// to zero gets no minus sign. An empty pattern gives the general 15-digit form.
QString FormatFloatPattern(const QString &pattern, double value);

// Date and time text of value, taken as days since 30 December 1899 with the
// fraction as the time of day. Pattern letters:
//   d dd ddd dddd  day, two-digit day, short and long weekday name
//   m mm mmm mmmm  month (minutes right after h/hh), short and long month name
//   yy yyyy        year;  h hh hour;  n nn minute;  s ss second;  z zzz millisecond
//   am/pm a/p      12-hour clock with the marker;  c  date, then time unless midnight
//   /  :           date and time separators;  '..' ".." copied text
// Letters are case-insensitive; other characters are copied. An empty pattern is "c".
// Values outside the years 1 to 9999 give an empty text.
QString FormatDateTimePattern(const QString &pattern, double value);
