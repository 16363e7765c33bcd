#pragma once

#include "TColor.h"
#include "TRect.h"

#include <QFont>
#include <QLine>
#include <QPoint>
#include <QRegion>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPainter;
class QPaintDevice;
class TColumnLayer;

// Pen styles of the drawing toolkit, stored in one byte.
enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// Mix modes: plain copy, invert the destination, not-xor with the destination.
enum TPenMode : std::uint8_t { pmCopy, pmNot, pmNotXor };
enum TBrushStyle : std::uint8_t { bsSolid, bsClear };

struct TPen {
    TColor Color = colors::clBlack;
    TPenStyle Style = psSolid;
    int Width = 1;
    TPenMode Mode = pmCopy;
    friend bool operator==(const TPen &, const TPen &) = default;
};

// A solid brush also fills the gaps of styled lines and the cell behind text.
struct TBrush {
    TColor Color = colors::clWhite;
    TBrushStyle Style = bsSolid;
    friend bool operator==(const TBrush &, const TBrush &) = default;
};

struct TFont {
    QFont Font;
    TColor Color = colors::clBlack;
    int Orientation = 0; // tenths of a degree, counter-clockwise

    void SetName(const QString &name) { Font.setFamily(name); }
    void SetSize(int points) { Font.setPointSize(points); }
    void SetHeight(int pixels) { Font.setPixelSize(pixels); }
    void SetBold(bool on) { Font.setBold(on); }
    void SetItalic(bool on) { Font.setItalic(on); }
    friend bool operator==(const TFont &, const TFont &) = default;
};

// A drawing surface with the pixel rules of a GDI device context, on top of a
// QPainter: lines leave out their end pixel, outlines end at right - 1 and
// bottom - 1, no antialiasing. Pen, brush, font and clip live here and survive
// Flush(), so the painter can be ended (e.g. before an image is copied) and
// begun again on the next drawing call. Lines of one opaque colour bound for
// an image may wait in the canvas and reach the image together: read the
// device only after Flush().
class TCanvas {
public:
    TCanvas();
    explicit TCanvas(QPaintDevice *device);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    // Binds to another device (nullptr: to nothing); the drawing state is kept.
    void Bind(QPaintDevice *device);
    QPaintDevice *Device() const { return m_device; }
    bool IsBound() const { return m_device != nullptr; }
    // Ends the painter so the device may be read or copied.
    void Flush();
    // The painter, begun on demand with the current state; null when unbound.
    QPainter *Painter();

    TPen &Pen() { return m_pen; }
    TBrush &Brush() { return m_brush; }
    TFont &Font() { return m_font; }
    const TPen &Pen() const { return m_pen; }
    const TBrush &Brush() const { return m_brush; }
    const TFont &Font() const { return m_font; }
    // Absolute character height of the current font in device pixels.
    int FontPixelHeight() const;

    void MoveTo(int x, int y) { m_penPos = QPoint(x, y); }
    void LineTo(int x, int y);
    QPoint PenPos() const { return m_penPos; }
    void Line(int x1, int y1, int x2, int y2);
    // Separate lines, each with its start pixel and without its end pixel; a
    // dash pattern starts afresh on each. One-pixel solid lines in copy mode
    // may reach an image only at Flush() or at the next other drawing.
    void Lines(const QLine *lines, int count);
    // Each segment leaves out its end pixel; a dash pattern runs on across vertices.
    void Polyline(const QPoint *points, int count);
    void Polyline(std::initializer_list<QPoint> points) { Polyline(points.begin(), int(points.size())); }
    void Polygon(const QPoint *points, int count);
    void Polygon(std::initializer_list<QPoint> points) { Polygon(points.begin(), int(points.size())); }
    // Outline at x1..x2-1, y1..y2-1 with the pen, inside filled with the brush.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect &r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // Fills x1 <= x < x2, y1 <= y < y2 with the brush; no pen, no mix mode.
    void FillRect(const TRect &r);
    void Ellipse(int x1, int y1, int x2, int y2);

    // (x, y) is the top-left corner of the text cell before rotation.
    void TextOut(int x, int y, const QString &text);
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;

    // Clip. Without a clip the whole device is drawable.
    void SetClipRect(const TRect &r);
    void IntersectClipRect(const TRect &r);
    void SetClipRegion(const QRegion &region);
    void ClearClip();
    bool HasClip() const { return m_clip.has_value(); }
    // True when the clip is one rectangle (or there is none), so ClipRect is exact.
    bool ClipIsRect() const { return !m_clip || m_clip->rectCount() <= 1; }
    // Bounding box of the clip, or the device rectangle when there is none.
    TRect ClipRect() const;

    void Draw(int x, int y, const QImage &image);
    void StretchDraw(const TRect &r, const QImage &image);
    // Copies the image pixel for pixel, ignoring the mix mode and any alpha.
    void CopyImage(int x, int y, const QImage &image);

    // One-pixel rings: top and left in topColor, bottom and right (with the
    // top-right and bottom-left corners) in bottomColor. r shrinks by width.
    void Frame3D(TRect &r, TColor topColor, TColor bottomColor, int width);
    // A standard push-button face; returns the area inside the bevel.
    TRect DrawButtonFace(const TRect &r, bool sunken);

private:
    void SyncBrushForFill(QPainter &p);
    void ApplyMode(QPainter &p);
    void SyncFont(QPainter &p);
    void DrawSegments(const QPoint *points, int count, bool closed);
    // One-pixel lines are stepped here rather than by the painter (see TThinLine).
    class TThinWriter;
    void DrawThinSegments(TThinWriter &w, const QPoint *points, int count, bool closed);
    QPainter *BeginPainter();
    // The clip as rectangles inside the device.
    std::vector<QRect> DeviceClipRects() const;

    // Opaque lines drawn straight into an image wait here, in drawing order,
    // until anything else draws or the canvas is flushed: many overlapping
    // curves are then written column by column in one go.
    struct TPendingLines {
        QRgb Colour;
        int FirstClip, ClipCount;
        int FirstLine, LineCount;
    };
    bool DeferLines(const QLine *lines, int count);
    void WritePendingLines();
    std::vector<TPendingLines> m_pending;
    std::vector<QRect> m_pendingClips;
    std::vector<QLine> m_pendingLines;
    std::unique_ptr<TColumnLayer> m_layer;

    QPaintDevice *m_device = nullptr;
    std::unique_ptr<QPainter> m_painter;
    TPen m_pen;
    TBrush m_brush;
    TFont m_font;
    std::optional<QRegion> m_clip;
    QPoint m_penPos;
};
