#include "IniText.h"

#include "Cp932.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

QByteArrayView Trim(QByteArrayView t)
{
    // Trail bytes of CP932 are 0x40 and above, so a blank is always a blank.
    while (!t.isEmpty() && IsBlank(t.front())) t = t.sliced(1);
    while (!t.isEmpty() && IsBlank(t.back())) t.chop(1);
    return t;
}

// Index of the first c in t that is a character of its own, not the trail byte
// of a double-byte character; -1 when there is none.
qsizetype FindChar(QByteArrayView t, char c)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == c)
            return i;
        if (cp932::IsLeadByte(static_cast<unsigned char>(t[i])))
            ++i;
    }
    return -1;
}

bool HasLineBreak(QByteArrayView t) { return t.contains('\n') || t.contains('\r'); }

// Offset of the first CR or LF at or after pos, or the text's size.
qsizetype LineBreakAt(QByteArrayView text, qsizetype pos)
{
    while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r')
        ++pos;
    return pos;
}

// Bytes of the line end at brk: 2 for CR LF, 1 for a lone CR or LF, 0 at the end.
qsizetype LineBreakLength(QByteArrayView text, qsizetype brk)
{
    if (brk >= text.size())
        return 0;
    return (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n') ? 2 : 1;
}

// A name whose last byte would take the next one as its trail byte: written
// out, it would swallow the '=' or ']' after it.
bool EndsInHalfCharacter(QByteArrayView t)
{
    for (qsizetype i = 0; i < t.size(); ++i)
        if (cp932::IsLeadByte(static_cast<unsigned char>(t[i])) && ++i == t.size())
            return true;
    return false;
}

enum class LineKind { Blank, Comment, Section, Key, Other };

struct Line
{
    qsizetype start = 0;
    qsizetype contentEnd = 0; // before "\r\n", "\n" or a lone "\r"
    qsizetype end = 0;        // after the line end
    LineKind kind = LineKind::Other;
    QByteArrayView name;      // section or key name, trimmed
    QByteArrayView value;     // key value, trimmed
    qsizetype keyEnd = 0;     // offset just after the key as written (untrimmed start kept)
};

// Splits off the line that starts at pos and classifies it.
Line ReadLine(QByteArrayView text, qsizetype pos)
{
    Line ln;
    ln.start = pos;
    // CR LF, LF and a lone CR all end a line, as the loader takes them.
    const qsizetype brk = LineBreakAt(text, pos);
    ln.contentEnd = brk;
    ln.end = brk + LineBreakLength(text, brk);

    const QByteArrayView content = text.sliced(pos, ln.contentEnd - pos);
    const QByteArrayView t = Trim(content);
    if (t.isEmpty()) {
        ln.kind = LineKind::Blank;
    } else if (t.front() == ';' || t.front() == '#') {
        ln.kind = LineKind::Comment;
    } else if (t.front() == '[') {
        const qsizetype close = FindChar(t.sliced(1), ']');
        if (close >= 0) {
            ln.kind = LineKind::Section;
            ln.name = Trim(t.sliced(1, close));
        }
    } else if (const qsizetype eq = FindChar(content, '='); eq >= 0) {
        ln.kind = LineKind::Key;
        const QByteArrayView before = content.first(eq);
        ln.name = Trim(before);
        ln.value = Trim(content.sliced(eq + 1));
        // Keep the key as written, with its indentation, when its value is replaced.
        qsizetype k = before.size();
        while (k > 0 && IsBlank(before[k - 1])) --k;
        ln.keyEnd = pos + k;
    }
    return ln;
}

// The line end of the file's first line, CR LF for a file without one.
QByteArray LineEnd(QByteArrayView text)
{
    const qsizetype brk = LineBreakAt(text, 0);
    const qsizetype len = LineBreakLength(text, brk);
    return len == 0 ? QByteArrayLiteral("\r\n") : text.sliced(brk, len).toByteArray();
}

// Where the section's lines lie: its header and the end of its last line that
// is neither blank nor a comment, and the first line of the key if present.
struct SectionHit
{
    bool found = false;
    qsizetype appendAt = 0;    // end offset of the section's last content line
    bool appendAtHasEnd = true; // that line ends with a line end
    std::optional<Line> key;
};

SectionHit FindKey(QByteArrayView text, QByteArrayView section, QByteArrayView key)
{
    SectionHit hit;
    bool inside = false;
    for (qsizetype pos = 0; pos < text.size();) {
        const Line ln = ReadLine(text, pos);
        pos = ln.end;
        if (ln.kind == LineKind::Section) {
            if (inside)
                break; // only the first section of the name counts
            if (IniText::NamesEqual(ln.name, section)) {
                inside = true;
                hit.found = true;
                hit.appendAt = ln.end;
                hit.appendAtHasEnd = ln.end > ln.contentEnd;
            }
            continue;
        }
        if (!inside)
            continue;
        if (ln.kind == LineKind::Key && IniText::NamesEqual(ln.name, key)) {
            hit.key = ln;
            break;
        }
        if (ln.kind == LineKind::Key || ln.kind == LineKind::Other) {
            hit.appendAt = ln.end;
            hit.appendAtHasEnd = ln.end > ln.contentEnd;
        }
    }
    return hit;
}

} // namespace

bool IniText::NamesEqual(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (cp932::IsLeadByte(static_cast<unsigned char>(a[i]))) {
            // A double-byte character matches only itself, byte for byte.
            if (a[i] != b[i] || (i + 1 < a.size() && a[i + 1] != b[i + 1]))
                return false;
            ++i;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<QByteArray> IniText::Value(QByteArrayView section, QByteArrayView key) const
{
    const SectionHit hit = FindKey(bytes_, Trim(section), Trim(key));
    if (!hit.key)
        return std::nullopt;
    return hit.key->value.toByteArray();
}

bool IniText::SetValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    section = Trim(section);
    key = Trim(key);
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    if (FindChar(section, ']') >= 0 || key.isEmpty() || FindChar(key, '=') >= 0)
        return false;
    if (EndsInHalfCharacter(section) || EndsInHalfCharacter(key))
        return false;
    if (key.front() == '[' || key.front() == ';' || key.front() == '#')
        return false;

    const QByteArray nl = LineEnd(bytes_);
    const SectionHit hit = FindKey(bytes_, section, key);
    if (hit.key) {
        const Line &ln = *hit.key;
        QByteArray line = bytes_.mid(ln.start, ln.keyEnd - ln.start);
        line += '=';
        line += value;
        bytes_.replace(ln.start, ln.contentEnd - ln.start, line);
        return true;
    }

    QByteArray line;
    if (hit.found) {
        if (!hit.appendAtHasEnd)
            line += nl;
        line += key;
        line += '=';
        line += value;
        line += nl;
        // A lone CR just before an LF would join it into one line end and
        // swallow the line the LF ends.
        if (nl == "\r" && hit.appendAt < bytes_.size() && bytes_[hit.appendAt] == '\n')
            line += '\n';
        bytes_.insert(hit.appendAt, line);
        return true;
    }

    if (!bytes_.isEmpty() && !bytes_.endsWith('\n') && !bytes_.endsWith('\r'))
        line += nl;
    line += '[';
    line += section;
    line += ']';
    line += nl;
    line += key;
    line += '=';
    line += value;
    line += nl;
    bytes_ += line;
    return true;
}
