#pragma once

#include "SciMarkup.h"

#include <QFont>
#include <QString>

class QPaintDevice;
class QPainter;

// Draws and measures one line of text with the sub/superscript, Greek and
// style markup of scimarkup::Parse. Sizes are in points; offsets and widths
// in pixels of the device the text is measured for.
class TSciText {
public:
    // device: where the text is measured, not owned (null: the screen).
    // canvasFont: the font of the canvas, copied as the base font.
    explicit TSciText(QPaintDevice *device, const QFont &canvasFont = QFont());

    QPaintDevice *Device() const { return m_device; }
    void SetDevice(QPaintDevice *device);

    // The font of normal text. Changing it recomputes all offsets.
    const QFont &BaseFont() const { return m_baseFont; }
    void SetBaseFont(const QFont &font);
    // The base font's size in whole points (S of the offset formulas).
    int BasePoints() const { return m_basePoints; }

    int SuperSize() const { return m_superSize; }
    void SetSuperSize(int points);
    int SubSize() const { return m_subSize; }
    void SetSubSize(int points);

    const scimarkup::Offsets &Offsets() const { return m_offsets; }

    int TextHeight() const;
    // Sum of the widths of the characters, each measured alone in the font in
    // force; "$" takes the last character's width off again.
    int TextWidth(const QString &text) const;
    // Draws the text with its first run's top-left corner at (x, y - normal
    // offset), in the painter's pen colour; each character advances by its
    // measured width. Runs paint a background only when the painter's
    // background mode is opaque. The painter's state is kept.
    void TextOut(QPainter &painter, int x, int y, const QString &text) const;

private:
    void Recompute();
    int DeviceDpi() const;

    QPaintDevice *m_device = nullptr;
    QFont m_baseFont;
    int m_basePoints = 0;
    int m_superSize = 0;
    int m_subSize = 0;
    scimarkup::Offsets m_offsets;
};
