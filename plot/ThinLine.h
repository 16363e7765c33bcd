#pragma once

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The pixels of a one-pixel line from A to B: A is lit, B is not, and every
// pixel lies in the box of A and B. They are numbered from A, one per step
// along the major axis (x when |dx| >= |dy|), so a dash pattern starts at A.
//
// A line running right or down gets the pixels Qt's raster engine gives it
// (16.16 fixed-point steps, half a step ahead when the minor coordinate grows),
// so forward lines look as they always did. A line running left or up gets
// the pixels of the reversed line with its start put back in: drawn there and
// back, both light the same pixels apart from their end points.
class TThinLine {
public:
    TThinLine(QPoint a, QPoint b) : m_a(a)
    {
        const int dx = b.x() - a.x(), dy = b.y() - a.y();
        m_xMajor = std::abs(dx) >= std::abs(dy);
        const int dMajor = m_xMajor ? dx : dy;
        m_length = std::abs(dMajor);
        m_forward = dMajor > 0;
        if (m_length == 0)
            return;
        const QPoint from = m_forward ? a : b; // the end the raster engine starts at
        const QPoint to = m_forward ? b : a;
        const std::int64_t d = m_xMajor ? to.y() - from.y() : to.x() - from.x();
        m_inc = d * 65536 / m_length; // truncated, as the engine does
        m_start = d > 0 ? m_inc >> 1 : 0;
        m_base = m_xMajor ? from.y() : from.x();
    }

    int Length() const { return m_length; }
    bool XMajor() const { return m_xMajor; }

    // The pixel with index i, 0 <= i < Length().
    QPoint Pixel(int i) const
    {
        if (i == 0)
            return m_a;
        const int major = MajorAt(i), minor = MinorAt(i);
        return m_xMajor ? QPoint(major, minor) : QPoint(minor, major);
    }

    // Calls f(x, y, i) for every pixel inside clip, in order from A.
    template <typename F>
    void ForEach(const QRect &clip, F &&f) const
    {
        if (m_length == 0 || clip.isEmpty())
            return;
        const int mjLo = m_xMajor ? clip.left() : clip.top(), mjHi = m_xMajor ? clip.right() : clip.bottom();
        const int mnLo = m_xMajor ? clip.top() : clip.left(), mnHi = m_xMajor ? clip.bottom() : clip.right();
        const int a = m_xMajor ? m_a.x() : m_a.y();
        // Indices whose major coordinate a +- i lies inside the clip.
        const std::int64_t lo = m_forward ? std::int64_t(mjLo) - a : std::int64_t(a) - mjHi;
        const std::int64_t hi = m_forward ? std::int64_t(mjHi) - a : std::int64_t(a) - mjLo;
        const int first = int(std::max<std::int64_t>(0, lo));
        const int last = int(std::min<std::int64_t>(m_length - 1, hi));
        if (first > last)
            return;
        const int step = m_forward ? 1 : -1;
        int major = a + step * first;
        int i = first;
        if (i == 0) {
            const int minor = m_xMajor ? m_a.y() : m_a.x();
            if (minor >= mnLo && minor <= mnHi)
                Visit(f, major, minor, 0);
            ++i;
            major += step;
        }
        if (i > last)
            return;
        if (m_inc == 0) {
            // Horizontal or vertical: one minor coordinate for all.
            if (m_base < mnLo || m_base > mnHi)
                return;
            for (; i <= last; ++i, major += step)
                Visit(f, major, m_base, i);
            return;
        }
        // Pixel i lies at step j of the engine's walk from its own start.
        std::int64_t j = m_forward ? i : m_length - i;
        std::int64_t v = m_start + j * m_inc;
        const std::int64_t dv = m_forward ? m_inc : -m_inc;
        // The minor coordinate moves one way only: once past the clip, nothing more shows.
        const bool rising = (m_inc > 0) == m_forward;
        for (; i <= last; ++i, major += step, v += dv) {
            const int minor = m_base + int(v >> 16);
            if (minor < mnLo || minor > mnHi) {
                if (rising ? minor > mnHi : minor < mnLo)
                    return;
                continue;
            }
            Visit(f, major, minor, i);
        }
    }

    // The same pixels as ForEach, as runs down one column: f(x, yFirst, yLast)
    // with yFirst <= yLast lights x, yFirst..yLast. A line never comes back to
    // a column it has left, so a column gets at most two runs (the start pixel
    // may stand alone), and a line stepping along x gives one pixel per column.
    template <typename F>
    void ForEachColumnRun(const QRect &clip, F &&f) const
    {
        if (m_length == 0 || clip.isEmpty())
            return;
        if (m_xMajor) {
            ForEach(clip, [&](int x, int y, int) { f(x, y, y); });
            return;
        }
        const int a = m_a.y();
        const std::int64_t lo = m_forward ? std::int64_t(clip.top()) - a : std::int64_t(a) - clip.bottom();
        const std::int64_t hi = m_forward ? std::int64_t(clip.bottom()) - a : std::int64_t(a) - clip.top();
        const int first = int(std::max<std::int64_t>(0, lo));
        const int last = int(std::min<std::int64_t>(m_length - 1, hi));
        const int step = m_forward ? 1 : -1;
        // The column moves one way only: once past the clip, nothing more shows.
        const bool rising = (m_inc > 0) == m_forward;
        const auto visitRun = [&](int x, int i0, int i1) {
            if (x < clip.left() || x > clip.right())
                return !(m_inc != 0 && (rising ? x > clip.right() : x < clip.left()));
            const int y0 = a + step * i0, y1 = a + step * i1;
            f(x, std::min(y0, y1), std::max(y0, y1));
            return true;
        };
        int i = first;
        if (i > last)
            return;
        if (i == 0) {
            // The start pixel joins the run after it when they share a column.
            const int x0 = m_a.x();
            if (last == 0 || MinorAt(1) != x0) {
                // Not a step of the walk: whether it shows tells nothing of the rest.
                if (x0 >= clip.left() && x0 <= clip.right())
                    f(x0, a, a);
                i = 1;
            }
        }
        while (i <= last) {
            const int x = MinorAt(i == 0 ? 1 : i);
            const int end = m_inc == 0 ? last : RunEnd(i == 0 ? 1 : i, last);
            if (!visitRun(x, i, end))
                return;
            i = end + 1;
        }
    }

private:
    // The last index up to `last` whose pixel lies in the column of pixel i (i >= 1).
    int RunEnd(int i, int last) const
    {
        const std::int64_t j = m_forward ? i : m_length - i;
        const std::int64_t v = m_start + j * m_inc; // column = m_base + floor(v / 65536)
        const std::int64_t k = v >> 16;
        const std::int64_t dv = m_forward ? m_inc : -m_inc; // change of v per index
        // The further steps that keep floor(v / 65536) at k.
        const std::int64_t more = dv > 0 ? ((k + 1) * 65536 - 1 - v) / dv : (v - k * 65536) / -dv;
        return int(std::min<std::int64_t>(last, i + more));
    }
    int MajorAt(int i) const { return (m_xMajor ? m_a.x() : m_a.y()) + (m_forward ? i : -i); }
    int MinorAt(int i) const
    {
        const std::int64_t j = m_forward ? i : m_length - i;
        return m_base + int((m_start + j * m_inc) >> 16);
    }
    template <typename F>
    void Visit(F &f, int major, int minor, int i) const
    {
        if (m_xMajor)
            f(major, minor, i);
        else
            f(minor, major, i);
    }

    QPoint m_a;
    bool m_xMajor = true;
    bool m_forward = true;
    int m_length = 0;
    int m_base = 0;
    std::int64_t m_inc = 0;
    std::int64_t m_start = 0;
};
