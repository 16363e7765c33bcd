#pragma once

// The main window as the benchmarks that drive it show it, with a 1000 x 600
// plot, and the longest wait between two turns of the event loop while it works.

#include "TForm1.h"
#include "Tgw_XYPlot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>

inline std::unique_ptr<TForm1> MakeForm()
{
    auto form = std::make_unique<TForm1>();
    form->XYPlot1->setFixedSize(1000, 600);
    form->show();
    // Paints only reach a window once it is exposed.
    while (!form->windowHandle() || !form->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return form;
}

// The longest time between two turns of the event loop, from Start to Stop.
class LoopGaps {
public:
    LoopGaps()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Mark(); });
    }
    void Start()
    {
        clock_.start();
        last_ = 0;
        worst_ = 0;
        timer_.start();
    }
    // Milliseconds.
    double Stop()
    {
        Mark();
        timer_.stop();
        return double(worst_) / 1e6;
    }

private:
    void Mark()
    {
        const qint64 now = clock_.nsecsElapsed();
        worst_ = std::max(worst_, now - last_);
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
};
