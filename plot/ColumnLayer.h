#pragma once

#include <QRect>
#include <QRgb>

#include <utility>
#include <vector>

// Opaque runs down pixel columns, gathered for a rectangle of an image and put
// into it once. The pixels are kept column by column, so that a run is one
// stretch of memory, and runs are given latest first: a pixel takes the first
// colour given to it, and rows known taken are passed over. Many overlapping
// curves then cost about one write per pixel of the rectangle.
class TColumnLayer {
public:
    // Starts over for the rectangle box, nothing painted.
    void Reset(const QRect &box);
    const QRect &Box() const { return m_box; }
    // Rows y0..y1 of column x, inside Box(), where no earlier call painted.
    // colour must be opaque.
    void PaintUnder(int x, int y0, int y1, QRgb colour);
    // Writes the painted pixels into the image whose pixel (0, 0) is at
    // origin, rows stride pixels apart; the others are left as they are.
    void WriteTo(QRgb *origin, qsizetype stride) const;

private:
    QRect m_box;
    std::vector<QRgb> m_pixels; // column after column; 0 is not painted
    // Per column, rows all painted (first > second when none are known).
    std::vector<std::pair<int, int>> m_taken;
};
