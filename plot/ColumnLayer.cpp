/*
 * Gathers opaque runs into a column-major pixel buffer and copies them into an image in one pass.
 * Reset clears the buffer to 0 for the box. PaintUnder fills only pixels still 0 and skips a
 * per-column stretch known to be painted. WriteTo transposes the columns into image rows and
 * copies only nonzero pixels, so 0 can never serve as a paint colour.
 */
#include "ColumnLayer.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Sets the pixels of p[0..n) that are still 0 to colour.
void PaintFree(QRgb *p, int n, QRgb colour)
{
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(int(colour));
    const __m128i zero = _mm_setzero_si128();
    for (; n >= 4; n -= 4, p += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Free lanes compare as all ones, so the AND yields colour only there, and the OR fills
        // those lanes while painted lanes keep v.
        const __m128i free = _mm_cmpeq_epi32(v, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm_or_si128(v, _mm_and_si128(free, c)));
    }
#endif
    for (; n > 0; --n, ++p)
        if (*p == 0)
            *p = colour;
}

} // namespace

void TColumnLayer::Reset(const QRect &box)
{
    m_box = box;
    m_pixels.assign(std::size_t(box.width()) * std::size_t(box.height()), 0);
    // {1, 0} has first > second, so no column has a known painted stretch yet.
    m_taken.assign(std::size_t(box.width()), {1, 0});
}

void TColumnLayer::PaintUnder(int x, int y0, int y1, QRgb colour)
{
    const int h = m_box.height();
    // Offset by -top so that column[y] is absolute row y.
    QRgb *column = m_pixels.data() + qsizetype(x - m_box.left()) * h - m_box.top();
    std::pair<int, int> &taken = m_taken[std::size_t(x - m_box.left())];
    const auto [t0, t1] = taken;
    if (t0 > t1) {
        // Rows outside the known stretch may still have been painted.
        PaintFree(column + y0, y1 - y0 + 1, colour);
        taken = {y0, y1};
        return;
    }
    // Only the parts beside the stretch known painted.
    if (y0 < t0)
        PaintFree(column + y0, std::min(y1, t0 - 1) - y0 + 1, colour);
    if (y1 > t1)
        PaintFree(column + std::max(y0, t1 + 1), y1 - std::max(y0, t1 + 1) + 1, colour);
    // A run that touches or overlaps the stretch joins it: stretch 10..20 with run 5..9 gives
    // 5..20. A disjoint run replaces the stretch only if it is longer, so the rows of the dropped
    // run are forgotten, and PaintFree therefore still tests each pixel.
    if (y0 <= t1 + 1 && y1 >= t0 - 1)
        taken = {std::min(y0, t0), std::max(y1, t1)};
    else if (y1 - y0 > t1 - t0)
        taken = {y0, y1};
}

void TColumnLayer::WriteTo(QRgb *origin, qsizetype stride) const
{
    const int w = m_box.width(), h = m_box.height();
    // corner[y * stride + x] is image pixel (left + x, top + y).
    QRgb *const corner = origin + m_box.top() * stride + m_box.left();
    // dst pixel (x, y) is src[x * h + y]; tiles of 16 x 16 stay in the first-level cache.
    constexpr int Tile = 16;
    const QRgb *const src = m_pixels.data();
    for (int y0 = 0; y0 < h; y0 += Tile)
        for (int x0 = 0; x0 < w; x0 += Tile) {
            const int y1 = std::min(h, y0 + Tile), x1 = std::min(w, x0 + Tile);
            int x = x0;
#if defined(__SSE2__)
            // Four by four through registers: four columns in, four rows out.
            const __m128i zero = _mm_setzero_si128();
            for (; x + 4 <= x1; x += 4) {
                int y = y0;
                for (; y + 4 <= y1; y += 4) {
                    const QRgb *s = src + qsizetype(x) * h + y;
                    const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
                    const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + h));
                    const __m128i c2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 2 * h));
                    const __m128i c3 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 3 * h));
                    // c0..c3 are columns x..x+3 over rows y..y+3; the unpacks transpose them so
                    // that rows[k] is row y + k across those columns.
                    const __m128i t0 = _mm_unpacklo_epi32(c0, c1), t1 = _mm_unpacklo_epi32(c2, c3);
                    const __m128i t2 = _mm_unpackhi_epi32(c0, c1), t3 = _mm_unpackhi_epi32(c2, c3);
                    const __m128i rows[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                                             _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
                    for (int k = 0; k < 4; ++k) {
                        // Each pixel gives four mask bits: 0xFFFF means all four pixels are
                        // unpainted, 0 means all are painted.
                        const int free = _mm_movemask_epi8(_mm_cmpeq_epi32(rows[k], zero));
                        if (free == 0xFFFF)
                            continue;
                        auto *d = reinterpret_cast<__m128i *>(corner + (y + k) * stride + x);
                        if (free == 0) {
                            _mm_storeu_si128(d, rows[k]);
                        } else {
                            // Keeps destination pixels only in the unpainted lanes, then ORs the
                            // painted ones over them.
                            const __m128i keep = _mm_and_si128(_mm_cmpeq_epi32(rows[k], zero), _mm_loadu_si128(d));
                            _mm_storeu_si128(d, _mm_or_si128(rows[k], keep));
                        }
                    }
                }
                // Rows left over when the tile height is not a multiple of 4.
                for (; y < y1; ++y)
                    for (int xx = x; xx < x + 4; ++xx)
                        if (const QRgb v = src[qsizetype(xx) * h + y])
                            corner[y * stride + xx] = v;
            }
#endif
            // Columns past the last group of four, or all of them without SSE2.
            for (; x < x1; ++x)
                for (int y = y0; y < y1; ++y)
                    if (const QRgb v = src[qsizetype(x) * h + y])
                        corner[y * stride + x] = v;
        }
}
