#pragma once

#include "TColor.h"
#include "TSciText.h"

#include <QString>
#include <QWidget>

#include <functional>

// A label whose caption is scientific text (see TSciText). It always takes
// the size of its rendered caption: TextWidth x TextHeight.
class TSciLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int SubSize READ SubSize WRITE SetSubSize)
    Q_PROPERTY(int SuperSize READ SuperSize WRITE SetSuperSize)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(int FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
public:
    using TNotifyEvent = std::function<void(TSciLabel *sender)>;

    // A new label is 65 x 17 until it first fits itself to its caption.
    explicit TSciLabel(QWidget *parent = nullptr);
    explicit TSciLabel(const QString &caption, QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    int SubSize() const { return m_sciText.SubSize(); }
    void SetSubSize(int points);
    int SuperSize() const { return m_sciText.SuperSize(); }
    void SetSuperSize(int points);

    // The fill behind the caption; setting it ends ParentColor.
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    // Fill with the parent's background instead of Color.
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool on);
    // The caption's colour (the font is the widget's font()).
    TColor FontColor() const { return m_fontColor; }
    void SetFontColor(TColor color);
    // No fill at all: the parent shows through.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool on);
    // Kept for the designer; the label sizes itself to its caption either way.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on) { m_autoSize = on; }

    const TSciText &SciText() const { return m_sciText; }
    // The rendered caption's size, which is the label's size.
    QSize TextSize() const;

    QSize sizeHint() const override { return TextSize(); }
    QSize minimumSizeHint() const override { return TextSize(); }

    TNotifyEvent OnClick;    // left button pressed and released over the label
    TNotifyEvent OnDblClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Takes the size of the rendered caption and repaints.
    void FitToText();

    TSciText m_sciText;
    QString m_caption;
    TColor m_color = colors::clBtnFace;
    TColor m_fontColor = colors::clWindowText;
    bool m_parentColor = true;
    bool m_transparent = false;
    bool m_autoSize = true;
    bool m_clickArmed = false;
};
