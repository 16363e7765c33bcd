// The sub/superscript markup on any UTF-16 text (lone surrogates included):
// tokens never reach past the text and keep its characters in order; widths
// and offsets stay within what the fonts in use can give; drawing keeps the
// painter's state. The half-to-even rounding the offsets rest on agrees with
// the floating-point one.
//
// Input: base, superscript and subscript sizes, a style byte, then the text.

#include "FuzzSupport.h"
#include "SciMarkup.h"
#include "TSciText.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::StartGuiApplication(argc, argv);
    return 0;
}

namespace {

void CheckRounding(const std::uint8_t *data, size_t size)
{
    if (size < 16)
        return;
    long long num, den;
    std::memcpy(&num, data, 8);
    std::memcpy(&den, data + 8, 8);
    if (den <= 0 || num == LLONG_MIN)
        return;
    const long double exact = std::nearbyintl(static_cast<long double>(num) / static_cast<long double>(den));
    // A long double holds 64 bits, so the quotient is only exact for smaller numerators.
    if (std::fabs(exact) > INT_MAX || std::llabs(num) >= (1LL << 52))
        return;
    FUZZ_CHECK(scimarkup::RoundHalfEven(num, den) == int(exact), "%lld / %lld rounds to %d", num, den,
               scimarkup::RoundHalfEven(num, den));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    CheckRounding(data, size);
    if (size < 4)
        return 0;
    const int base = data[0] % 48 + 1, super = int(data[1] % 56) - 4, sub = int(data[2] % 56) - 4;
    const std::uint8_t style = data[3];
    QString text(qsizetype((size - 4) / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data + 4, size_t(text.size()) * 2);

    const std::vector<scimarkup::Token> tokens = scimarkup::Parse(text);
    FUZZ_CHECK(tokens.size() <= size_t(text.size()));
    qsizetype from = 0; // Text tokens are characters of the text, in order
    int letters = 0;
    for (const scimarkup::Token &t : tokens) {
        if (t.Kind != scimarkup::TokenKind::Text) {
            FUZZ_CHECK(t.Text.isEmpty());
            continue;
        }
        FUZZ_CHECK(t.Text.size() == 1 || (t.Text.size() == 2 && t.Text[0].isHighSurrogate() && t.Text[1].isLowSurrogate()));
        const qsizetype at = text.indexOf(t.Text, from);
        FUZZ_CHECK(at >= 0, "a character that is not in the text");
        from = at + t.Text.size();
        const QString shown = scimarkup::SymbolToUnicode(t.Text);
        FUZZ_CHECK(!shown.isEmpty() && shown.size() <= 2);
        ++letters;
    }

    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont font(QStringLiteral("Liberation Sans"));
    if (style & 1)
        font.setPixelSize(base);
    else
        font.setPointSize(base);
    font.setBold(style & 2);
    font.setItalic(style & 4);
    TSciText sci(&image, font);
    sci.SetSuperSize(super);
    sci.SetSubSize(sub);

    // No character is wider than a few times the largest size in use, or than
    // a tab stop (a tab measures to the next one, whatever the size).
    const int largest = std::max({sci.BasePoints(), super, sub, 1}) * image.logicalDpiY() / 72 + 1;
    const long long bound = (8LL * largest + 96) * letters;
    const int width = sci.TextWidth(text);
    FUZZ_CHECK(std::llabs(width) <= bound, "width %d of %d characters at %d pixels", width, letters, largest);
    const scimarkup::Offsets &o = sci.Offsets();
    for (int v : {o.Normal, o.Super, o.Sub, o.Greek, sci.TextHeight()})
        FUZZ_CHECK(std::abs(v) <= 4 * largest + 8, "offset or height %d at %d pixels", v, largest);

    QPainter painter(&image);
    painter.setPen(Qt::red);
    const QFont before = painter.font();
    sci.TextOut(painter, int(style >> 4) - 4, 20, text);
    FUZZ_CHECK(painter.font() == before && painter.pen().color() == Qt::red, "the painter's state changed");
    return 0;
}
