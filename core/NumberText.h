#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// The one number-to-text form of the viewer: shortest general form with at most
// 15 significant digits, C locale. Times are found again by comparing these texts,
// so every caller must use this function.
std::string FormatNumber(double v);
QString FormatNumberQ(double v);

// Strict text-to-number: surrounding blanks, an optional sign, digits with an
// optional decimal point, an optional exponent. Anything else gives nullopt.
// Magnitudes below the smallest double read as 0; those above the largest fail,
// except up to its 15-digit text (1.79769313486232e+308), which reads as the
// largest double, so that every finite value written by FormatNumber reads back.
std::optional<double> ParseNumber(std::string_view text);
std::optional<double> ParseNumber(const QString &text);

// Strict decimal integer: surrounding blanks, an optional sign, digits.
std::optional<long long> ParseInteger(std::string_view text);
