#pragma once

#include "TRect.h"
#include "Tgw_PlotMarker.h"

#include <QImage>

// A picture in the field: at its own size with its top-left pixel at (X, Y),
// or stretched over the rectangle between (X, Y) and (StretchX, StretchY).
class Tgw_ImageMarker : public Tgw_PlotMarker {
    Q_OBJECT
public:
    explicit Tgw_ImageMarker(QObject *parent = nullptr);

    const QImage &Picture() const { return m_picture; }
    void SetPicture(const QImage &value);
    double X() const { return m_x; }
    void SetX(double value);
    double Y() const { return m_y; }
    void SetY(double value);
    double StretchX() const { return m_stretchX; }
    void SetStretchX(double value);
    double StretchY() const { return m_stretchY; }
    void SetStretchY(double value);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool value);

    // The pixel rectangle the picture covers (normalised when stretched);
    // empty without a plot or a picture.
    TRect PixelRect() const;

    void Draw() override;

private:
    void SetDouble(double &field, double value);

    QImage m_picture;
    double m_x = 0;
    double m_y = 0;
    double m_stretchX = 1;
    double m_stretchY = 1;
    bool m_stretch = false;
};
