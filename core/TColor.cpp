/*
 * Converts between the stored integer colour and QColor: clNone becomes transparent, system
 * indices resolve through the application palette, and RGB is unpacked from the low three bytes.
 */
#include "TColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
QColor SystemQColor(int index)
{
    // Without a QGuiApplication a default-built palette is used, so a call made before the
    // application exists still gets a colour.
    const QPalette pal = qGuiApp ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 5: return pal.color(QPalette::Base);            // window background
    case 8: return pal.color(QPalette::Text);            // window text
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);         // button face
    case 16: return pal.color(QPalette::Dark);           // button shadow
    case 18: return pal.color(QPalette::ButtonText);
    case 20: return pal.color(QPalette::Light);          // button highlight
    default: return pal.color(QPalette::Window);
    }
}
} // namespace

QColor ToQColor(TColor c)
{
    if (c == colors::clNone)
        return QColor(Qt::transparent);
    if (IsSystemColor(c))
        return SystemQColor(static_cast<int>(static_cast<std::uint32_t>(c) & 0xFFu));
    const auto u = static_cast<std::uint32_t>(c);
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

TColor FromQColor(const QColor &c)
{
    return RGBColor(c.red(), c.green(), c.blue());
}
