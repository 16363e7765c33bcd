/*
 * Checks that NumberDigest, fed a text in pieces through Add, gives back from Text a short text
 * that ParseNumber and ParseInteger read exactly as they read the whole text. The table rows first
 * pin what both parsers make of each whole text. The rows run from malformed and blank-edged texts
 * through million-digit runs and huge exponents to values that sit on, or just past, a rounding
 * midpoint. Mismatch then holds the digest to that same reading for several piece sizes. A seeded
 * generator adds 600 random texts of the number's shape, and BinaryText and WithDigitAt build the
 * exact midpoint texts.
 */
#include "NumberDigest.h"
#include "NumberText.h"

#include <QtTest>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t kMillion = 1'000'000;

std::string Zeros(size_t n) { return std::string(n, '0'); }

// The exact decimal text of k * 2^n: an integer for n >= 0, with a fraction below.
std::string BinaryText(unsigned __int128 k, int n)
{
    std::vector<int> digits; // least significant first
    for (; k != 0; k /= 10)
        digits.push_back(int(k % 10));
    const int factor = n >= 0 ? 2 : 5; // k / 2^m = k * 5^m / 10^m
    // Each pass multiplies the digit vector by the factor and carries into new high digits. For k
    // = 3 and n = -2 this gives 75, and placing the point two digits from the right gives 0.75,
    // which is 3 / 4.
    for (int i = 0; i < std::abs(n); ++i) {
        int carry = 0;
        for (int &d : digits) {
            const int v = d * factor + carry;
            d = v % 10;
            carry = v / 10;
        }
        for (; carry != 0; carry /= 10)
            digits.push_back(carry % 10);
    }
    std::string s;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d)
        s += char('0' + *d);
    if (n >= 0)
        return s;
    const size_t point = size_t(-n);
    // Too few digits for the point get leading zeros, so k = 1 and n = -4 gives 625 and then
    // "0.0625".
    if (s.size() <= point)
        return "0." + Zeros(point - s.size()) + s;
    return s.insert(s.size() - point, ".");
}

// The text with zeros and a 1 after it, the 1 being its position-th significant digit.
std::string WithDigitAt(std::string text, size_t position)
{
    // A point is added to a text without one, so the zeros and the 1 go into the fraction and
    // leave the value's integer part as it is.
    if (text.find('.') == std::string::npos)
        text += '.';
    const size_t first = text.find_first_of("123456789");
    // Counts the characters from the first nonzero digit on, less the point when it lies among
    // them: 2 for "0.75" and 2 for "12.". Position must exceed this count, since the subtraction
    // is unsigned. For "0.75" at position 5 the result is "0.75001".
    const size_t significant = text.size() - first - (text.find('.') > first ? 1 : 0);
    return text + Zeros(position - 1 - significant) + '1';
}

// Comparing bit patterns tells -0.0 from 0.0, which == would not, while two refusals still compare
// equal.
std::optional<std::uint64_t> Bits(std::optional<double> v)
{
    if (!v)
        return std::nullopt;
    return std::bit_cast<std::uint64_t>(*v);
}

// Wraps the bytes without copying and takes the length from the array, so an embedded zero byte
// does not end the view. The view is valid only while b lives.
std::string_view View(const QByteArray &b) { return std::string_view(b.constData(), size_t(b.size())); }

QString Shown(std::string_view t)
{
    // Texts run to a million characters, so messages show only the first 60 and the length.
    const QString head = QString::fromLatin1(t.substr(0, 60));
    return t.size() > 60 ? QStringLiteral("'%1...' (%2 bytes)").arg(head).arg(t.size()) : "'" + head + "'";
}

QString Shown(std::optional<double> v) { return v ? QString::number(*v, 'g', 17) : QStringLiteral("none"); }
QString Shown(std::optional<long long> v) { return v ? QString::number(*v) : QStringLiteral("none"); }

// What differs between the readings of the whole text and of its digest, fed
// in pieces of each size; empty when nothing does.
QString Mismatch(std::string_view whole)
{
    const auto number = ParseNumber(whole);
    const auto integer = ParseInteger(whole);
    // Pieces of 1 and 7 split every run and boundary, and the whole size feeds the text in one go.
    // An empty text adds nothing for any size, because the inner loop never starts.
    for (size_t piece : {size_t(1), size_t(7), whole.size()}) {
        NumberDigest digest;
        for (size_t at = 0; at < whole.size(); at += piece)
            digest.Add(whole.substr(at, piece));
        const std::string text = digest.Text();
        const QString where =
            QStringLiteral("%1 in pieces of %2 -> %3: ").arg(Shown(whole)).arg(piece).arg(Shown(text));
        // The digest must stay short whatever the input, so 2000 or more characters fails before
        // any reading is compared.
        if (text.size() >= 2000)
            return where + "too long";
        if (Bits(ParseNumber(text)) != Bits(number))
            return where + QStringLiteral("number %1, whole %2").arg(Shown(ParseNumber(text)), Shown(number));
        if (ParseInteger(text) != integer)
            return where + QStringLiteral("integer %1, whole %2").arg(Shown(ParseInteger(text)), Shown(integer));
    }
    return {};
}

void AddRow(const char *name, const std::string &text, std::optional<double> number,
            std::optional<long long> integer = std::nullopt)
{
    // An absent number is stored as 0.0 with its flag false. The integer defaults to absent, so
    // rows giving only a number expect ParseInteger to refuse, as with "1." or "2.5E-1".
    QTest::newRow(name) << QByteArray::fromStdString(text) << number.has_value() << number.value_or(0.0)
                        << integer.has_value() << qlonglong(integer.value_or(0));
}

// Texts of digits, points, signs, exponents and blanks, mostly of the number's
// shape, with long runs of zeros that push digits past the kept ones, and now
// and then a slip that may break the shape.
std::string RandomText(std::mt19937_64 &random)
{
    // pick(n) gives a value from 0 to n - 1, so pick(2) == 0 is a coin toss and pick(3) == 0 a
    // one-in-three chance.
    const auto pick = [&](size_t n) { return size_t(random() % n); };
    std::string t;
    const auto digits = [&](size_t most) {
        for (size_t n = pick(most + 1); n > 0; --n)
            t += char('0' + pick(10));
    };
    // Half the time this adds zeros: either at most 4 of them, or at most 1999.
    const auto zeros = [&] {
        if (pick(2) == 0)
            t += Zeros(pick(2) == 0 ? pick(5) : pick(2000));
    };
    if (pick(4) == 0)
        t += pick(2) == 0 ? " " : "\t ";
    if (pick(3) == 0)
        t += "+-"[pick(2)];
    zeros();
    digits(20);
    zeros();
    digits(3);
    if (pick(2) == 0) {
        t += '.';
        zeros();
        digits(20);
        zeros();
        digits(3);
    }
    if (pick(2) == 0) {
        t += "eE"[pick(2)];
        if (pick(2) == 0)
            t += "+-"[pick(2)];
        zeros();
        digits(4);
    }
    if (pick(4) == 0)
        t += " \t";
    // One time in three, a character from the alphabet, which includes the out-of-shape 'x', is
    // inserted at a random spot or replaces or deletes the character there. Subtracting one from
    // sizeof leaves out the terminating zero.
    if (pick(3) == 0) {
        static constexpr char kAlphabet[] = "0123456789.+-eE \tx";
        const size_t at = pick(t.size() + 1);
        const char c = kAlphabet[pick(sizeof kAlphabet - 1)];
        switch (pick(3)) {
        case 0: t.insert(at, 1, c); break;
        case 1: if (at < t.size()) t[at] = c; break;
        default: if (at < t.size()) t.erase(at, 1); break;
        }
    }
    return t;
}

} // namespace

class TestNumberDigest : public QObject {
    Q_OBJECT
private slots:
    void readsAsTheWhole_data();
    void readsAsTheWhole();
    void randomTexts();
};

void TestNumberDigest::readsAsTheWhole_data()
{
    // Each row holds the text, whether ParseNumber accepts it and the double it gives, and the
    // same pair for ParseInteger.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("isInteger");
    QTest::addColumn<qlonglong>("integer");
    constexpr double largest = std::numeric_limits<double>::max();
    constexpr double tiniest = std::numeric_limits<double>::denorm_min();
    constexpr long long widest = std::numeric_limits<long long>::max();
    // 1 + 2^-52, the double right above 1.
    const double nextToOne = std::nextafter(1.0, 2.0);

    AddRow("empty", "", {});
    AddRow("blanks only", " \t ", {});
    AddRow("point", ".", {});
    AddRow("trailing point", "1.", 1.0);
    AddRow("leading point", ".5", 0.5);
    AddRow("bare exponent", "1e", {});
    AddRow("exponent sign only", "1e+", {});
    AddRow("exponent without mantissa", ".e5", {});
    AddRow("sign only", " - ", {});
    AddRow("two signs", "--1", {});
    AddRow("sign then blank", "- 1", {});
    AddRow("blank inside", "1 2", {});
    AddRow("blank inside the exponent", "1e 2", {});
    AddRow("second point", "1.2.3", {});
    AddRow("second exponent", "1e5e5", {});
    AddRow("sign in the middle", "1-2", {});
    AddRow("hex", "0x10", {});
    AddRow("inf", "inf", {});
    AddRow("nan", "nan", {});
    AddRow("newline is no blank", "1\n", {});
    // Every row with an integer reading has neither point nor exponent, and these rows reach
    // exactly the range of long long. One past either end still reads as a double, but not as an
    // integer.
    AddRow("blanks and sign around", "\t -7 \t", -7.0, -7);
    AddRow("plus sign", "+5", 5.0, 5);
    AddRow("capital exponent", "2.5E-1", 0.25);
    AddRow("zero", "0", 0.0, 0);
    AddRow("negative zero", "-0", -0.0, 0);
    AddRow("negative zero with fraction", "-0.000", -0.0);
    AddRow("negative zero with exponent", "-0e5", -0.0);
    // A zero mantissa stays zero under any exponent, even one of 25 digits.
    AddRow("zero with a far exponent", "0e99999999999999999999999", 0.0);
    AddRow("widest integer", "9223372036854775807", 9223372036854775807.0, widest);
    AddRow("past the widest integer", "9223372036854775808", 9223372036854775808.0);
    AddRow("narrowest integer", "-9223372036854775808", -9223372036854775808.0, -widest - 1);
    AddRow("past the narrowest integer", "-9223372036854775809", -9223372036854775808.0);

    // Leading zeros only move the point, however many.
    AddRow("million leading zeros", Zeros(kMillion) + "42", 42.0, 42);
    AddRow("million leading zeros, fraction", "-" + Zeros(kMillion) + "12.5", -12.5);
    AddRow("million zeros, negative", "-" + Zeros(kMillion), -0.0, 0);
    AddRow("million zeros, blanks around", " \t" + Zeros(kMillion) + "7 \t", 7.0, 7);
    AddRow("million zeros after the point", "0." + Zeros(kMillion) + "15", 0.0);
    // The 15 sits 1000002 places after the point, so e+1000005 brings it back to 15 * 10^3 =
    // 15000.
    AddRow("million zeros after the point, brought back", "0." + Zeros(kMillion) + "15e+1000005", 15000.0);
    AddRow("million integer zeros, taken back", "1" + Zeros(kMillion) + "e-1000000", 1.0);
    // The 100003 integer digits scale down to 0.123, and the nines add less than 10^-100003, far
    // too little to reach the double.
    AddRow("dropped integer digits and a long fraction",
           "123" + Zeros(100'000) + "." + std::string(100'000, '9') + "e-100003", 0.123);
    // 10^100000 and more overflows a double, so neither reading exists.
    AddRow("100000-digit integer", std::string(100'000, '9'), {});
    AddRow("100000-digit integer, negative", "-1" + Zeros(99'999), {});

    // The exponent's digits: zero-padded, or too many to hold.
    AddRow("padded exponent", "1.5e" + Zeros(100'000) + "3", 1500.0);
    AddRow("padded negative exponent", "1.5e-" + Zeros(100'000) + "3", 0.0015);
    AddRow("padded exponent, overflow", "2e+" + Zeros(100'000) + "400", {});
    AddRow("padded exponent, underflow", "-2e-" + Zeros(100'000) + "400", -0.0);
    AddRow("100000-digit exponent", "1e" + std::string(100'000, '9'), {});
    AddRow("100000-digit negative exponent", "-1e-" + std::string(100'000, '9'), -0.0);
    AddRow("100000-digit exponent of zero", "0.0e" + std::string(100'000, '9'), 0.0);
    // A million digits lift the value by only 10^1000000, against an exponent of about -10^30, so
    // it still underflows to zero.
    AddRow("million digits against a far exponent", "1" + Zeros(kMillion) + "e-" + std::string(30, '9'), 0.0);

    // Anything out of shape far out spoils the whole.
    AddRow("letter after a million digits", "1" + Zeros(kMillion) + "x", {});
    AddRow("second point a million digits on", "1." + Zeros(kMillion) + ".", {});
    AddRow("blank inside a long integer", "1" + Zeros(100'000) + " 1", {});
    AddRow("sign inside a long integer", "1" + Zeros(100'000) + "-5", {});
    AddRow("exponent without digits after a long one", "1" + Zeros(100'000) + "e", {});

    // Midpoints between two doubles round to the even one, and anything past
    // them, however far out, rounds away.
    const std::string half = BinaryText((std::uint64_t(1) << 53) + 1, -53); // 1 + 2^-53
    AddRow("midpoint above 1", half, 1.0);
    // A 1 anywhere past the midpoint's digits puts the text above the midpoint, so it rounds up,
    // whether the 1 is the 800th, 801st or millionth significant digit.
    AddRow("midpoint above 1, 800th digit", WithDigitAt(half, 800), nextToOne);
    AddRow("midpoint above 1, 801st digit", WithDigitAt(half, 801), nextToOne);
    AddRow("midpoint above 1, millionth digit", WithDigitAt(half, kMillion), nextToOne);
    AddRow("midpoint above -1, 801st digit", "-" + WithDigitAt(half, 801), -nextToOne);
    // Doubles near 2^1000 lie 2^948 apart, so adding 2^947 makes a tie, which rounds to the even
    // 2^1000.
    const std::string large = BinaryText((std::uint64_t(1) << 53) + 1, 947); // 2^1000 + 2^947
    AddRow("midpoint above 2^1000", large, std::ldexp(1.0, 1000));
    AddRow("midpoint above 2^1000, 801st digit", WithDigitAt(large, 801),
           std::nextafter(std::ldexp(1.0, 1000), largest));
    // 2^-1075 is half of denorm_min. The tie goes to zero, the even side, and any tail past it
    // goes to denorm_min.
    const std::string underflow = BinaryText(1, -1075); // half the smallest subnormal
    AddRow("midpoint above zero", underflow, 0.0);
    AddRow("midpoint above zero, negative", "-" + underflow, -0.0);
    AddRow("midpoint above zero, 801st digit", WithDigitAt(underflow, 801), tiniest);
    AddRow("midpoint above zero, 100000th digit", "-" + WithDigitAt(underflow, 100'000), -tiniest);
    // 5 * 2^-1075 is 2.5 times denorm_min, a tie between 2 and 3 of them that goes to the even 2.
    const std::string subnormal = BinaryText(5, -1075);
    AddRow("midpoint between subnormals", subnormal, 2 * tiniest);
    AddRow("midpoint between subnormals, 801st digit", WithDigitAt(subnormal, 801), 3 * tiniest);
    // Among the longest midpoints: 768 significant digits.
    const std::string longest = BinaryText((std::uint64_t(1) << 54) - 3, -1075);
    const double below = std::ldexp(double((std::uint64_t(1) << 53) - 2), -1074);
    AddRow("longest midpoint", longest, below);
    AddRow("longest midpoint, 800th digit", WithDigitAt(longest, 800), std::nextafter(below, 1.0));
    AddRow("longest midpoint, 801st digit", WithDigitAt(longest, 801), std::nextafter(below, 1.0));
    // Dropping "0." and scaling by 10 to the minus the number of fraction digits, zeros included,
    // gives the same value in exponent form.
    AddRow("longest midpoint, its digits scaled", longest.substr(2) + "e-" + std::to_string(longest.size() - 2),
           below);

    // Past the largest double the 15-digit text still reads as it, and is told
    // apart from more by its long double reading, whose rounding hides anything
    // less than half its last bit.
    const std::string fifteen = "1.79769313486232";
    // The largest double is about 1.7976931348623157e308, so this text lies above it, yet it reads
    // as the largest.
    AddRow("largest, 15 digits", fifteen + "e+308", largest);
    AddRow("largest, 15 digits and a million zeros", fifteen + Zeros(kMillion) + "e+308", largest);
    AddRow("largest, 15 digits and a million zeros, negative", "-" + fifteen + Zeros(kMillion) + "e+308", -largest);
    // A 1 as the 18th digit already reads as overflow, while the same 1 a million digits on reads
    // as the largest.
    AddRow("past the 15-digit text, 18th digit", fifteen + "001e+308", {});
    AddRow("past the 15-digit text, far out", fifteen + Zeros(kMillion) + "1e+308", largest);
    // 15 digits and 294 zeros make the same 309-digit value as the 15-digit text with e+308.
    AddRow("past the 15-digit text as an integer", "179769313486232" + Zeros(294), largest);
    AddRow("next 15-digit text", "1.79769313486233e308", {});
    // 2^1024 - 2^970 lies halfway between the largest double, 2^1024 - 2^971, and 2^1024. It is
    // still below the 15-digit text, so it reads as the largest, with or without a tail.
    const std::string overflow = BinaryText((std::uint64_t(1) << 54) - 1, 970); // 2^1024 - 2^970
    AddRow("midpoint above the largest", overflow, largest);
    AddRow("midpoint above the largest, 801st digit", WithDigitAt(overflow, 801), largest);
    // The long double reading of the 15-digit text ends in an even bit: the
    // midpoint above it reads as it, anything past the midpoint as more.
    {
        const char *text = "1.79769313486232e308";
        long double wide = 0;
        std::from_chars(text, text + std::strlen(text), wide);
        int power = 0;
        // frexp leaves a fraction in [0.5, 1), and scaling that by 2^64 gives the 64-bit mantissa
        // as an integer, so wide equals bits * 2^(power - 64).
        const auto bits = std::uint64_t(std::ldexp(std::frexp(wide, &power), 64));
        QVERIFY(bits % 2 == 0);
        // The midpoint above wide is (bits + 1/2) * 2^(power - 64), written here as the odd
        // integer 2 * bits + 1 times 2^(power - 65).
        const std::string wideHalf = BinaryText((unsigned __int128)bits * 2 + 1, power - 65);
        AddRow("long double midpoint above the 15-digit text", wideHalf, largest);
        AddRow("long double midpoint above the 15-digit text, 801st digit", WithDigitAt(wideHalf, 801), {});
        AddRow("long double midpoint above the 15-digit text, far out", WithDigitAt(wideHalf, kMillion), {});
    }
}

void TestNumberDigest::readsAsTheWhole()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, isNumber);
    QFETCH(double, number);
    QFETCH(bool, isInteger);
    QFETCH(qlonglong, integer);
    // The row is what its name says of the whole text.
    const auto whole = ParseNumber(View(text));
    QCOMPARE(whole.has_value(), isNumber);
    if (whole)
        QCOMPARE(std::bit_cast<std::uint64_t>(*whole), std::bit_cast<std::uint64_t>(number));
    const auto wholeInteger = ParseInteger(View(text));
    QCOMPARE(wholeInteger.has_value(), isInteger);
    if (wholeInteger)
        QCOMPARE(*wholeInteger, integer);

    // Then the digest of the same text must give the same readings for every piece size.
    const QString mismatch = Mismatch(View(text));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestNumberDigest::randomTexts()
{
    // A fixed seed makes every run see the same 600 texts, so a failure can be replayed.
    std::mt19937_64 random(20240917);
    int numbers = 0;
    int refused = 0;
    for (int i = 0; i < 600; ++i) {
        const std::string text = RandomText(random);
        const QString mismatch = Mismatch(text);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        (ParseNumber(text) ? numbers : refused) += 1;
    }
    // Both readings are met often, or the comparison says little.
    QVERIFY(numbers > 100 && refused > 100);
}

// The digest and the parsers need no application object, and this macro creates none.
QTEST_APPLESS_MAIN(TestNumberDigest)
#include "tst_numberdigest.moc"
