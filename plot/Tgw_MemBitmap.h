#pragma once

#include "TCanvas.h"

#include <QImage>

// Off-screen surface behind the plot's buffered display: an image of the
// screen's colour format and a canvas drawing into it. When the image cannot
// be made (size zero, out of memory) the bitmap is not Valid and the canvas is
// bound to nothing; the plot then paints directly.
class Tgw_MemBitmap {
public:
    Tgw_MemBitmap(int width, int height);
    ~Tgw_MemBitmap();
    Tgw_MemBitmap(const Tgw_MemBitmap &) = delete;
    Tgw_MemBitmap &operator=(const Tgw_MemBitmap &) = delete;

    bool Valid() const { return !m_image.isNull(); }
    // Always rebuilds, also for the current size; the new surface is black.
    void SetSize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    TCanvas &Canvas() { return m_canvas; }
    // The pixels, with any pending drawing finished.
    const QImage &Image();

private:
    void CreateHandles();
    void FreeHandles();

    TCanvas m_canvas;
    QImage m_image;
    int m_width = 0;
    int m_height = 0;
};
