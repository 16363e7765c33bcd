#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <utility>

// The text of an ini file as CP932 bytes, read and edited by section and key.
//
// Section and key names compare without regard to ASCII letter case; a
// double-byte character is compared whole, so its trail byte is never folded.
// Blanks around names and values are ignored when reading. Lines whose first
// non-blank character is ';' or '#' are comments. CR LF, LF and a lone CR each
// end a line. Every line that a write does not touch keeps its bytes, its line
// end included.
//
// Duplicates: the first section of a name and, in it, the first key of a name
// are the ones read and written; later ones are kept as they are but never seen.
// New lines take the file's line end (that of its first line, CRLF for a file
// without one), except that a lone CR becomes CR LF before an LF; a last line
// without a line end gets one before anything is appended after it.
class IniText
{
public:
    IniText() = default;
    explicit IniText(QByteArray bytes) : bytes_(std::move(bytes)) {}

    const QByteArray &Bytes() const { return bytes_; }

    // The value of the key in the section, or nullopt when either is missing.
    std::optional<QByteArray> Value(QByteArrayView section, QByteArrayView key) const;

    // Replaces the key's value in place, or adds the key after the last line of
    // its section, or adds the section at the end. False, and nothing changed,
    // when the names or the value cannot be stored as a line of their own
    // (a line break anywhere, ']' in the section, '=' in the key, an empty key
    // or one that would read as a comment or a section, a name ending in the
    // lead byte of a double-byte character).
    bool SetValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);

    // Name comparison as used for sections and keys.
    static bool NamesEqual(QByteArrayView a, QByteArrayView b);

private:
    QByteArray bytes_;
};
