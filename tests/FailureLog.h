#pragma once

// Failures that components report where Qt calls them, collected instead of shown.

#include "Guarded.h"

#include <QStringList>

struct FailureLog {
    FailureLog()
    {
        SetFailureReporter([this](const QString &text) { Texts << text; });
    }
    ~FailureLog() { SetFailureReporter(nullptr); }
    FailureLog(const FailureLog &) = delete;
    FailureLog &operator=(const FailureLog &) = delete;

    QStringList Texts;
};
