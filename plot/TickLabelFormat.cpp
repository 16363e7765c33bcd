/*
 * Turns axis tick values into text from user patterns: number patterns with up to three ';'
 * sections (positive, negative, zero) and date/time patterns applied to a day count from
 * 1899-12-30. A number pattern is split by SplitSections, tokenised by ParseSection and written by
 * FormatSection, which gets rounded decimal digits from ToDecimal and RoundDigits and lays them
 * out along the tokens. A date/time value is split into whole days and rounded milliseconds and
 * written run by run, where the length of a letter run picks the form. An empty pattern falls back
 * to FormatNumberQ or the "c" form.
 */
#include "TickLabelFormat.h"

#include "NumberText.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// ---- number patterns -------------------------------------------------------

// Decimal digits of a non-negative value: digits[0..] with the point after
// pointPos of them (pointPos may lie outside the digit string).
struct Decimal
{
    std::string digits;
    int pointPos = 0;
};

// 15 significant digits, as the viewer's other number texts.
Decimal ToDecimal(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    Decimal d;
    const char *p = buf;
    // Collects the digits before the 'e', skipping the point: 1234.5 prints as
    // "1.23450000000000e+03", giving digits "123450000000000", exponent 3 and pointPos 4.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits += *p;
    const int exp = (*p == 'e') ? std::atoi(p + 1) : 0;
    d.pointPos = (v == 0) ? 1 : exp + 1;
    return d;
}

// Keeps the first keep digits, rounding half away from zero.
void RoundDigits(Decimal &d, int keep)
{
    // The rounding position lies before the first digit, so the value rounds to nothing; an empty
    // string reads as zeros through DigitAt.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (keep >= int(d.digits.size()))
        return;
    // Only the first dropped digit decides, which is exact because the digits are already decimal.
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (!up)
        return;
    int i = keep - 1;
    for (; i >= 0; --i) {
        if (d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
        } else {
            ++d.digits[size_t(i)];
            break;
        }
    }
    // The carry ran out of digits: 9.96 kept to two digits turns "99" into "00", then becomes
    // "100" with pointPos 2, which reads as 10.0.
    if (i < 0) {
        d.digits.insert(d.digits.begin(), '1');
        ++d.pointPos;
    }
}

// Positions outside the digit string read as '0', which supplies leading zeros before the point
// and trailing zeros after it.
char DigitAt(const Decimal &d, int index)
{
    return (index >= 0 && index < int(d.digits.size())) ? d.digits[size_t(index)] : '0';
}

enum class TokKind { Literal, IntDigit, Point, FracDigit, Exponent };

struct Token
{
    TokKind kind;
    QString text;      // Literal; for Exponent the letter
    int index = 0;     // digit index (IntDigit, FracDigit)
    bool plus = false; // Exponent: "+" writes the sign of positive exponents
    int expDigits = 0; // Exponent: least number of exponent digits
};

struct Section
{
    std::vector<Token> tokens;
    // The counts are placeholders; minInt and minFrac are how many of them must be written.
    int intCount = 0, minInt = 0, fracCount = 0, minFrac = 0;
    bool thousands = false;
    bool scientific = false;
};

// Quoted text is literal up to the matching quote or the end. After an exponent, '0', '#' and '.'
// become literals, only the first point counts, and a ',' anywhere turns on grouping.
Section ParseSection(const QString &s)
{
    Section sec;
    bool afterPoint = false;
    int firstZeroInt = -1, lastZeroFrac = -1;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            const int end = s.indexOf(c, i + 1);
            const int stop = end < 0 ? int(s.size()) : end;
            sec.tokens.push_back({TokKind::Literal, s.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if ((c == u'0' || c == u'#') && !sec.scientific) {
            if (afterPoint) {
                if (c == u'0')
                    lastZeroFrac = sec.fracCount;
                sec.tokens.push_back({TokKind::FracDigit, {}, sec.fracCount++});
            } else {
                if (c == u'0' && firstZeroInt < 0)
                    firstZeroInt = sec.intCount;
                sec.tokens.push_back({TokKind::IntDigit, {}, sec.intCount++});
            }
        } else if (c == u'.' && !sec.scientific) {
            if (!afterPoint) {
                afterPoint = true;
                sec.tokens.push_back({TokKind::Point, {}});
            }
        } else if (c == u',') {
            sec.thousands = true;
        } else if ((c == u'E' || c == u'e') && !sec.scientific && i + 1 < s.size()
                   && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            Token t{TokKind::Exponent, QString(c)};
            t.plus = s[i + 1] == u'+';
            i += 2;
            // Up to four zeros after "E+" or "E-" set the least exponent width; i is then stepped
            // back onto the last consumed character for the loop's ++i.
            while (i < s.size() && s[i] == u'0' && t.expDigits < 4) {
                ++t.expDigits;
                ++i;
            }
            --i;
            sec.scientific = true;
            sec.tokens.push_back(t);
        } else {
            sec.tokens.push_back({TokKind::Literal, QString(c)});
        }
    }
    // Every integer placeholder from the first '0' on is required ("#0#" gives minInt 2), and
    // every fraction placeholder up to the last '0' (".0#0#" gives minFrac 3).
    sec.minInt = firstZeroInt < 0 ? 0 : sec.intCount - firstZeroInt;
    sec.minFrac = lastZeroFrac + 1;
    return sec;
}

// Puts a comma before each group of three from the right: "1234567" becomes "1,234,567".
QString Group(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

struct Formatted
{
    QString text;
    bool zero = true; // the written digits are all zero
};

// Formats a non-negative value with one section; no sign is written.
Formatted FormatSection(const Section &sec, double v)
{
    Decimal d = ToDecimal(v);
    QString intPart, fracPart;
    int exponent = 0;
    // Scientific: rounds to nInt + fracCount significant digits and moves the point to sit after
    // nInt of them. With "0.00E+00", 1234.5 rounds to "123" with pointPos 4, so the exponent is 3
    // and the text "1.23E+03"; a carry raises pointPos, so 9.996 gives "1.00E+01".
    if (sec.scientific) {
        const int nInt = std::max(1, sec.intCount);
        if (v != 0) {
            RoundDigits(d, nInt + sec.fracCount);
            exponent = d.pointPos - nInt;
        } else {
            d.digits.assign(size_t(nInt + sec.fracCount), '0');
        }
        for (int i = 0; i < nInt; ++i)
            intPart += QChar::fromLatin1(DigitAt(d, i));
        for (int i = 0; i < sec.fracCount; ++i)
            fracPart += QChar::fromLatin1(DigitAt(d, nInt + i));
    } else {
        // Fixed: rounds at fracCount places past the point; a value below 1 has pointPos <= 0 and
        // so no integer digits.
        RoundDigits(d, d.pointPos + sec.fracCount);
        for (int i = 0; i < d.pointPos; ++i)
            intPart += QChar::fromLatin1(DigitAt(d, i));
        for (int i = 0; i < sec.fracCount; ++i)
            fracPart += QChar::fromLatin1(DigitAt(d, d.pointPos + i));
    }
    // Leading zeros go, so 0.5 with "#.##" gives ".5"; minInt puts them back, so "0.##" gives
    // "0.5".
    int lead = 0;
    while (lead < intPart.size() && intPart[lead] == u'0')
        ++lead;
    intPart.remove(0, lead);
    Formatted out;
    // Taken from the rounded digits before padding: -0.001 with "0.00" counts as zero, so it gets
    // no minus sign and may use the zero section.
    out.zero = intPart.isEmpty() && fracPart.count(u'0') == fracPart.size();
    while (intPart.size() < sec.minInt)
        intPart.prepend(u'0');
    // Optional '#' places drop their trailing zeros, down to minFrac digits.
    while (fracPart.size() > sec.minFrac && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    if (sec.thousands)
        intPart = Group(intPart);

    // Where the integer digits go when the pattern has no integer placeholder.
    int anchor = -1;
    // All integer digits are written at once, at the first integer placeholder, else before the
    // point, else before the first fraction digit; with none of these they are not written. More
    // digits than placeholders still appear in full.
    for (int pass = 0; pass < 3 && anchor < 0; ++pass) {
        const TokKind want = pass == 0 ? TokKind::IntDigit : pass == 1 ? TokKind::Point : TokKind::FracDigit;
        for (size_t i = 0; i < sec.tokens.size(); ++i)
            if (sec.tokens[i].kind == want) {
                anchor = int(i);
                break;
            }
    }
    for (size_t i = 0; i < sec.tokens.size(); ++i) {
        const Token &t = sec.tokens[i];
        if (int(i) == anchor)
            out.text += intPart;
        switch (t.kind) {
        case TokKind::Literal:
            out.text += t.text;
            break;
        case TokKind::IntDigit:
            break;
        case TokKind::Point:
            // The point shows only when fraction digits remain: 2 with "0.##" gives "2".
            if (!fracPart.isEmpty())
                out.text += u'.';
            break;
        case TokKind::FracDigit:
            // Fraction places beyond the trimmed digits stay empty.
            if (t.index < fracPart.size())
                out.text += fracPart[t.index];
            break;
        case TokKind::Exponent: {
            out.text += t.text;
            if (exponent < 0)
                out.text += u'-';
            else if (t.plus)
                out.text += u'+';
            out.text += QString::number(std::abs(exponent)).rightJustified(std::max(1, t.expDigits), u'0');
            break;
        }
        }
    }
    return out;
}

// A ';' inside quotes does not split; the quotes stay in the section so ParseSection still reads
// them as literals.
QStringList SplitSections(const QString &pattern)
{
    QStringList parts;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            parts << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    parts << cur;
    return parts;
}

// ---- date and time patterns -----------------------------------------------

constexpr qint64 MsPerDay = 86400000;

QString Two(int v) { return QString::number(v).rightJustified(2, u'0'); }

bool MatchNoCase(const QString &s, int at, QLatin1String word)
{
    return s.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

QString FormatFloatPattern(const QString &pattern, double value)
{
    if (pattern.isEmpty())
        return FormatNumberQ(value);
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    const QStringList parts = SplitSections(pattern);
    const bool negative = value < 0;
    const bool hasNeg = parts.size() > 1 && !parts[1].isEmpty();
    const bool hasZero = parts.size() > 2 && !parts[2].isEmpty();
    const Section sec = ParseSection(negative && hasNeg ? parts[1] : parts[0]);
    const double mag = std::fabs(value);
    // Fixed notation of 19 or more integer digits is unreadable; use the general form.
    if (!sec.scientific && mag >= 1e18)
        return FormatNumberQ(value);

    Formatted f = FormatSection(sec, mag);
    if (f.zero && hasZero)
        return FormatSection(ParseSection(parts[2]), 0).text;
    if (negative && !hasNeg && !f.zero)
        f.text.prepend(u'-');
    return f.text;
}

// The integer part counts days from 1899-12-30 and the fraction is the time of day, so 1.5 is
// 1899-12-31 at 12:00:00. Values outside years 1 to 9999 give an empty string, and so does NaN,
// which fails both comparisons.
QString FormatDateTimePattern(const QString &pattern, double value)
{
    static const QDate base(1899, 12, 30);
    static const double minDay = double(QDate(1, 1, 1).toJulianDay() - base.toJulianDay());
    static const double endDay = double(QDate(9999, 12, 31).toJulianDay() - base.toJulianDay()) + 1;
    if (!(value >= minDay && value < endDay))
        return {};

    // The time is taken from the absolute fraction, so -1.25 is 1899-12-29 at 06:00, not counted
    // back from midnight.
    double whole = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - whole) * MsPerDay);
    // Rounding to milliseconds can reach a full day, as with 0.9999999999; it then becomes 00:00
    // one day further from zero.
    if (ms >= MsPerDay) {
        ms -= MsPerDay;
        whole += value < 0 ? -1 : 1;
    }
    const QDate date = base.addDays(qint64(whole));
    if (!date.isValid())
        return {};
    const int hour = int(ms / 3600000), minute = int(ms / 60000 % 60), second = int(ms / 1000 % 60),
              milli = int(ms % 1000);
    const QLocale c = QLocale::c();

    const QString pat = pattern.isEmpty() ? QStringLiteral("c") : pattern;
    // Any "am/pm" or "a/p" in the pattern switches h, t and c to the 12-hour clock, where hour 0
    // shows as 12 and 13 as 1.
    const bool twelve = pat.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
                        || pat.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    const int shownHour = twelve ? hour12 : hour;

    const auto shortDate = [&] {
        return QString::number(date.year()).rightJustified(4, u'0') + u'/' + Two(date.month()) + u'/' + Two(date.day());
    };
    const auto longTime = [&] { return Two(shownHour) + u':' + Two(minute) + u':' + Two(second); };

    QString out;
    bool lastWasHour = false;
    // Each token is a run of one letter, ignoring case, and its length picks the form: "d" gives
    // 5, "dd" 05, "ddd" and "dddd" the short and long day names, five or more the short date.
    for (int i = 0; i < pat.size();) {
        const QChar c0 = pat[i];
        const QChar lc = c0.toLower();
        int run = 1;
        while (i + run < pat.size() && pat[i + run].toLower() == lc)
            ++run;
        bool hourToken = false;
        if (c0 == u'"' || c0 == u'\'') {
            const int end = pat.indexOf(c0, i + 1);
            const int stop = end < 0 ? int(pat.size()) : end;
            out += pat.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        } else if (MatchNoCase(pat, i, QLatin1String("am/pm"))) {
            // The words come from the pattern itself, so their case follows it: "AM/PM" writes
            // "AM" or "PM", and "am/pm" writes "am" or "pm".
            const QString word = hour < 12 ? pat.mid(i, 2) : pat.mid(i + 3, 2);
            out += word;
            i += 5;
            continue;
        } else if (MatchNoCase(pat, i, QLatin1String("a/p"))) {
            out += hour < 12 ? pat[i] : pat[i + 2];
            i += 3;
            continue;
        } else if (lc == u'c' && run == 1) {
            out += shortDate();
            if (ms != 0)
                out += u' ' + longTime();
        } else if (lc == u'd') {
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += Two(date.day());
            else if (run == 3)
                out += c.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (run == 4)
                out += c.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else
                out += shortDate();
        } else if (lc == u'm') {
            // "m" or "mm" right after an hour token, with only literals between, means minutes:
            // "hh:mm" writes minutes, "dd/mm" the month.
            if (lastWasHour && run <= 2)
                out += run == 1 ? QString::number(minute) : Two(minute);
            else if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += Two(date.month());
            else if (run == 3)
                out += c.monthName(date.month(), QLocale::ShortFormat);
            else
                out += c.monthName(date.month(), QLocale::LongFormat);
        } else if (lc == u'y') {
            // One or two y's give a two-digit year, three or more a four-digit one.
            out += run <= 2 ? Two(date.year() % 100) : QString::number(date.year()).rightJustified(4, u'0');
        } else if (lc == u'h') {
            out += run == 1 ? QString::number(shownHour) : Two(shownHour);
            hourToken = true;
        } else if (lc == u'n') {
            out += run == 1 ? QString::number(minute) : Two(minute);
        } else if (lc == u's') {
            out += run == 1 ? QString::number(second) : Two(second);
        } else if (lc == u'z') {
            // "z" writes milliseconds unpadded, a longer run writes them as three digits.
            out += run == 1 ? QString::number(milli) : QString::number(milli).rightJustified(3, u'0');
        } else if (lc == u't' && run <= 2) {
            // "t" gives hours and minutes, "tt" adds seconds; longer runs are copied as literals.
            out += run == 1 ? Two(shownHour) + u':' + Two(minute) : longTime();
        } else {
            out += pat.mid(i, run);
            i += run;
            continue; // separators and literals keep the hour context for a following "mm"
        }
        // Any token other than an hour, including dates and seconds, ends the hour context for a
        // following "m".
        lastWasHour = hourToken;
        i += run;
    }
    return out;
}
