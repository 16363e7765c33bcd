/*
 * Tests the markup for scientific text, in three layers: the parser that turns a caption into
 * tokens and a plain reading, the integer arithmetic for rounding, offsets and height, and
 * TSciText's measuring and drawing, which the TSciLabel widget then uses. Each drawing test
 * compares TSciText's output pixel for pixel with DrawPieces, which lays out the expected runs one
 * character at a time at known positions. Offsets, fonts and whole-pixel widths must therefore
 * match exactly, not just roughly. ViewerSci supplies the 9/10/8-point setup that most rendering
 * tests share. The label tests check that the widget refits to its caption, paints fill before
 * text, and turns mouse events into click handlers, with exceptions from those handlers collected
 * by FailureLog.
 */
#include "Cp932.h"
#include "FailureLog.h"
#include "SciMarkup.h"
#include "TSciLabel.h"
#include "TSciText.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest>

#include <stdexcept>

using scimarkup::Offsets;
using scimarkup::TokenKind;

namespace {

// Opaque white, so images from DrawSci and DrawPieces start from identical pixels.
constexpr QRgb White = 0xFFFFFFFF;

// The family is fixed so that expected widths are measured in the same font that ViewerSci hands
// to TSciText.
QFont Font(int points, bool bold = false, const QString &family = QStringLiteral("Liberation Sans"))
{
    QFont f(family, points);
    f.setBold(bold);
    return f;
}

// Keeps the point size but replaces the family list with Symbol alone; the expected font for runs
// after "%G".
QFont SymbolFont(int points)
{
    QFont f = Font(points);
    f.setFamilies({QStringLiteral("Symbol")});
    return f;
}

// Both images compared by QImage equality must share format and size, so every drawing helper
// starts from this 160x40 RGB32 default.
QImage Blank(int w = 160, int h = 40)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(White);
    return img;
}

// One piece of text in a plain font, drawn the way a canvas without kerning
// does it: (x, y) is the top-left corner of the text cell, and each character
// advances by its own whole-pixel width.
struct Piece {
    QString Text;
    QFont Font;
    int X = 0;
    int Y = 0;
};

// Sum of the characters' widths.
int Width(const QFont &f, const QString &s)
{
    // Metrics are taken against an image, not the screen, so the DPI matches the images the text
    // is drawn on.
    QImage probe = Blank(1, 1);
    const QFontMetrics fm(f, &probe);
    int w = 0;
    // Adding one character at a time gives the same whole-pixel total that DrawPieces advances by;
    // the advance of the whole string could differ.
    for (const QChar c : s)
        w += fm.horizontalAdvance(c);
    return w;
}

// Draws every character separately and moves x by that character's advance, which is the layout
// expected from TextOut.
QImage DrawPieces(const QList<Piece> &pieces)
{
    QImage img = Blank();
    QPainter p(&img);
    p.setPen(Qt::black);
    for (const Piece &piece : pieces) {
        p.setFont(piece.Font);
        const QFontMetrics fm(piece.Font, &img);
        int x = piece.X;
        for (const QChar c : piece.Text) {
            // drawText takes a baseline point, so the ascent converts the cell's top edge into the
            // baseline.
            p.drawText(QPoint(x, piece.Y + fm.ascent()), QString(c));
            x += fm.horizontalAdvance(c);
        }
    }
    return img;
}

// Uses the same blank size and black pen as DrawPieces, so the two images differ only where the
// layout differs.
QImage DrawSci(const TSciText &sci, int x, int y, const QString &text)
{
    QImage img = Blank();
    QPainter p(&img);
    p.setPen(Qt::black);
    sci.TextOut(p, x, y, text);
    return img;
}

// Gives a one-line form for token lists: text in quotes, level marks as the character that
// produced them, font commands as "%" plus a letter, all joined by single blanks, so a blank text
// token reads as "' '".
QString Describe(const std::vector<scimarkup::Token> &tokens)
{
    QStringList parts;
    for (const auto &t : tokens) {
        switch (t.Kind) {
        case TokenKind::Text: parts << "'" + t.Text + "'"; break;
        case TokenKind::Sub: parts << "_"; break;
        case TokenKind::Super: parts << "^"; break;
        case TokenKind::Normal: parts << "@"; break;
        case TokenKind::StepBack: parts << "$"; break;
        case TokenKind::Bold: parts << "%B"; break;
        case TokenKind::Italic: parts << "%I"; break;
        case TokenKind::BoldItalic: parts << "%O"; break;
        case TokenKind::Plain: parts << "%N"; break;
        case TokenKind::Greek: parts << "%G"; break;
        case TokenKind::BaseFace: parts << "%F"; break;
        }
    }
    return parts.join(' ');
}

// The viewer's interval labels: 9-point base font, subscripts 8, superscripts 10.
struct ViewerSci {
    QImage Device = Blank(1, 1);
    TSciText Sci{&Device, Font(9)};
    ViewerSci() { Sci.SetSubSize(8); }
};

} // namespace

namespace scimarkup {
// Lets QCOMPARE print two Offsets when they differ. It sits in namespace scimarkup so that
// argument-dependent lookup finds it.
char *toString(const Offsets &o)
{
    return QTest::toString(QStringLiteral("normal %1, super %2, sub %3, Greek %4").arg(o.Normal).arg(o.Super).arg(o.Sub).arg(o.Greek));
}
} // namespace scimarkup

// QFETCH and addColumn need custom column types registered as metatypes.
Q_DECLARE_METATYPE(Offsets)
Q_DECLARE_METATYPE(Piece)

class TestSciText : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs each "_data" slot to fill the rows for the slot of the same name, then runs that
    // slot once per row.
    void parse_data();
    void parse();
    void doubleByteCharactersAreWhole();
    void symbolKeys();
    void plainReading_data();
    void plainReading();
    void roundHalfEven_data();
    void roundHalfEven();
    void offsets_data();
    void offsets();
    void offsetsDoNotDependOnOrderOfChanges();
    void baseFontChangeRecomputes();
    void textHeight_data();
    void textHeight();
    void textWidthAddsCharacterWidths_data();
    void textWidthAddsCharacterWidths();
    void textOutPlacesRuns_data();
    void textOutPlacesRuns();
    void textEndsWhereItsWidthSays();
    void greekIsNotLatin();
    void textOutKeepsPainterState();

    void labelStartsAt65x17();
    void labelFitsItsCaption();
    void labelFontChangeRefits();
    void labelPaintsFillThenCaption();
    void transparentLabelLeavesBackground();
    void labelClick();
    void failingClickHandlersAreReported();
};

void TestSciText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tokens");
    // An empty caption gives no tokens, so its description is the empty string.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain with blank") << "a b" << "'a' ' ' 'b'";
    // Every text character becomes its own token; the trailing "@" is kept as a token even though
    // nothing follows it.
    QTest::newRow("viewer label") << "V_MAX@" << "'V' _ 'M' 'A' 'X' @";
    QTest::newRow("superscript") << "x^2@+1" << "'x' ^ '2' @ '+' '1'";
    QTest::newRow("step back") << "A_1$^2" << "'A' _ '1' $ ^ '2'";
    QTest::newRow("percent commands") << "%B%I%O%N%G%F" << "%B %I %O %N %G %F";
    QTest::newRow("greek then base") << "%Ga%F=1" << "%G 'a' %F '=' '1'";
    // An unknown command drops both the "%" and the character after it.
    QTest::newRow("unknown command dropped") << "a%xb" << "'a' 'b'";
    // Command letters are case sensitive, so "%b" is unknown and only "1" remains.
    QTest::newRow("lower case is unknown") << "%b1" << "'1'";
    // The second "%" is taken as an unknown command letter, so the "B" after it is plain text.
    QTest::newRow("percent percent dropped") << "%%B" << "'B'";
    QTest::newRow("percent last ignored") << "a%" << "'a'";
    // The "%" takes one whole character even if that character is two bytes in the code page.
    QTest::newRow("percent eats a whole wide char") << "%電x" << "'x'";
    QTest::newRow("kanji") << "電圧_MAX" << "'電' '圧' _ 'M' 'A' 'X'";
    // Half-width katakana are single characters: the markup after them stays markup.
    QTest::newRow("half-width katakana") << "ｱ_1" << "'ｱ' _ '1'";
    // The character is two UTF-16 units in a QString, yet it stays one text token and the "_"
    // after it is still markup.
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xF0\x9D\x91\xA5_1") << QString::fromUtf8("'\xF0\x9D\x91\xA5' _ '1'");
}

void TestSciText::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, tokens);
    QCOMPARE(Describe(scimarkup::Parse(text)), tokens);
}

void TestSciText::doubleByteCharactersAreWhole()
{
    // Their second bytes are "@", "^" and "_" in the code page, yet they are text.
    const QString text = QStringLiteral("　／＼");
    QCOMPARE(cp932::Encode(text), QByteArray("\x81@\x81^\x81_"));
    // The same three characters still parse as three text tokens, so the markup bytes seen in the
    // encoding have no effect.
    QCOMPARE(Describe(scimarkup::Parse(text)), QStringLiteral("'　' '／' '＼'"));
}

void TestSciText::symbolKeys()
{
    // Latin keys map to Greek letters; keys that are not letters, such as "=" and "1", come back
    // unchanged.
    QCOMPARE(scimarkup::SymbolToUnicode(u"a"), QStringLiteral("α"));
    QCOMPARE(scimarkup::SymbolToUnicode(u"D"), QStringLiteral("Δ"));
    QCOMPARE(scimarkup::SymbolToUnicode(u"w"), QStringLiteral("ω"));
    QCOMPARE(scimarkup::SymbolToUnicode(u"s"), QStringLiteral("σ"));
    QCOMPARE(scimarkup::SymbolToUnicode(u"="), QStringLiteral("="));
    QCOMPARE(scimarkup::SymbolToUnicode(u"1"), QStringLiteral("1"));
}

void TestSciText::plainReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reading");
    // Each change of level between two pieces of text reads as one blank. No blank is added at the
    // end, and "$^" together still give only one blank.
    QTest::newRow("subscript") << "V_MAX@" << "V MAX";
    QTest::newRow("back to normal") << "x^2@+1" << "x 2 +1";
    QTest::newRow("sub then super, stepped back") << "A_1$^2" << "A 1 2";
    QTest::newRow("Greek keys") << "%Ga%F=1" << "α=1";
    // Style commands add no blank, so "%B" and "%I" vanish from the reading.
    QTest::newRow("styles read as nothing") << "%BF%N = m%Ia" << "F = ma";
    QTest::newRow("a blank of its own is not doubled") << "V_ MAX" << "V MAX";
    QTest::newRow("markup only") << "_^@$%B" << "";
    QTest::newRow("empty") << "" << "";
}

void TestSciText::plainReading()
{
    QFETCH(QString, text);
    QFETCH(QString, reading);
    QCOMPARE(scimarkup::PlainReading(text), reading);
}

void TestSciText::roundHalfEven_data()
{
    // Rounds num/den to the nearest integer, with ties going to the even neighbour. Negative
    // values mirror positive ones.
    QTest::addColumn<qlonglong>("num");
    QTest::addColumn<qlonglong>("den");
    QTest::addColumn<int>("rounded");
    QTest::newRow("2.5") << 5LL << 2LL << 2;
    QTest::newRow("3.5") << 7LL << 2LL << 4;
    QTest::newRow("2.4") << 12LL << 5LL << 2;
    QTest::newRow("2.6") << 13LL << 5LL << 3;
    // -2.5 goes to -2 and -1.5 goes to -2, both even.
    QTest::newRow("-2.5") << -5LL << 2LL << -2;
    QTest::newRow("-1.5") << -3LL << 2LL << -2;
    QTest::newRow("-0.4") << -2LL << 5LL << 0;
    QTest::newRow("-0.6") << -3LL << 5LL << -1;
    // Denominators past half the range, where twice the remainder would overflow.
    constexpr qlonglong big = std::numeric_limits<qlonglong>::max();
    // den is 2^63-1, so half of it is 2^62-0.5. A numerator of 2^62 is just above that and gives
    // 1, while 2^62-1 is just below and gives 0. Doubling a remainder near 2^62 would pass 2^63-1.
    QTest::newRow("just over a half, huge denominator") << (1LL << 62) << big << 1;
    QTest::newRow("just under a half, huge denominator") << (1LL << 62) - 1 << big << 0;
    QTest::newRow("just past minus a half, huge denominator") << -(1LL << 62) << big << -1;
}

void TestSciText::roundHalfEven()
{
    QFETCH(qlonglong, num);
    QFETCH(qlonglong, den);
    QFETCH(int, rounded);
    QCOMPARE(scimarkup::RoundHalfEven(num, den), rounded);
}

void TestSciText::offsets_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("superSize");
    QTest::addColumn<int>("subSize");
    QTest::addColumn<Offsets>("expected");
    // normal -2, superscript nearest(2.5) - 2, subscript -2 - 9 + 4, Greek 1 - 2
    QTest::newRow("viewer labels") << 9 << 10 << 8 << Offsets{-2, 0, -7, -1};
    // With a 10-point subscript the half is 5, so the subscript is -2 - 9 + 5 = -6.
    QTest::newRow("new renderer") << 9 << 10 << 10 << Offsets{-2, 0, -6, -1};
    // superscript nearest(4.8 - 2) = 3; subscript half 3.5 rounds up to 4
    QTest::newRow("12 points") << 12 << 12 << 7 << Offsets{-2, 1, -10, 0};
    // superscript nearest(2 - 0.5) = 2; subscript half 2.5 rounds down to 2
    QTest::newRow("halves to even") << 3 << 5 << 5 << Offsets{-1, 1, -2, -1};
    // 14 div 5 = 2 (2.8 truncated), so Greek is 2 - 2 = 0, and the subscript is -2 - 14 + 5 = -11.
    QTest::newRow("Greek divides toward zero") << 14 << 10 << 10 << Offsets{-2, 0, -11, 0};
}

void TestSciText::offsets()
{
    QFETCH(int, base);
    QFETCH(int, superSize);
    QFETCH(int, subSize);
    QFETCH(Offsets, expected);
    // The free function and a TSciText set up through its setters must agree, and the object must
    // report the font's point size as its base.
    QCOMPARE(scimarkup::ComputeOffsets(base, superSize, subSize), expected);

    QImage device = Blank(1, 1);
    TSciText sci(&device, Font(base));
    sci.SetSuperSize(superSize);
    sci.SetSubSize(subSize);
    QCOMPARE(sci.BasePoints(), base);
    QCOMPARE(sci.Offsets(), expected);
}

void TestSciText::offsetsDoNotDependOnOrderOfChanges()
{
    // The subscript stands on the normal offset, which moves with the superscript size.
    QImage device = Blank(1, 1);
    TSciText a(&device, Font(9));
    a.SetSubSize(8);
    // a sets the subscript first and b sets it last. Equal results mean the subscript is
    // recomputed when the superscript size changes.
    a.SetSuperSize(16);
    TSciText b(&device, Font(9));
    b.SetSuperSize(16);
    b.SetSubSize(8);
    QCOMPARE(a.Offsets(), b.Offsets());
    QCOMPARE(a.Offsets(), scimarkup::ComputeOffsets(9, 16, 8));
    // With a 16-point superscript the normal offset is -3, so the subscript is -3 - 9 + 8/2 = -7.
    QCOMPARE(a.Offsets().Sub, -3 - 9 + 4);
}

void TestSciText::baseFontChangeRecomputes()
{
    ViewerSci v;
    // SetSubSize leaves the superscript at its default of 10.
    QCOMPARE(v.Sci.SuperSize(), 10);
    QCOMPARE(v.Sci.BaseFont(), Font(9));
    // A new base font recomputes offsets and height from the new size and the existing super and
    // sub sizes.
    v.Sci.SetBaseFont(Font(15));
    QCOMPARE(v.Sci.BasePoints(), 15);
    QCOMPARE(v.Sci.Offsets(), scimarkup::ComputeOffsets(15, 10, 8));
    QCOMPARE(v.Sci.TextHeight(), scimarkup::TextHeight(15, 10, 8));

    // A font sized in pixels counts in points of the device: 12 px at 96 dpi is 9 points.
    QFont px = Font(9);
    px.setPixelSize(12);
    v.Sci.SetBaseFont(px);
    // Confirms the image's DPI that the conversion relies on: 12 px * 72 / 96 = 9 points.
    QCOMPARE(v.Device.logicalDpiY(), 96);
    QCOMPARE(v.Sci.BasePoints(), 9);
    QCOMPARE(v.Sci.Offsets(), scimarkup::ComputeOffsets(9, 10, 8));
}

void TestSciText::textHeight_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("superSize");
    QTest::addColumn<int>("subSize");
    QTest::addColumn<int>("height");
    QTest::newRow("viewer labels 20.4") << 9 << 10 << 8 << 20;
    QTest::newRow("23") << 10 << 10 << 10 << 23;
    // 13.5 rounds up to the even 14 and 20.5 down to the even 20, so the height rounds half to
    // even.
    QTest::newRow("13.5 up") << 5 << 10 << 5 << 14;
    QTest::newRow("20.5 down") << 5 << 10 << 15 << 20;
}

void TestSciText::textHeight()
{
    QFETCH(int, base);
    QFETCH(int, superSize);
    QFETCH(int, subSize);
    QFETCH(int, height);
    QCOMPARE(scimarkup::TextHeight(base, superSize, subSize), height);
}

void TestSciText::textWidthAddsCharacterWidths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    // Measures s in the plain base family at the given size, adding widths character by character.
    const auto w = [](int points, const QString &s) { return Width(Font(points), s); };
    QTest::newRow("empty") << "" << 0;
    // Level marks add no width of their own; only "V" at 9 points and "MAX" at 8 count.
    QTest::newRow("viewer label") << "V_MAX@" << w(9, "V") + w(8, "MAX");
    QTest::newRow("superscript") << "x^2@+1" << w(9, "x") + w(10, "2") + w(9, "+1");
    // "$" takes off the last character measured, in its own size.
    QTest::newRow("step back") << "A_1$^2" << w(9, "A") + w(10, "2");
    // Two step-backs remove "b" and then "a", so only "c" remains.
    QTest::newRow("step back twice") << "ab$$c" << w(9, "c");
    QTest::newRow("bold run") << "%Bab%Nc" << Width(Font(9, true), "ab") + w(9, "c");
    // A Greek run is measured in the Symbol font at base size, using the mapped letter, not the
    // key "a".
    QTest::newRow("greek") << "%Ga%F=" << Width(SymbolFont(9), "α") + w(9, "=");
    QTest::newRow("trailing percent") << "ab%" << w(9, "ab");
}

void TestSciText::textWidthAddsCharacterWidths()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    ViewerSci v;
    QCOMPARE(v.Sci.TextWidth(text), width);
}

void TestSciText::textOutPlacesRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Piece>>("pieces");
    // Drawn at (10, 5). Normal text sits 2 pixels lower (offset -2), subscripts
    // 7 lower (offset -7) in 8 points, superscripts at y (offset 0) in 10 points.
    const int x = 10, y = 5;
    const int wV = Width(Font(9), "V");
    // A negative offset moves the text cell down by that many pixels, so offset -2 puts the cell
    // at y + 2 and offset -7 at y + 7.
    QTest::newRow("viewer label") << "V_MAX@" << QList<Piece>{{"V", Font(9), x, y + 2}, {"MAX", Font(8), x + wV, y + 7}};
    const int wx = Width(Font(9), "x");
    const int w2 = Width(Font(10), "2");
    QTest::newRow("superscript") << "x^2@+1"
                                 << QList<Piece>{{"x", Font(9), x, y + 2}, {"2", Font(10), x + wx, y}, {"+1", Font(9), x + wx + w2, y + 2}};
    // The Greek offset is 9 div 5 - 2 = -1.
    const int wAlpha = Width(SymbolFont(9), "α");
    QTest::newRow("greek") << "%Ga%F=1" << QList<Piece>{{"α", SymbolFont(9), x, y + 1}, {"=1", Font(9), x + wAlpha, y + 2}};
    // The superscript starts back by the width of "s" in the subscript's size
    // (a wide subscript letter, so that the step is not its own width).
    const int wA = Width(Font(9), "A");
    // Guard: if "W" and "s" had equal widths, this row could not tell the two kinds of step-back
    // apart.
    QVERIFY(Width(Font(8), "W") != Width(Font(8), "s"));
    // The superscript starts at the end of "W" minus the width of "s", both at 8 points.
    const int back = wA + Width(Font(8), "W") - Width(Font(8), "s");
    QTest::newRow("step back") << "A_W$^2" << QList<Piece>{{"A", Font(9), x, y + 2}, {"W", Font(8), x + wA, y + 7}, {"2", Font(10), x + back, y}};
    // A style change affects only the text after it; "@" keeps the style.
    const int wBold = Width(Font(9, true), "b");
    // Bold carries into the subscript "c" at 8 points and back to normal level for "d"; only "%N"
    // returns "e" to the plain font.
    QTest::newRow("bold") << "a%Bb_c@d%Ne"
                          << QList<Piece>{{"a", Font(9), x, y + 2},
                                          {"b", Font(9, true), x + Width(Font(9), "a"), y + 2},
                                          {"c", Font(8, true), x + Width(Font(9), "a") + wBold, y + 7},
                                          {"d", Font(9, true), x + Width(Font(9), "a") + wBold + Width(Font(8, true), "c"), y + 2},
                                          {"e", Font(9),
                                           x + Width(Font(9), "a") + wBold + Width(Font(8, true), "c") + Width(Font(9, true), "d"), y + 2}};
}

void TestSciText::textOutPlacesRuns()
{
    QFETCH(QString, text);
    QFETCH(QList<Piece>, pieces);
    ViewerSci v;
    const QImage drawn = DrawSci(v.Sci, 10, 5, text);
    // Makes sure TextOut drew some ink, so the test cannot pass by comparing two blank images.
    QVERIFY(drawn != Blank());
    QCOMPARE(drawn, DrawPieces(pieces));
}

void TestSciText::textEndsWhereItsWidthSays()
{
    // A long run in a proportional font: what follows it starts at TextWidth.
    ViewerSci v;
    const QString head = QStringLiteral("Jackdaws love my big sphinx of quartz");
    QImage parts = Blank(400, 40);
    {
        QPainter p(&parts);
        p.setPen(Qt::black);
        v.Sci.TextOut(p, 3, 5, head);
        // The second call starts again at normal level, so "_q" becomes a subscript just as it
        // does in the joined string.
        v.Sci.TextOut(p, 3 + v.Sci.TextWidth(head), 5, "_q");
    }
    QImage whole = Blank(400, 40);
    {
        QPainter p(&whole);
        p.setPen(Qt::black);
        v.Sci.TextOut(p, 3, 5, head + "_q");
    }
    QCOMPARE(whole, parts);
}

void TestSciText::greekIsNotLatin()
{
    ViewerSci v;
    QVERIFY(DrawSci(v.Sci, 0, 0, "%Ga") != DrawSci(v.Sci, 0, 0, "a"));
    // "D" maps to Δ and sits at y 1, the cell position for the Greek offset -1 at 9 points.
    QCOMPARE(DrawSci(v.Sci, 0, 0, "%GD"), DrawPieces({{"Δ", SymbolFont(9), 0, 1}}));
}

void TestSciText::textOutKeepsPainterState()
{
    ViewerSci v;
    QImage img = Blank();
    QPainter p(&img);
    // The painter's font differs from the label base in family, size and weight, so restoring any
    // one of them only partly would show.
    const QFont before = Font(20, true, "DejaVu Serif");
    p.setFont(before);
    // The caption switches through Symbol, base and subscript fonts, yet the painter's font must
    // be unchanged afterwards.
    v.Sci.TextOut(p, 0, 0, "%Ga_b");
    QCOMPARE(p.font(), before);
}

void TestSciText::labelStartsAt65x17()
{
    TSciLabel label;
    QCOMPARE(label.size(), QSize(65, 17));
    QCOMPARE(label.SubSize(), 10);
    QCOMPARE(label.SuperSize(), 10);
    QVERIFY(!label.Transparent());
    QVERIFY(label.AutoSize());
    // Shown, it takes its rendered size: an empty caption is as high as the formula.
    label.show();
    // Once shown, the label resizes to its rendered caption: an empty caption gives width 0 and
    // the full formula height.
    QCOMPARE(label.size(), QSize(0, label.SciText().TextHeight()));
}

void TestSciText::labelFitsItsCaption()
{
    TSciLabel label;
    label.setFont(Font(9));
    label.SetSubSize(8);
    label.SetCaption("V_MAX@");
    // The height of 20 is TextHeight(9, 10, 8), and the width adds "V" at 9 points to each
    // subscript letter at 8.
    const QSize expected(Width(Font(9), "V") + Width(Font(8), "M") + Width(Font(8), "A") + Width(Font(8), "X"), 20);
    QCOMPARE(label.size(), expected);
    // sizeHint reports the same fitted size.
    QCOMPARE(label.sizeHint(), expected);
    // AutoSize has no say: the label always fits its caption.
    label.SetAutoSize(false);
    label.SetCaption("V_MIN@");
    QCOMPARE(label.width(), label.SciText().TextWidth("V_MIN@"));
    label.SetSuperSize(20);
    QCOMPARE(label.height(), scimarkup::TextHeight(9, 20, 8));
    // An ampersand is an ordinary character.
    label.SetCaption("&A");
    // The ampersand is measured as a character, not taken as a mnemonic marker.
    QCOMPARE(label.width(), Width(Font(9), "&") + Width(Font(9), "A"));
}

void TestSciText::labelFontChangeRefits()
{
    QWidget parent;
    parent.setFont(Font(9));
    // The label has no font of its own, so its base comes from the parent's 9-point font.
    TSciLabel label("V_AVE@", &parent);
    label.SetSubSize(8);
    QCOMPARE(label.SciText().BasePoints(), 9);
    QCOMPARE(label.height(), 20);

    // A font inherited from the parent counts like one set on the label.
    parent.setFont(Font(12));
    QCOMPARE(label.SciText().BaseFont(), Font(12));
    QCOMPARE(label.SciText().Offsets(), scimarkup::ComputeOffsets(12, 10, 8));
    QCOMPARE(label.size(), QSize(label.SciText().TextWidth("V_AVE@"), scimarkup::TextHeight(12, 10, 8)));
}

void TestSciText::labelPaintsFillThenCaption()
{
    TSciLabel label;
    label.setFont(Font(9));
    label.SetSubSize(8);
    label.SetCaption("V_MAX@");
    label.SetColor(colors::clYellow);
    label.SetFontColor(colors::clBlue);
    // Setting a colour turns off the parent colour, so the label fills with its own yellow.
    QVERIFY(!label.ParentColor());

    QImage img(label.size(), QImage::Format_RGB32);
    // The image starts green, so any pixel the label leaves unpainted would break the comparison.
    img.fill(Qt::green);
    label.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());

    QImage expected(label.size(), QImage::Format_RGB32);
    expected.fill(Qt::yellow);
    {
        QPainter p(&expected);
        p.setPen(Qt::blue);
        // The expected image is a full yellow fill, then the caption in blue at the label's
        // origin.
        label.SciText().TextOut(p, 0, 0, "V_MAX@");
    }
    QCOMPARE(img, expected);
    // The top-right pixel is yellow, showing that the fill covers the label's whole width.
    QCOMPARE(img.pixel(label.width() - 1, 0), qRgb(255, 255, 0));
}

void TestSciText::transparentLabelLeavesBackground()
{
    TSciLabel label;
    label.SetCaption("x^2");
    label.SetTransparent(true);
    QImage img(label.size(), QImage::Format_RGB32);
    img.fill(Qt::green);
    label.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    // Green pixels are untouched background; every other pixel counts as ink from the caption.
    int green = 0, ink = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            (img.pixel(x, y) == qRgb(0, 255, 0) ? green : ink) += 1;
    QVERIFY(ink > 0);
    // The caption covers only part of the label, so most pixels keep the background.
    QVERIFY(green > ink);
}

void TestSciText::labelClick()
{
    TSciLabel label("V_MAX@");
    int clicks = 0, doubles = 0;
    // The handler receives the label itself as sender.
    label.OnClick = [&](TSciLabel *sender) {
        QCOMPARE(sender, &label);
        ++clicks;
    };
    label.OnDblClick = [&](TSciLabel *) { ++doubles; };
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, QPoint pos) {
        // Press and double-click events report their button as held; a release reports no buttons
        // held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(pos), label.mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&label, &e);
        return e.isAccepted();
    };
    // The label accepts the left press.
    QVERIFY(send(QEvent::MouseButtonPress, Qt::LeftButton, {2, 2}));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, {2, 2});
    QCOMPARE(clicks, 1);
    // A right-button press and release does not count as a click.
    send(QEvent::MouseButtonPress, Qt::RightButton, {2, 2});
    send(QEvent::MouseButtonRelease, Qt::RightButton, {2, 2});
    send(QEvent::MouseButtonPress, Qt::LeftButton, {2, 2});
    // A release outside the label's width cancels the click.
    send(QEvent::MouseButtonRelease, Qt::LeftButton, {label.width() + 5, 2});
    QCOMPARE(clicks, 1);
    // A double click fires OnDblClick once, and the release after it adds no click.
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, {2, 2});
    send(QEvent::MouseButtonRelease, Qt::LeftButton, {2, 2});
    QCOMPARE(doubles, 1);
    QCOMPARE(clicks, 1);
}

void TestSciText::failingClickHandlersAreReported()
{
    TSciLabel label("V_MAX@");
    // While failures is in scope, it gathers the messages of exceptions thrown from the handlers,
    // in order.
    FailureLog failures;
    label.OnClick = [](TSciLabel *) { throw std::runtime_error("click failed"); };
    label.OnDblClick = [](TSciLabel *) { throw std::runtime_error("double click failed"); };
    // Press then release fires OnClick, and the double click fires OnDblClick. Both throw, yet
    // both messages are recorded and event delivery goes on.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent e(type, QPointF(2, 2), label.mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&label, &e);
    }
    QCOMPARE(failures.Texts, (QStringList{"click failed", "double click failed"}));
}

// Widgets need the application object that QTEST_MAIN creates; the moc include is required because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSciText)
#include "tst_scitext.moc"
