/*
 * Runs a nested session of long work on the GUI thread. Begin and End count the depth, and Step
 * turns the event loop at most every TurnEvery milliseconds. After ShowAfter milliseconds, Step
 * shows the bar over the left of the status bar. The first turn installs an application-wide
 * filter that swallows input to the window and turns Esc into Cancel. The filter is removed only
 * by the outermost End or by destruction. A cancel stays set for the session but counts only while
 * the current phase is cancellable.
 */
#include "LoadProgress.h"

#include "Guarded.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>

LoadProgress::LoadProgress(QWidget *window, QWidget *statusBar, std::function<int()> width)
    : QWidget(statusBar), window_(window), statusBar_(statusBar), width_(std::move(width))
{
    setObjectName(QStringLiteral("LoadProgress1"));
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(4);
    label_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 1000);
    bar_->setTextVisible(true);
    bar_->setFormat(QStringLiteral("%p%"));
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("中止"));
    button_->setToolTip(QStringLiteral("読み込みを中止する (Esc)"));
    connect(button_, &QToolButton::clicked, this, [this] { Cancel(); });
    row->addWidget(label_);
    row->addWidget(bar_, 1);
    row->addWidget(button_);
    hide();
    // Watches the status bar's resizes so that a shown bar keeps its height.
    statusBar_->installEventFilter(this);
}

LoadProgress::~LoadProgress()
{
    if (holding_)
        qApp->removeEventFilter(this);
}

void LoadProgress::Begin()
{
    // Only the outermost Begin resets the state; nested ones just deepen the count.
    if (depth_++ > 0)
        return;
    cancelled_ = false;
    cancellable_ = true;
    bar_->setValue(0);
    started_.start();
    lastTurn_.start();
}

void LoadProgress::End()
{
    // An unmatched End is ignored instead of driving the depth below zero.
    if (depth_ == 0 || --depth_ > 0)
        return;
    if (holding_) {
        qApp->removeEventFilter(this);
        holding_ = false;
    }
    hide();
}

void LoadProgress::SetPhase(const QString &text, bool cancellable)
{
    label_->setText(text);
    cancellable_ = cancellable;
    button_->setEnabled(cancellable);
    if (!cancellable)
        bar_->setRange(0, 0); // busy, without a share
    else
        bar_->setRange(0, 1000);
}

void LoadProgress::Cancel()
{
    if (Running() && cancellable_)
        cancelled_ = true;
}

bool LoadProgress::Step(qint64 done, qint64 total)
{
    if (!Running())
        return true;
    if (lastTurn_.elapsed() >= TurnEvery) {
        // The bar paints at once when its value changes: only as often as the loop turns.
        if (total > 0 && bar_->maximum() > 0)
            bar_->setValue(int(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
        if (!isVisible() && started_.elapsed() >= ShowAfter)
            ShowBar();
        Turn();
    }
    // Stays true after a cancel while the phase is not cancellable, so such a phase runs on even
    // after Esc.
    return !(cancelled_ && cancellable_);
}

void LoadProgress::ShowBar()
{
    Place();
    show();
    raise();
}

void LoadProgress::Place()
{
    // Uses 200 without a width function, and is never narrower than 120 pixels.
    setGeometry(0, 0, std::max(width_ ? width_() : 200, 120), statusBar_->height());
}

void LoadProgress::Turn()
{
    // Input meanwhile is dropped, not kept for later: nothing may start now or
    // once the work is done because of a click made while it ran.
    if (!holding_) {
        qApp->installEventFilter(this);
        holding_ = true;
    }
    QCoreApplication::processEvents();
    if (OnTurn)
        OnTurn();
    lastTurn_.start();
}

bool LoadProgress::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == statusBar_ && event->type() == QEvent::Resize && isVisible())
        Guarded([this] { Place(); }); // asks the window for the width
    // Input passes untouched until the first turn installs the filter.
    if (!holding_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        break;
    default:
        return false;
    }
    auto *w = qobject_cast<QWidget *>(watched);
    // Events for other top-level windows pass.
    if (!w || w->window() != window_)
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        Cancel();
        return true;
    }
    // The bar's own button stays usable.
    if (w == this || isAncestorOf(w))
        return false;
    const QEvent::Type t = event->type();
    if (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop)
        event->ignore(); // nothing is dropped meanwhile
    else
        event->accept(); // a shortcut accepted here is no shortcut: its key press is held back too
    return true;
}
