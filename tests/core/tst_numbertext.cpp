/*
 * Tests number-to-text and text-to-number conversion, CP932 encoding with partial quoting, and
 * colour conversion as QtTest slots. Each _data slot fills a table that QtTest runs row by row
 * through the slot of the same name, which fetches the columns and compares. Formatting is
 * expected to give at most 15 significant digits. Parsing accepts only plain decimal text, with
 * blanks allowed around it, and reports failure as an empty optional. The round-trip slot ties the
 * two together: formatting a parsed text again must give the same text.
 */
#include "Cp932.h"
#include "NumberText.h"
#include "TColor.h"

#include <QtTest>

#include <cmath>
#include <limits>

// QtTest runs the private slots in declaration order; a slot named x_data supplies the rows for
// slot x.
class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void formatRoundTrips();
    void parse_data();
    void parse();
    void parseInteger_data();
    void parseInteger();
    void cp932RoundTrip();
    void quotedInPart_data();
    void quotedInPart();
    void colours();
};

void TestNumberText::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    // The sign of negative zero is dropped, so both zeros give the same text.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("whole") << 1.0 << "1";
    // The sum is stored as 0.30000000000000004; rounding to 15 significant digits shows 0.3.
    QTest::newRow("sum shows 15 digits") << 0.1 + 0.2 << "0.3";
    QTest::newRow("third") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("ms times index") << 3 * 0.001 << "0.003";
    // Small magnitudes switch to exponent form with at least two exponent digits, as printf's %g
    // does.
    QTest::newRow("small") << 0.00001 << "1e-05";
    // 18 digits are rounded to 15 significant, so the last shown digit rounds 45678 up to 46.
    QTest::newRow("large") << 123456789012345678.0 << "1.23456789012346e+17";
    QTest::newRow("negative") << -2.25 << "-2.25";
}

void TestNumberText::format()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatNumberQ(value), text);
}

void TestNumberText::formatRoundTrips()
{
    // Texts are compared to find times again: formatting what was parsed must be stable.
    constexpr double largest = std::numeric_limits<double>::max();
    // The list includes both largest doubles, whose 15-digit text lies above the largest double,
    // and also the smallest subnormal and the smallest normal double.
    for (double v : {0.001, 12.345, -7.5e-9, 4.999, 1e21, largest, -largest, std::nextafter(largest, 0.0),
                     4.9406564584124654e-324, 2.2250738585072014e-308}) {
        const std::string t = FormatNumber(v);
        const auto back = ParseNumber(t);
        QVERIFY(back.has_value());
        // Texts are compared rather than doubles, because a 15-digit text need not parse back to
        // the exact value it came from.
        QCOMPARE(FormatNumber(*back), t);
    }
}

void TestNumberText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "1.5" << true << 1.5;
    QTest::newRow("blanks around") << "  1.5\t" << true << 1.5;
    QTest::newRow("plus sign") << "+2" << true << 2.0;
    QTest::newRow("exponent") << "-3e2" << true << -300.0;
    QTest::newRow("exponent sign") << "2.5E-1" << true << 0.25;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    // Underflow is accepted as zero, while overflow (row "overflow") fails.
    QTest::newRow("underflow is zero") << "1e-999" << true << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank only") << "   " << false << 0.0;
    QTest::newRow("word") << "abc" << false << 0.0;
    // Words that std::strtod would accept, such as inf, nan and hex, must be rejected here.
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("hex") << "0x10" << false << 0.0;
    QTest::newRow("comma decimal") << "1,5" << false << 0.0;
    QTest::newRow("bare exponent") << "1e" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("two signs") << "--1" << false << 0.0;
    QTest::newRow("inner blank") << "1 2" << false << 0.0;
    QTest::newRow("overflow") << "1e999" << false << 0.0;
    // The 15-digit text of the largest double is above it: it reads as the largest.
    constexpr double largest = std::numeric_limits<double>::max();
    QTest::newRow("largest, 15 digits") << "1.79769313486232e+308" << true << largest;
    QTest::newRow("largest, 15 digits, negative") << " -1.79769313486232E308 " << true << -largest;
    QTest::newRow("largest, 17 digits") << "1.7976931348623157e308" << true << largest;
    // One more digit above the 15-digit text is already overflow, so the accepted excess above the
    // largest double ends at that text.
    QTest::newRow("just past the 15-digit text") << "1.797693134862321e308" << false << 0.0;
    QTest::newRow("next 15-digit text") << "1.79769313486233e308" << false << 0.0;
    QTest::newRow("full width digits") << "１" << false << 0.0;
    // Out of range either way: the digits, not the exponent's sign, say which way.
    QTest::newRow("many digits, negative exponent, overflow") << "7" + QString(330, u'0') + "E-1" << false << 0.0;
    // The digit 1 sits 401 places after the point, so the value is 1e-401; raising it by 1e20
    // gives 1e-381, below the smallest subnormal, so it reads as zero.
    QTest::newRow("many zeros, positive exponent, underflow") << "0." + QString(400, u'0') + "1e20" << true << 0.0;
}

void TestNumberText::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const auto v = ParseNumber(text);
    QCOMPARE(v.has_value(), ok);
    // On failure the expected value column is ignored.
    if (ok)
        QCOMPARE(*v, value);
}

void TestNumberText::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("value");
    QTest::newRow("plain") << "16" << true << 16LL;
    QTest::newRow("blanks and sign") << " -3 " << true << -3LL;
    QTest::newRow("large") << "2000000000" << true << 2000000000LL;
    QTest::newRow("decimal") << "1.0" << false << 0LL;
    QTest::newRow("empty") << "" << false << 0LL;
    // These rows probe the 64-bit limits: -2^63 is accepted, one below it fails, and a 20-digit
    // value fails as too large.
    QTest::newRow("too large") << "99999999999999999999" << false << 0LL;
    QTest::newRow("smallest") << "-9223372036854775808" << true << std::numeric_limits<qlonglong>::min();
    QTest::newRow("below the smallest") << "-9223372036854775809" << false << 0LL;
    // Only one sign is allowed before the digits.
    QTest::newRow("plus and minus") << "+-1" << false << 0LL;
}

void TestNumberText::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qlonglong, value);
    // ParseInteger takes bytes, so the text goes through Latin-1 first.
    const QByteArray b = text.toLatin1();
    const auto v = ParseInteger(std::string_view(b.constData(), size_t(b.size())));
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(*v, value);
}

void TestNumberText::cp932RoundTrip()
{
    // Half-width katakana are single bytes; 0x5C as a second byte stays inside its character.
    const QString key = QStringLiteral("ﾃﾞｰﾀ:");
    // Five characters give five bytes, one per character.
    QCOMPARE(cp932::Encode(key).size(), 5);
    const QString table = QStringLiteral("表示");
    const QByteArray bytes = cp932::Encode(table);
    QCOMPARE(bytes.size(), 4);
    // The second byte of the first character has the backslash code, so a byte-wise scan that does
    // not track lead bytes would split it.
    QCOMPARE(quint8(bytes[1]), quint8(0x5C));
    QCOMPARE(cp932::Decode(std::string_view(bytes.constData(), size_t(bytes.size()))), table);
    QVERIFY(cp932::IsLeadByte(quint8(bytes[0])));
}

void TestNumberText::quotedInPart_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("short") << QByteArray("abc") << "abc";
    // The limit is 200 bytes; the ellipsis is added only when bytes are dropped.
    QTest::newRow("exactly the limit") << QByteArray(200, 'x') << QString(200, 'x');
    QTest::newRow("one past the limit") << QByteArray(201, 'x') << QString(200, 'x') + "…";
    // A double-byte character across the limit is left out whole.
    QTest::newRow("character across the limit")
        << QByteArray(199, 'x') + cp932::Encode(QStringLiteral("表示")) << QString(199, 'x') + "…";
    // 198 bytes plus the first two-byte character ends exactly at 200, so it stays, and only the
    // second is cut.
    QTest::newRow("character ending at the limit")
        << QByteArray(198, 'x') + cp932::Encode(QStringLiteral("表示")) << QString(198, 'x') + "表…";
}

// A long field is quoted in part: a message box would take minutes over megabytes.
void TestNumberText::quotedInPart()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, quoted);
    QCOMPARE(cp932::DecodeQuoted(std::string_view(bytes.constData(), size_t(bytes.size()))), quoted);
}

void TestNumberText::colours()
{
    // The integer keeps red in the low byte: 2391401 is 0x247D69, giving red 0x69 = 105, green
    // 0x7D = 125 and blue 0x24 = 36.
    QCOMPARE(ToQColor(181), QColor(181, 0, 0));
    QCOMPARE(ToQColor(2391401), QColor(105, 125, 36));
    // Back the other way: 64 * 65536 + 128 * 256 + 255 = 4227327.
    QCOMPARE(FromQColor(QColor(255, 128, 64)), 4227327);
    QVERIFY(IsSystemColor(colors::clBtnFace));
    QVERIFY(!IsSystemColor(colors::clNone));
    // clNone maps to a fully transparent colour rather than a real one.
    QCOMPARE(ToQColor(colors::clNone).alpha(), 0);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
