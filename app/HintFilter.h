#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Watches where the mouse is and reports the hint of the control under it, or
// of its nearest ancestor that has one; an empty hint where none has one.
// A control's hint is its tool tip.
class HintFilter : public QObject {
public:
    using OnHint = std::function<void(const QString &)>;
    HintFilter(OnHint onHint, QObject *parent);

    // The hint that applies to a widget (empty for none).
    static QString HintOf(const QWidget *w);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Report(const QString &hint);

    OnHint onHint_;
    QString current_;
    bool reported_ = false;
};
