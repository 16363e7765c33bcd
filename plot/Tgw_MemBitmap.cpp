/*
 * Owns an off-screen RGB32 image of the given size and keeps a canvas bound to it, rebuilding both
 * on every resize.
 */
#include "Tgw_MemBitmap.h"

Tgw_MemBitmap::Tgw_MemBitmap(int width, int height) : m_width(width), m_height(height)
{
    CreateHandles();
}

Tgw_MemBitmap::~Tgw_MemBitmap()
{
    FreeHandles();
}

void Tgw_MemBitmap::SetSize(int width, int height)
{
    FreeHandles();
    m_width = width;
    m_height = height;
    CreateHandles();
}

const QImage &Tgw_MemBitmap::Image()
{
    m_canvas.Flush();
    return m_image;
}

void Tgw_MemBitmap::CreateHandles()
{
    if (m_width > 0 && m_height > 0) {
        // A null image here means the allocation failed; Valid() reports it.
        m_image = QImage(m_width, m_height, QImage::Format_RGB32);
        if (!m_image.isNull())
            m_image.fill(Qt::black);
    }
    // Without a usable image the canvas is bound to nothing, so drawing has no target.
    m_canvas.Bind(m_image.isNull() ? nullptr : &m_image);
}

void Tgw_MemBitmap::FreeHandles()
{
    // Unbinding first means the canvas never refers to the image while it is released.
    m_canvas.Bind(nullptr);
    m_image = QImage();
}
