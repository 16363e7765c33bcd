#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QToolButton;

// Long work on the window's own thread (opening a big recording) that keeps
// the window alive: the work calls Step often; Step lets the event loop turn
// now and then, so the window repaints, and once the work has run a while it
// shows a progress bar with a cancel button over the start of the status bar.
// Once the event loop has turned for the work, the window takes no input but
// Esc (which cancels) and the button, until the work ends.
class LoadProgress : public QWidget {
public:
    // `window`: the window whose input is held back. The bar lies over the
    // left of `statusBar`, `width()` wide.
    LoadProgress(QWidget *window, QWidget *statusBar, std::function<int()> width);
    ~LoadProgress() override;

    // A session of work; a Begin inside a running session joins it.
    void Begin();
    void End();
    bool Running() const { return depth_ > 0; }

    // What the bar says, and whether the work can still be cancelled.
    void SetPhase(const QString &text, bool cancellable);
    // Progress of the work; total 0 when unknown. Lets the event loop turn when
    // it is time. False once the work is cancelled.
    bool Step(qint64 done = 0, qint64 total = 0);
    bool Cancelled() const { return cancelled_; }
    // As the button and Esc do; nothing once the work cannot be cancelled.
    void Cancel();

    // Milliseconds of work before the bar shows, and between two turns of the event loop.
    int ShowAfter = 300;
    int TurnEvery = 25;
    // Runs at every turn of the event loop the work allows (for tests).
    std::function<void()> OnTurn;

    QProgressBar *Bar() const { return bar_; }
    QToolButton *CancelButton() const { return button_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowBar();
    void Place();
    void Turn();

    QWidget *window_;
    QWidget *statusBar_;
    std::function<int()> width_;
    QLabel *label_;
    QProgressBar *bar_;
    QToolButton *button_;
    QElapsedTimer started_;
    QElapsedTimer lastTurn_;
    int depth_ = 0;
    bool cancelled_ = false;
    bool cancellable_ = true;
    bool holding_ = false; // the input filter is installed
};
