// The ini text layer on any bytes, then one write of a key. A refused write
// changes nothing. An accepted one reads back as written, and every other line
// keeps its bytes and its line end; the only line end that may appear is the
// one a last line without a line end gets before text appended after it.
//
// Input: three bytes give the lengths of the section, key and value names
// (0..15 each), then those bytes, then the file.

#include "FuzzSupport.h"
#include "IniText.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace {

struct Line {
    QByteArray content, end;
};

// CR LF, a lone CR and LF each end a line.
std::vector<Line> Lines(const QByteArray &t)
{
    std::vector<Line> out;
    qsizetype i = 0;
    while (i < t.size()) {
        qsizetype j = i;
        while (j < t.size() && t[j] != '\r' && t[j] != '\n')
            ++j;
        qsizetype e = j;
        if (e < t.size())
            e += (t[e] == '\r' && e + 1 < t.size() && t[e + 1] == '\n') ? 2 : 1;
        out.push_back({t.mid(i, j - i), t.mid(j, e - j)});
        i = e;
    }
    return out;
}

QByteArray Trimmed(QByteArray t)
{
    while (!t.isEmpty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove(0, 1);
    while (!t.isEmpty() && (t.back() == ' ' || t.back() == '\t'))
        t.chop(1);
    return t;
}

QByteArray Show(const QByteArray &b) { return b.toPercentEncoding(); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const char *p = reinterpret_cast<const char *>(data);
    size_t at = 3;
    const auto take = [&](int len) {
        const size_t n = std::min(size_t(len & 15), size - at);
        const QByteArray b(p + at, qsizetype(n));
        at += n;
        return b;
    };
    const QByteArray section = take(data[0]), key = take(data[1]), value = take(data[2]);
    const QByteArray before(p + at, qsizetype(size - at));

    IniText ini(before);
    (void)ini.Value(section, key);
    if (!ini.SetValue(section, key, value)) {
        FUZZ_CHECK(ini.Bytes() == before, "a refused write changed the text");
        return 0;
    }
    const QByteArray after = ini.Bytes();
    const auto read = ini.Value(section, key);
    FUZZ_CHECK(read && *read == Trimmed(value), "[%s] %s reads '%s' after writing '%s'; text now '%s'",
               Show(section).constData(), Show(key).constData(), read ? Show(*read).constData() : "(none)",
               Show(value).constData(), Show(after).constData());

    const std::vector<Line> o = Lines(before), n = Lines(after);
    const size_t on = o.size(), nn = n.size();
    // Equal lines; the old last line may have gained a line end.
    const auto same = [&](size_t i, size_t j) {
        return o[i].content == n[j].content && (o[i].end == n[j].end || (i + 1 == on && o[i].end.isEmpty()));
    };
    size_t pre = 0;
    while (pre < on && pre < nn && same(pre, pre))
        ++pre;
    size_t suf = 0;
    while (pre + suf < on && pre + suf < nn && same(on - 1 - suf, nn - 1 - suf))
        ++suf;
    const QByteArray keyLine = Trimmed(key) + '=' + value;
#define CONTEXT "before '%s', after '%s'", Show(before).constData(), Show(after).constData()
    if (nn == on) {
        // The key's line, rewritten in place: its key as written, its line end kept.
        FUZZ_CHECK(on - pre - suf <= 1, CONTEXT);
        if (on - pre - suf == 1) {
            const Line &was = o[pre], &now = n[pre];
            FUZZ_CHECK(was.end == now.end && now.content.endsWith('=' + value)
                           && was.content.startsWith(now.content.first(now.content.size() - value.size() - 1)),
                       CONTEXT);
        }
    } else {
        // One key line added, or a section line and the key line.
        FUZZ_CHECK(nn > on && on - pre - suf == 0 && nn - on <= 2, CONTEXT);
        if (nn - on == 2)
            FUZZ_CHECK(n[pre].content == '[' + Trimmed(section) + ']', CONTEXT);
        FUZZ_CHECK(n[pre + nn - on - 1].content == keyLine, CONTEXT);
    }
#undef CONTEXT
    return 0;
}
