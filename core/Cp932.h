#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

// Code page 932 (Shift-JIS as Windows writes it) at the boundary between file bytes and UI text.
namespace cp932 {
// True for a byte that starts a double-byte character.
inline bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

QString Decode(std::string_view bytes);
QByteArray Encode(const QString &text);

// Bytes quoted in a message: a cell of a hostile file may hold megabytes, which
// a message box would take minutes to lay out. The first kQuotedBytes bytes
// at most, cut before a whole character, then "…" where something was left out.
inline constexpr size_t kQuotedBytes = 200;
QString DecodeQuoted(std::string_view bytes);
// The bytes DecodeQuoted looks at: a longer text gives what its first kQuotedHead bytes give.
inline constexpr size_t kQuotedHead = kQuotedBytes + 1;
} // namespace cp932
