#pragma once

#include "PlotCursor.h"
#include "PlotTypes.h"
#include "ShiftState.h"
#include "TCanvas.h"
#include "TColor.h"
#include "TRect.h"
#include "Tgw_Axis.h"
#include "Tgw_PropStream.h"

#include <QList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class Tgw_DataSeries;
class Tgw_MemBitmap;
class Tgw_PlotMarker;
class Tgw_XYPlot;

// Zooming asks the application before an axis takes a new range; it may change
// the range or refuse (canZoom false).
using TZoomAxisEvent = std::function<void(Tgw_Axis *sender, double &min, double &max, bool &canZoom)>;
using TPlotNotifyEvent = std::function<void(Tgw_XYPlot *sender)>;
using TPlotMouseEvent = std::function<void(Tgw_XYPlot *sender, Qt::MouseButton button, TShiftState shift, int x, int y)>;
using TPlotMouseMoveEvent = std::function<void(Tgw_XYPlot *sender, TShiftState shift, int x, int y)>;

// An XY plot: a field surrounded by four owned axes, with the series and
// markers that attach themselves drawn inside the field. Painting goes through
// three validity flags (layout, frame layer, field layer) so that a buffered
// repaint redraws only what went stale.
class Tgw_XYPlot : public QWidget {
    Q_OBJECT
public:
    explicit Tgw_XYPlot(QWidget *parent = nullptr);
    ~Tgw_XYPlot() override;

    Tgw_Axis *LeftAxis() const { return m_axes[0].get(); }
    Tgw_Axis *RightAxis() const { return m_axes[1].get(); }
    Tgw_Axis *BottomAxis() const { return m_axes[2].get(); }
    Tgw_Axis *TopAxis() const { return m_axes[3].get(); }
    // Copy the settings of another axis into the plot's own one.
    void SetLeftAxis(const Tgw_Axis *axis) { AssignAxis(LeftAxis(), axis); }
    void SetRightAxis(const Tgw_Axis *axis) { AssignAxis(RightAxis(), axis); }
    void SetBottomAxis(const Tgw_Axis *axis) { AssignAxis(BottomAxis(), axis); }
    void SetTopAxis(const Tgw_Axis *axis) { AssignAxis(TopAxis(), axis); }

    // --- repaint requests -------------------------------------------------
    // Layout, frame and field are redone at the next paint.
    void Invalidate();
    void InvalidateParts(bool layout, bool frame, bool field);
    // Only what lies inside the field changed.
    void RedrawField();
    // Marks both buffered layers stale without asking for a paint.
    void DiscardBuffers();
    // Paints at once what has been asked to be repainted, if anything.
    void UpdateNow();
    bool LayoutValid() const { return m_layoutValid; }
    bool FrameValid() const { return m_frameValid; }
    bool FieldValid() const { return m_fieldValid; }

    // --- series and markers -------------------------------------------------
    void AddSeries(Tgw_DataSeries *series);
    void RemoveSeries(Tgw_DataSeries *series);
    // Re-ranges the series' two axes, then repaints.
    void SeriesChanged(Tgw_DataSeries *series);
    void AddMarker(Tgw_PlotMarker *marker, Tgw_WhenDrawMarker when);
    void RemoveMarker(Tgw_PlotMarker *marker, Tgw_WhenDrawMarker when);
    // Applies the automatic ends of the axis from the active series attached
    // to it; true when an automatic end applied (also when nothing moved).
    bool AutoRangeAxis(Tgw_Axis *axis);
    const QList<Tgw_DataSeries *> &SeriesList() const { return m_series; }
    const QList<Tgw_PlotMarker *> &MarkersBefore() const { return m_markersBefore; }
    const QList<Tgw_PlotMarker *> &MarkersAfter() const { return m_markersAfter; }

    // --- properties ---------------------------------------------------------
    // Background around the field (a system colour by default).
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    // Colour of tick marks, labels and captions.
    TColor FontColor() const { return m_fontColor; }
    void SetFontColor(TColor value);
    // clNone leaves the field unfilled.
    TColor FieldColor() const { return m_fieldColor; }
    void SetFieldColor(TColor value);
    Tgw_BorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(Tgw_BorderStyle value);
    bool BufferedDisplay() const { return m_bufferedDisplay; }
    void SetBufferedDisplay(bool value);
    Tgw_zpDirections Zoom() const { return m_zoom; }
    void SetZoom(Tgw_zpDirections value) { m_zoom = value; }
    Tgw_zpDirections Pan() const { return m_pan; }
    void SetPan(Tgw_zpDirections value) { m_pan = value; }
    Tgw_ShiftKeys ZoomShiftKeys() const { return m_zoomKeys & shiftkeys::Mask; }
    void SetZoomShiftKeys(Tgw_ShiftKeys keys) { m_zoomKeys = (keys & shiftkeys::Mask) | shift::ssLeft; }
    Tgw_ShiftKeys PanShiftKeys() const { return m_panKeys & shiftkeys::Mask; }
    void SetPanShiftKeys(Tgw_ShiftKeys keys) { m_panKeys = (keys & shiftkeys::Mask) | shift::ssLeft; }
    // The shift keys with the left-button bit, as a gesture's shift state must match.
    TShiftState ZoomKeys() const { return m_zoomKeys; }
    TShiftState PanKeys() const { return m_panKeys; }
    std::int16_t PanCursor() const { return m_panCursor; }
    void SetPanCursor(std::int16_t value) { m_panCursor = value; }
    // The mouse wheel over the field zooms the horizontal axes about the
    // pointer, Ctrl+wheel the vertical ones, where Zoom allows. Off (the
    // default): the wheel is passed on to the parent. Stored; no repaint.
    bool WheelZoom() const { return m_wheelZoom; }
    void SetWheelZoom(bool value) { m_wheelZoom = value; }
    bool XCursorOn() const { return m_xCursorOn; }
    void SetXCursorOn(bool value);
    double XCursorVal() const { return m_xCursorVal; }
    void SetXCursorVal(double value);
    int XCursorPixel() const { return m_xCursorPixel; }

    // Stored design: the plot's own properties and, through "LeftAxis." and
    // the like, those of its axes; false for a name that is not known.
    bool ReadProp(const QString &name, const QVariant &value);
    void ReadProps(const TPropList &props);

    // --- painting -----------------------------------------------------------
    // Current surface; series, markers and handlers draw here during a paint.
    TCanvas *DrawCanvas() const { return m_drawCanvas; }
    int DrawWidth() const { return m_drawWidth; }
    int DrawHeight() const { return m_drawHeight; }
    const TRect &FieldRect() const { return m_fieldRect; }
    Tgw_MemBitmap *Bitmap() const { return m_bitmap.get(); }
    const TFont &VerticalFont() const { return m_verticalFont; }

    // The whole plot onto any canvas at the given size; ignored for a null
    // canvas or a size below 10.
    void DrawTo(TCanvas *canvas, int width, int height);
    // Places the field and the axis lines from what the axes need around it.
    void ComputeLayout(int charWidth, int charHeight);
    // The inverted cursor line at XCursorPixel; drawing it twice restores the picture.
    void DrawXCursorLine(TCanvas &canvas) const;

    // --- zoom and pan with the mouse (PlotMouse.cpp) ---------------------------
    enum : std::uint8_t { msIdle, msZoomPressed, msZooming, msPanPressed, msPanning };
    std::uint8_t MouseState() const { return m_mouseState; }
    // Zooming: anchor corner and moving corner; panning: current and previous position.
    const TRect &DragRect() const { return m_dragRect; }
    // Zooms the axes of dirs to the pixel band rect (at least 3 x 3 pixels).
    void ApplyZoom(const TRect &rect, Tgw_zpDirections dirs);
    // Offers the range between two pixels to OnAxisZoom, then applies it unless refused.
    void ZoomAxis(Tgw_Axis *axis, int p1, int p2);
    // Multiplies the spans of the axes of dirs by factor (below 1 zooms in)
    // about the pixel (x, y), whose values stay there; saves the ranges first,
    // as a band zoom does.
    void ZoomAbout(int x, int y, Tgw_zpDirections dirs, double factor);
    // One axis of ZoomAbout, about pixel p, offered to OnAxisZoom like a band.
    void ZoomAxisAbout(Tgw_Axis *axis, int p, double factor);
    // One pan step: (Left, Top) is the current, (Right, Bottom) the previous mouse position.
    void PanBy(const TRect &rect, Tgw_zpDirections dirs);
    // One level of undo for all zooming and panning: the first saved ranges stay.
    bool AllRangesSaved() const;
    void SaveAxisRanges();
    void RestoreAxisRanges();

    // --- events ---------------------------------------------------------------
    TPlotNotifyEvent OnFieldDraw;
    TPlotNotifyEvent OnDrawEnd;
    TGetTickLabelEvent OnGetTickLabel;
    TZoomAxisEvent OnAxisZoom;
    TPlotMouseEvent OnMouseDown;
    TPlotMouseMoveEvent OnMouseMove;
    TPlotMouseEvent OnMouseUp;

protected:
    // Runs for every window paint.
    virtual void Paint();
    virtual void DoDrawEnd();
    virtual void DoFieldDraw();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void AssignAxis(Tgw_Axis *own, const Tgw_Axis *source);
    void RequestPaint();
    void MakeVerticalFont();
    void LayoutWithFont();
    void DrawAll();
    void DrawFrame();
    void DrawBackground();
    void DrawAxes();
    void DrawCaptions();
    void DrawField();
    void DrawGrid(Tgw_Axis *axis);
    void DrawBorder();
    void ShowXCursor();
    void DrawXCursorLine();
    void SystemColorsChanged();
    void MouseDown(Qt::MouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(Qt::MouseButton button, TShiftState shift, int x, int y);
    // Adds the dotted band to the window's overlay, or takes it away when it is
    // there: like a not-xor outline, drawing the same band twice erases it.
    void DrawRubberBand(const TRect &rect);
    // Asks OnAxisZoom about the new range; applies it unless refused.
    void OfferZoom(Tgw_Axis *axis, double min, double max);
    void ShowRubberBands();

    std::array<std::unique_ptr<Tgw_Axis>, 4> m_axes; // left, right, bottom, top
    TCanvas m_windowCanvas; // bound to the widget only while a paint runs
    TCanvas *m_drawCanvas = &m_windowCanvas;
    int m_drawWidth = 180;
    int m_drawHeight = 120;
    TRect m_fieldRect;
    std::unique_ptr<Tgw_MemBitmap> m_bitmap;
    TFont m_verticalFont;
    QList<Tgw_DataSeries *> m_series;
    QList<Tgw_PlotMarker *> m_markersBefore;
    QList<Tgw_PlotMarker *> m_markersAfter;

    TColor m_color = colors::clBtnFace;
    TColor m_fontColor = colors::clWindowText;
    TColor m_fieldColor = colors::clWhite;
    Tgw_BorderStyle m_borderStyle = bs_None;
    bool m_bufferedDisplay = false;
    Tgw_zpDirections m_zoom = zpdBoth;
    Tgw_zpDirections m_pan = zpdBoth;
    TShiftState m_zoomKeys = shiftkeys::ssShift | shift::ssLeft;
    TShiftState m_panKeys = shiftkeys::ssCtrl | shift::ssLeft;
    std::int16_t m_panCursor = 0;
    bool m_wheelZoom = false;
    bool m_xCursorOn = false;
    double m_xCursorVal = 0;
    int m_xCursorPixel = 0;
    std::uint8_t m_mouseState = msIdle;
    TRect m_dragRect;
    QList<TRect> m_rubberBands; // drawn over the picture at the end of every paint
    TAppCursor m_appCursor;

    QSize m_lastSize;
    bool m_paintPending = false;
    bool m_layoutValid = false;
    bool m_frameValid = false;
    bool m_fieldValid = false;
};
