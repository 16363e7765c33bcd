#include "TSciText.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>

#include <algorithm>

using scimarkup::TokenKind;

namespace {

bool IsSymbolFamily(const QFont &font)
{
    return font.family().compare(QLatin1String(scimarkup::SymbolFamily), Qt::CaseInsensitive) == 0;
}

// The font of the canvas as the markup changes it: face and style at once,
// the size where the caller says.
struct MarkupFont {
    QFont Font;
    bool Symbol = false;

    explicit MarkupFont(const QFont &base) : Font(base), Symbol(IsSymbolFamily(base)) {}

    // Applies a face or style command; false for any other token.
    bool ApplyFace(TokenKind kind, const QFont &base)
    {
        switch (kind) {
        case TokenKind::Bold: Font.setBold(true); return true;
        case TokenKind::Italic: Font.setItalic(true); return true;
        case TokenKind::BoldItalic:
            Font.setBold(true);
            Font.setItalic(true);
            return true;
        case TokenKind::Plain:
            Font.setBold(false);
            Font.setItalic(false);
            Font.setUnderline(false);
            Font.setStrikeOut(false);
            return true;
        case TokenKind::Greek:
            Font.setFamilies({QString::fromLatin1(scimarkup::SymbolFamily)});
            Symbol = true;
            return true;
        case TokenKind::BaseFace:
            Font.setFamilies(base.families());
            Symbol = IsSymbolFamily(base);
            return true;
        default: return false;
        }
    }

    QString Shown(const QString &ch) const { return Symbol ? scimarkup::SymbolToUnicode(ch) : ch; }
};

// The base size is the base font's own size, so normal text looks exactly
// like the base font; other sizes are whole points.
void SetSize(QFont &font, int points, const QFont &base, int basePoints)
{
    if (points == basePoints) {
        if (base.pixelSize() > 0)
            font.setPixelSize(base.pixelSize());
        else
            font.setPointSizeF(base.pointSizeF());
        return;
    }
    font.setPointSize(std::max(1, points));
}

} // namespace

TSciText::TSciText(QPaintDevice *device, const QFont &canvasFont)
    : m_device(device), m_baseFont(canvasFont), m_superSize(10), m_subSize(10)
{
    Recompute();
}

void TSciText::SetDevice(QPaintDevice *device)
{
    if (device == m_device)
        return;
    m_device = device;
    Recompute(); // a pixel-sized base font has another point size at another resolution
}

int TSciText::DeviceDpi() const
{
    return m_device ? m_device->logicalDpiY() : 96;
}

void TSciText::SetBaseFont(const QFont &font)
{
    if (font == m_baseFont)
        return;
    m_baseFont = font;
    Recompute();
}

void TSciText::SetSuperSize(int points)
{
    if (points == m_superSize)
        return;
    m_superSize = points;
    Recompute();
}

void TSciText::SetSubSize(int points)
{
    if (points == m_subSize)
        return;
    m_subSize = points;
    Recompute();
}

// Every offset is recomputed on every change: the subscript and Greek offsets
// stand on the normal one, which follows the superscript size.
void TSciText::Recompute()
{
    if (m_baseFont.pointSize() > 0)
        m_basePoints = m_baseFont.pointSize();
    else
        m_basePoints = scimarkup::RoundHalfEven(72LL * std::max(0, m_baseFont.pixelSize()), DeviceDpi());
    m_offsets = scimarkup::ComputeOffsets(m_basePoints, m_superSize, m_subSize);
}

int TSciText::TextHeight() const
{
    return scimarkup::TextHeight(m_basePoints, m_superSize, m_subSize);
}

int TSciText::TextWidth(const QString &text) const
{
    MarkupFont font(m_baseFont);
    QFontMetrics fm(font.Font, m_device);
    int total = 0;
    int last = 0;
    for (const scimarkup::Token &t : scimarkup::Parse(text)) {
        switch (t.Kind) {
        case TokenKind::Text:
            last = fm.horizontalAdvance(font.Shown(t.Text));
            total += last;
            continue;
        case TokenKind::StepBack:
            total -= last;
            continue;
        case TokenKind::Sub: SetSize(font.Font, m_subSize, m_baseFont, m_basePoints); break;
        case TokenKind::Super: SetSize(font.Font, m_superSize, m_baseFont, m_basePoints); break;
        case TokenKind::Normal: SetSize(font.Font, m_basePoints, m_baseFont, m_basePoints); break;
        default: font.ApplyFace(t.Kind, m_baseFont); break;
        }
        fm = QFontMetrics(font.Font, m_device);
    }
    return total;
}

void TSciText::TextOut(QPainter &painter, int x, int y, const QString &text) const
{
    QPaintDevice *device = m_device ? m_device : painter.device();
    painter.save();
    MarkupFont canvas(m_baseFont); // keeps the size of the last drawn run
    int size = m_basePoints;
    int offset = m_offsets.Normal;
    QStringList run;

    // Each character goes at the whole-pixel advance it is measured with, so
    // that the text ends where TextWidth says (fractional advances would drift).
    const auto drawRun = [&] {
        if (run.isEmpty())
            return;
        SetSize(canvas.Font, size, m_baseFont, m_basePoints);
        const QFontMetrics fm(canvas.Font, device);
        painter.setFont(canvas.Font);
        const int baseline = y - offset + fm.ascent();
        for (const QString &ch : std::as_const(run)) {
            painter.drawText(QPoint(x, baseline), ch);
            x += fm.horizontalAdvance(ch);
        }
        run.clear();
    };

    for (const scimarkup::Token &t : scimarkup::Parse(text)) {
        if (t.Kind == TokenKind::Text) {
            run << canvas.Shown(t.Text);
            continue;
        }
        drawRun();
        switch (t.Kind) {
        case TokenKind::Sub:
            size = m_subSize;
            offset = m_offsets.Sub;
            break;
        case TokenKind::Super:
            size = m_superSize;
            offset = m_offsets.Super;
            break;
        case TokenKind::Normal:
            size = m_basePoints;
            offset = m_offsets.Normal;
            break;
        case TokenKind::StepBack:
            x -= QFontMetrics(canvas.Font, device).horizontalAdvance(canvas.Shown(QStringLiteral("s")));
            break;
        case TokenKind::Greek:
            canvas.ApplyFace(t.Kind, m_baseFont);
            offset = m_offsets.Greek;
            break;
        case TokenKind::BaseFace:
            canvas.ApplyFace(t.Kind, m_baseFont);
            offset = m_offsets.Normal;
            break;
        default: canvas.ApplyFace(t.Kind, m_baseFont); break;
        }
    }
    drawRun();
    painter.restore();
}
