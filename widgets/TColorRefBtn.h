#pragma once

#include "ShiftState.h"
#include "TColor.h"

#include <QRect>
#include <QWidget>

#include <functional>

// A small push button that shows a colour swatch. It has no colour logic of
// its own: the owner reads and writes Color and reacts to OnClick. It takes
// no focus and paints itself, like a lightweight control on its parent.
class TColorRefBtn : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
public:
    using TNotifyEvent = std::function<void(TColorRefBtn *sender)>;
    using TMouseEvent = std::function<void(TColorRefBtn *sender, Qt::MouseButton button, TShiftState shift, int x, int y)>;
    using TMouseMoveEvent = std::function<void(TColorRefBtn *sender, TShiftState shift, int x, int y)>;

    // 45 x 20, showing the window background colour.
    explicit TColorRefBtn(QWidget *parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    // As a left click completed over the button: OnClick, then clicked(). A
    // failing OnClick is reported here.
    void Click();
    // Held down by a mouse button: the face is sunken and the swatch shifted.
    bool Pressed() const { return m_pressed; }

    // The swatch with its black outline: the client rectangle shrunk by 4
    // pixels on every side, one pixel right and down while pressed.
    static QRect SwatchRect(QSize client, bool pressed);
    QRect SwatchRect() const { return SwatchRect(size(), m_pressed); }

    QSize sizeHint() const override { return {45, 20}; }

    TNotifyEvent OnClick; // a left click completed over the button
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

signals:
    // Emitted right after OnClick.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void Press(QMouseEvent *event, bool doubleClick);
    void SetPressed(bool on);

    TColor m_color = colors::clWindow;
    bool m_pressed = false;
    bool m_clickArmed = false;
};
