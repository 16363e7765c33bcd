#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// A status bar of fixed-width panels, drawn by itself so that the panel widths
// are exactly the ones the window sets. Assistive technology finds each panel
// as a piece of static text inside the bar.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    enum class TBevel { None, Lowered };

    struct Panel {
        int Width = 50;
        Qt::Alignment Alignment = Qt::AlignLeft;
        TBevel Bevel = TBevel::Lowered;
        QString Text;
    };

    explicit TStatusBar(QWidget *parent = nullptr);

    Panel &Panels(int i) { return panels_.at(size_t(i)); }
    const Panel &Panels(int i) const { return panels_.at(size_t(i)); }
    int PanelCount() const { return int(panels_.size()); }
    void AddPanel(const Panel &p);
    void SetPanelText(int i, const QString &text);
    void SetPanelWidth(int i, int width);
    // Where panel i is drawn, in the bar's coordinates.
    QRect PanelRect(int i) const;

    // Called on every resize, as the window's handler.
    std::function<void()> OnResize;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    std::vector<Panel> panels_;
};
