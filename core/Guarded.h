#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

// A failure ends where Qt calls our code: an event handler, a slot, a timer, or
// a callback a component runs from its own event handler. Qt's frames are not
// built for exceptions: one thrown through them leaves their objects unfreed.

// Shows a failure's message to the user. The application installs its error
// dialog at start-up; until then (and in tests of components) the message goes
// to the warning log.
using FailureReporter = std::function<void(const QString &message)>;
void SetFailureReporter(FailureReporter reporter);

// What the user is told of a failure: QmvError's message, "メモリが足りません。"
// for std::bad_alloc, what() of any other std::exception.
QString FailureText(const std::exception &e);
// Hands the failure's text to the reporter.
void ReportFailure(const std::exception &e);

// Runs `f`; a std::exception it throws is reported and goes no further.
// True when `f` returned normally.
template <class F>
bool Guarded(F &&f)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception &e) {
        ReportFailure(e);
        return false;
    }
}
