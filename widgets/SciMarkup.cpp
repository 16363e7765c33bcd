/*
 * Parses scientific-text markup into tokens and derives from them a text to read aloud and the
 * integer arithmetic of line offsets and height. Parse walks the text one character at a time,
 * keeping a surrogate pair whole, maps '_', '^', '@', '$' and the '%' commands to token kinds, and
 * makes every other character a Text token. PlainReading replays the tokens, tracking the current
 * height and the Greek mode, and sends Greek keys through SymbolToUnicode. ComputeOffsets and
 * TextHeight keep fractions as numerator and denominator and round once through RoundHalfEven, so
 * exact halves go to the even neighbour.
 */
#include "SciMarkup.h"

namespace scimarkup {

namespace {

// Length in QChars of the character at i: a valid surrogate pair is one character.
qsizetype CharLength(QStringView text, qsizetype i)
{
    // A lone surrogate counts as one character and becomes a Text token of its own.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return 2;
    return 1;
}

bool PercentCommand(QChar c, TokenKind &kind)
{
    switch (c.unicode()) {
    case 'B': kind = TokenKind::Bold; return true;
    case 'I': kind = TokenKind::Italic; return true;
    case 'O': kind = TokenKind::BoldItalic; return true;
    case 'N': kind = TokenKind::Plain; return true;
    case 'G': kind = TokenKind::Greek; return true;
    case 'F': kind = TokenKind::BaseFace; return true;
    default: return false;
    }
}

} // namespace

std::vector<Token> Parse(QStringView text)
{
    std::vector<Token> tokens;
    // Each token uses up at least one QChar, so there are never more tokens than the text's size.
    tokens.reserve(size_t(text.size()));
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype len = CharLength(text, i);
        const QChar c = text[i];
        TokenKind kind = TokenKind::Text;
        if (len == 1) {
            switch (c.unicode()) {
            case '_': kind = TokenKind::Sub; break;
            case '^': kind = TokenKind::Super; break;
            case '@': kind = TokenKind::Normal; break;
            case '$': kind = TokenKind::StepBack; break;
            case '%': {
                i += 1;
                // A '%' at the very end has no follower and is dropped.
                if (i >= text.size())
                    return tokens;
                const qsizetype followLen = CharLength(text, i);
                // A follower that is a surrogate pair or an unknown letter pushes nothing, so "%X"
                // drops both characters.
                if (followLen == 1 && PercentCommand(text[i], kind))
                    tokens.push_back({kind, {}});
                i += followLen; // an unknown follower goes with the %
                continue;
            }
            default: break;
            }
        }
        if (kind == TokenKind::Text)
            tokens.push_back({kind, text.mid(i, len).toString()});
        else
            tokens.push_back({kind, {}});
        i += len;
    }
    return tokens;
}

QString PlainReading(QStringView text)
{
    enum class Level { Normal, Sub, Super };
    QString out;
    Level level = Level::Normal;
    Level written = Level::Normal; // height of the last text put out
    bool greek = false;
    for (const Token &t : Parse(text)) {
        switch (t.Kind) {
        case TokenKind::Text: {
            const QString ch = greek ? SymbolToUnicode(t.Text) : t.Text;
            // For "x^2@+1", '2' is at Super while the last text was Normal, so a blank goes before
            // it; '+' is back at Normal, giving "x 2 +1". No blank is added at the start or next
            // to existing whitespace.
            if (level != written && !out.isEmpty() && !out.back().isSpace() && !ch.front().isSpace())
                out += QLatin1Char(' ');
            // Only text moves `written`, so "_@" with nothing in between adds no blank.
            written = level;
            out += ch;
            break;
        }
        case TokenKind::Sub: level = Level::Sub; break;
        case TokenKind::Super: level = Level::Super; break;
        case TokenKind::Normal: level = Level::Normal; break;
        case TokenKind::Greek: greek = true; break;
        case TokenKind::BaseFace: greek = false; break;
        default: break; // style and step-back change nothing that is read
        }
    }
    return out.trimmed();
}

QString SymbolToUnicode(QStringView ch)
{
    // A surrogate pair passes through unchanged.
    if (ch.size() != 1)
        return ch.toString();
    // Greek keys of the Symbol font, A..Z and a..z.
    static const char16_t upper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    static const char16_t lower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    const char16_t c = ch[0].unicode();
    // The tables have 26 letters each, indexed by the key's offset from 'A' or 'a', so "a" gives
    // the first lower-case letter.
    if (c >= u'A' && c <= u'Z')
        return QString(QChar(upper[c - u'A']));
    if (c >= u'a' && c <= u'z')
        return QString(QChar(lower[c - u'a']));
    switch (c) {
    case u'"': return QStringLiteral("∀");
    case u'\'': return QStringLiteral("∋");
    case u'*': return QStringLiteral("∗");
    case u'-': return QStringLiteral("−");
    case u'\\': return QStringLiteral("∴");
    case u'~': return QStringLiteral("∼");
    default: return ch.toString();
    }
}

int RoundHalfEven(long long num, long long den)
{
    long long q = num / den;
    long long r = num % den;
    // Division truncates toward zero; for -7 / 2 this gives q = -3, r = -1, which becomes q = -4,
    // r = 1.
    if (r < 0) { // floor division
        q -= 1;
        r += den;
    }
    // r against den - r rather than 2 * r against den: no overflow for any den.
    if (r > den - r || (r == den - r && (q & 1) != 0))
        q += 1;
    return int(q);
}

Offsets ComputeOffsets(int basePoints, int superSize, int subSize)
{
    Offsets o;
    o.Normal = -RoundHalfEven(superSize, 5);                                     // 0.2 * super
    // With base 12 and super 12: (144 - 60) / 30 = 2.8, which rounds to 3, and the normal offset
    // of -2 gives 1.
    o.Super = RoundHalfEven(12LL * superSize - 5LL * basePoints, 30) + o.Normal; // 0.4 * super - S / 6
    // With base 12, super 12 and sub 8: -2 - 12 + 4 = -10.
    o.Sub = o.Normal - basePoints + RoundHalfEven(subSize, 2);                   // 0.5 * sub
    // Plain integer division, not RoundHalfEven: a base of 12 gives 2, and the Greek offset is 0.
    o.Greek = basePoints / 5 + o.Normal;
    return o;
}

int TextHeight(int basePoints, int superSize, int subSize)
{
    // 1.2 * S + 0.4 * super + 0.7 * sub, exact so that halves are halves
    return RoundHalfEven(12LL * basePoints + 4LL * superSize + 7LL * subSize, 10);
}

} // namespace scimarkup
