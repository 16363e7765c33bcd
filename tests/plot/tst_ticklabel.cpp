/*
 * Data-driven Qt tests pin down two tick-label formatters: FormatFloatPattern turns a number and a
 * digit pattern into text, and FormatDateTimePattern turns a day count into date and time text.
 * Each *_data slot fills a table of pattern, value and expected string, and the matching slot
 * fetches each row and compares the formatter's output exactly. The rows cover rounding, padding,
 * grouping, exponents, quoted text, semicolon sections, empty patterns and values that are
 * non-finite or out of range.
 */
#include "TickLabelFormat.h"

#include <QDate>
#include <QtTest>

class TstTickLabel : public QObject
{
    Q_OBJECT

private slots:
    void number_data();
    void number();
    void dateTime_data();
    void dateTime();
};

void TstTickLabel::number_data()
{
    // The column order must match the order of the << operands in every newRow, and QFETCH in
    // number() must use these same names.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // The viewer's own patterns.
    QTest::newRow("v1 0") << "###0.##" << 0.0 << "0";
    QTest::newRow("v1 2.5") << "###0.##" << 2.5 << "2.5";
    QTest::newRow("v1 10") << "###0.##" << 10.0 << "10";
    QTest::newRow("v1 1234.567") << "###0.##" << 1234.567 << "1234.57";
    QTest::newRow("v1 7.5") << "###0.##" << 7.5 << "7.5";
    QTest::newRow("v1 -2.5") << "###0.##" << -2.5 << "-2.5";
    QTest::newRow("v1 12345") << "###0.##" << 12345.0 << "12345";
    QTest::newRow("v2 0") << "###0.0###" << 0.0 << "0.0";
    QTest::newRow("v2 2") << "###0.0###" << 2.0 << "2.0";
    QTest::newRow("v2 2.3") << "###0.0###" << 2.3 << "2.3";
    QTest::newRow("v2 0.0002") << "###0.0###" << 0.0002 << "0.0002";
    QTest::newRow("v2 6.9") << "###0.0###" << 6.9 << "6.9";
    QTest::newRow("v2 4.6 computed") << "###0.0###" << 46.0 / 10.0 << "4.6";
    // 0.00002 rounds to 0.0000 at four places; the optional '#' places then drop their zeros and
    // the one required '0' place stays.
    QTest::newRow("v2 0.00002 rounds") << "###0.0###" << 0.00002 << "0.0";
    QTest::newRow("v2 1/3") << "###0.0###" << 1.0 / 3.0 << "0.3333";

    // Digits and rounding.
    QTest::newRow("0 pads integer") << "000" << 7.0 << "007";
    QTest::newRow("0 pads fraction") << "0.000" << 1.5 << "1.500";
    QTest::newRow("# drops zero integer") << "#.##" << 0.5 << ".5";
    QTest::newRow("# only, zero") << "#" << 0.0 << "";
    QTest::newRow("more digits than places") << "0" << 98765.0 << "98765";
    QTest::newRow("round half away") << "0.00" << 2.345 << "2.35";
    // 1.005 is stored just below its decimal value, yet the row expects 1.01, so rounding here
    // does not follow the stored binary digits.
    QTest::newRow("round 1.005") << "0.00" << 1.005 << "1.01";
    QTest::newRow("round carry") << "0.0" << 9.96 << "10.0";
    QTest::newRow("round to integer") << "0" << 2.5 << "3";
    // -0.01 rounds to zero at one place, and the expected text carries no minus sign, so "-0.0"
    // never appears.
    QTest::newRow("negative rounding to zero") << "0.0" << -0.01 << "0.0";
    QTest::newRow("tiny negative tick") << "###0.0###" << -1e-17 << "0.0";
    QTest::newRow("second point ignored") << "0.0.0" << 1.25 << "1.25";
    QTest::newRow("no point, fraction dropped") << "0" << 0.4 << "0";
    QTest::newRow("huge falls back") << "0" << 1e20 << "1e+20";

    // Thousands separators.
    QTest::newRow("thousands") << "#,##0.00" << 1234567.891 << "1,234,567.89";
    // A comma anywhere in the pattern turns on grouping of the integer part, even when it comes
    // after the point.
    QTest::newRow("comma anywhere") << "0.0," << 12345.0 << "12,345.0";
    QTest::newRow("thousands small") << "#,##0" << 999.0 << "999";
    QTest::newRow("thousands negative") << "#,##0" << -1000.0 << "-1,000";

    // Scientific.
    QTest::newRow("E+") << "0.00E+00" << 1234.0 << "1.23E+03";
    QTest::newRow("E+ negative exponent") << "0.00E+00" << 0.00123 << "1.23E-03";
    QTest::newRow("E- positive exponent") << "0.0E-0" << 25000.0 << "2.5E4";
    QTest::newRow("e- negative exponent") << "0.0e-0" << 0.025 << "2.5e-2";
    QTest::newRow("E+ without digits") << "0E+" << 5.0 << "5E+0";
    QTest::newRow("E rounding carry") << "0.0E+0" << 9.96 << "1.0E+1";
    QTest::newRow("E zero") << "0.0E+00" << 0.0 << "0.0E+00";
    QTest::newRow("E two integer digits") << "00.0E+0" << 1234.0 << "12.3E+2";
    QTest::newRow("E negative value") << "0.0E+0" << -250.0 << "-2.5E+2";
    // 'E' that is not followed by '+' or '-' is copied as literal text rather than starting an
    // exponent.
    QTest::newRow("E without sign is text") << "0E" << 5.0 << "5E";

    // Quoted and other text.
    QTest::newRow("double quotes") << "0.0\" V\"" << 2.5 << "2.5 V";
    QTest::newRow("single quotes") << "'t='0" << 3.0 << "t=3";
    QTest::newRow("quoted specials") << "0\" #0.;\"" << 3.0 << "3 #0.;";
    QTest::newRow("plain literal") << "0.0s" << 1.0 << "1.0s";
    // The minus sign goes in front of any leading literal text, not next to the digits.
    QTest::newRow("minus before text") << "$0" << -4.0 << "-$4";

    // Sections.
    QTest::newRow("2 sections positive") << "0.0;(0.0)" << 1.5 << "1.5";
    // The second section is used for negatives and shows the magnitude without a minus; its
    // parentheses are literal text.
    QTest::newRow("2 sections negative") << "0.0;(0.0)" << -1.5 << "(1.5)";
    QTest::newRow("2 sections zero uses first") << "0.0;(0.0)" << 0.0 << "0.0";
    QTest::newRow("3 sections zero") << "0.0;(0.0);\"zero\"" << 0.0 << "zero";
    // The section is picked after rounding: -0.01 at one place is zero, so the third section is
    // used.
    QTest::newRow("3 sections rounds to zero") << "0.0;(0.0);\"zero\"" << -0.01 << "zero";
    // An empty negative section falls back to the first section with a leading minus.
    QTest::newRow("empty negative section") << "0.0;;\"zero\"" << -1.5 << "-1.5";
    QTest::newRow("empty zero section") << "0.0;-0.0;" << 0.0 << "0.0";
    QTest::newRow("semicolon in quotes") << "\"a;b\"0" << 1.0 << "a;b1";

    // Empty pattern and non-finite values.
    QTest::newRow("empty pattern") << "" << 0.1 << "0.1";
    // NaN and negative infinity ignore the pattern and print as "NAN" and "-INF".
    QTest::newRow("nan") << "0.0" << std::numeric_limits<double>::quiet_NaN() << "NAN";
    QTest::newRow("-inf") << "0.0" << -std::numeric_limits<double>::infinity() << "-INF";
}

void TstTickLabel::number()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloatPattern(pattern, value), expected);
}

// Converts a calendar date and time to a day count from 1899-12-30 with the time as a fraction,
// e.g. Days(1899, 12, 31, 6) = 1 + 21600000 / 86400000 = 1.25.
static double Days(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    // A Julian day difference gives negative counts for dates before the base. The fraction is the
    // millisecond of the day divided by 86400000.
    return double(QDate(y, m, d).toJulianDay() - QDate(1899, 12, 30).toJulianDay())
           + (((h * 60 + n) * 60 + s) * 1000 + ms) / 86400000.0;
}

void TstTickLabel::dateTime_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("epoch") << "yyyy/mm/dd hh:nn:ss" << 0.0 << "1899/12/30 00:00:00";
    QTest::newRow("day 1.25") << "yyyy/mm/dd hh:nn" << 1.25 << "1899/12/31 06:00";
    // For -1.25 the whole part steps back to 12/29, while the fraction still counts forward as
    // 06:00 rather than 18:00.
    QTest::newRow("negative keeps time") << "yyyy/mm/dd hh:nn" << -1.25 << "1899/12/29 06:00";
    QTest::newRow("short fields") << "d/m/yy h:n:s" << Days(2024, 3, 5, 7, 8, 9) << "5/3/24 7:8:9";
    // Whether "mm" means minutes or month depends on what comes before it: after an hour field it
    // is minutes, alone it is the month.
    QTest::newRow("mm after hh is minutes") << "hh:mm" << Days(2024, 3, 5, 13, 45) << "13:45";
    QTest::newRow("mm alone is month") << "mm" << Days(2024, 3, 5, 13, 45) << "03";
    QTest::newRow("milliseconds") << "ss.zzz" << Days(2024, 1, 1, 0, 0, 5, 42) << "05.042";
    QTest::newRow("month and day names") << "ddd dddd mmm mmmm" << Days(2024, 3, 5) << "Tue Tuesday Mar March";
    QTest::newRow("am/pm") << "h:nn am/pm" << Days(2024, 1, 1, 15, 30) << "3:30 pm";
    // Hour 0 is shown as 12 in twelve-hour mode.
    QTest::newRow("AM/PM midnight") << "hh AM/PM" << Days(2024, 1, 1, 0, 10) << "12 AM";
    QTest::newRow("a/p") << "h a/p" << Days(2024, 1, 1, 9) << "9 a";
    QTest::newRow("quoted") << "\"day \"d" << Days(2024, 1, 7) << "day 7";
    // "c" gives the date alone at midnight, and the date and time otherwise.
    QTest::newRow("c midnight") << "c" << Days(2024, 1, 7) << "2024/01/07";
    QTest::newRow("c with time") << "c" << Days(2024, 1, 7, 8, 0, 1) << "2024/01/07 08:00:01";
    QTest::newRow("empty is c") << "" << Days(2024, 1, 7) << "2024/01/07";
    QTest::newRow("t tt") << "t|tt" << Days(2024, 1, 7, 8, 5, 1) << "08:05|08:05:01";
    // 0.9999999999 day is about 8.64 microseconds short of midnight, so rounding to whole seconds
    // carries into the next date.
    QTest::newRow("rounds to next day") << "yyyy/mm/dd hh:nn:ss" << Days(2024, 1, 1) + 0.9999999999
                                        << "2024/01/02 00:00:00";
    // A count too large for a date, or NaN, yields an empty string.
    QTest::newRow("out of range") << "yyyy" << 1e9 << "";
    QTest::newRow("nan") << "yyyy" << std::numeric_limits<double>::quiet_NaN() << "";
}

void TstTickLabel::dateTime()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatDateTimePattern(pattern, value), expected);
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TstTickLabel)
#include "tst_ticklabel.moc"
