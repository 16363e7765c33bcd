// The data-file line and field splitter and the strict number parsers on any
// bytes: lines and fields stay inside the buffer and always move on, the line
// counter agrees with the splitter, and every field reads as a number exactly
// when a plain reading of the number shape and strtod say so. Streamed in
// pieces cut where the line's own bytes say, a line gives the same fields.

#include "BlockReader.h"
#include "FieldSplitter.h"
#include "FieldStream.h"
#include "FuzzSupport.h"
#include "NumberText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Blank(char c) { return c == ' ' || c == '\t'; }

// [blanks][sign](digits[.digits]|.digits)[e[sign]digits][blanks]
bool NumberShape(std::string_view t, bool integer)
{
    size_t i = 0, n = t.size();
    while (i < n && Blank(t[i])) ++i;
    while (n > i && Blank(t[n - 1])) --n;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && Digit(t[i])) ++i, ++digits;
    if (integer)
        return digits > 0 && i == n;
    if (i < n && t[i] == '.')
        for (++i; i < n && Digit(t[i]); ++i) ++digits;
    if (digits == 0)
        return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        size_t e = 0;
        while (i < n && Digit(t[i])) ++i, ++e;
        if (e == 0)
            return false;
    }
    return i == n;
}

void CheckNumber(std::string_view field)
{
    const std::string text(field);
    const auto got = ParseNumber(field);
    FUZZ_CHECK(got.has_value() == false || NumberShape(field, false), "accepted '%s'", text.c_str());
    if (NumberShape(field, false)) {
        errno = 0;
        const double ref = std::strtod(text.c_str(), nullptr);
        if (std::isinf(ref)) {
            // Past the largest double only up to its 15-digit text.
            const long double wide = std::strtold(text.c_str(), nullptr);
            const bool fits = std::fabs(wide) <= std::strtold("1.79769313486232e308", nullptr);
            FUZZ_CHECK(got.has_value() == fits, "overflow of '%s'", text.c_str());
            if (fits)
                FUZZ_CHECK(std::fabs(*got) == std::numeric_limits<double>::max() && std::signbit(*got) == std::signbit(ref));
        } else {
            FUZZ_CHECK(got.has_value(), "refused '%s'", text.c_str());
            FUZZ_CHECK(std::memcmp(&*got, &ref, sizeof ref) == 0, "'%s' read as %.17g, strtod %.17g", text.c_str(),
                       *got, ref);
        }
    }
    const auto whole = ParseInteger(field);
    if (!NumberShape(field, true)) {
        FUZZ_CHECK(!whole.has_value(), "integer from '%s'", text.c_str());
    } else {
        errno = 0;
        const long long ref = std::strtoll(text.c_str(), nullptr, 10);
        FUZZ_CHECK(whole.has_value() == (errno != ERANGE), "range of '%s'", text.c_str());
        if (whole)
            FUZZ_CHECK(*whole == ref, "'%s' read as %lld", text.c_str(), *whole);
    }
}

struct Collect : fields::FieldStream::Sink {
    std::vector<std::string> out;
    void Begin() override { out.emplace_back(); }
    void Bytes(std::string_view run) override { out.back().append(run); }
    void End() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const char *buf = reinterpret_cast<const char *>(data);
    const char *bufEnd = buf + size;
    long long breaks = 0;
    for (const char *p = buf; p < bufEnd;) {
        const fields::Line line = fields::NextLine(p, bufEnd);
        FUZZ_CHECK(line.begin == p && line.end <= line.next && line.next <= bufEnd && line.next > p);
        for (const char *q = line.begin; q < line.end; ++q)
            FUZZ_CHECK(*q != '\r' && *q != '\n');
        const std::string_view brk(line.end, size_t(line.next - line.end));
        FUZZ_CHECK(brk.empty() ? line.next == bufEnd : brk == "\n" || brk == "\r\n" || brk == "\r");
        FUZZ_CHECK(brk != "\r" || line.next == bufEnd || *line.next != '\n');
        breaks += !brk.empty();

        // Every field lies in the line, or is the splitter's own copy of a quoted one;
        // fields are fewer than the bytes, so the splitter cannot stall.
        size_t count = 0;
        std::vector<std::string> whole;
        fields::SplitFields(line.begin, line.end, [&](std::string_view f) {
            FUZZ_CHECK(++count <= size_t(line.end - line.begin), "the splitter stalls");
            const bool inLine = f.data() >= line.begin && f.data() + f.size() <= line.end;
            FUZZ_CHECK(inLine || f.size() <= size_t(line.end - line.begin));
            CheckNumber(f);
            whole.emplace_back(f);
        });
        Collect streamed;
        fields::FieldStream stream(streamed);
        for (const char *q = line.begin; q < line.end;) {
            const size_t piece = std::min<size_t>(1 + (unsigned char)*q % 5, size_t(line.end - q));
            stream.Add(std::string_view(q, piece));
            q += piece;
        }
        stream.Finish();
        FUZZ_CHECK(streamed.out == whole, "a line streamed gives other fields");
        p = line.next;
    }
    FUZZ_CHECK(CountLineEnds(buf, bufEnd) == breaks, "%lld line ends counted, %lld split", CountLineEnds(buf, bufEnd),
               breaks);
    return 0;
}
