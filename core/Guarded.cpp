/*
 * Turns a caught exception into user-facing text and hands it to the one installed reporter, or to
 * the warning log while none is set.
 */
#include "Guarded.h"

#include "QmvError.h"

#include <QtGlobal>

#include <new>

namespace {
FailureReporter &TheReporter()
{
    static FailureReporter reporter;
    return reporter;
}
} // namespace

void SetFailureReporter(FailureReporter reporter) { TheReporter() = std::move(reporter); }

QString FailureText(const std::exception &e)
{
    // Its own QString is taken as it is, not its what() decoded as local 8-bit text below.
    if (const auto *error = dynamic_cast<const QmvError *>(&e))
        return error->Message();
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("メモリが足りません。");
    return QString::fromLocal8Bit(e.what());
}

void ReportFailure(const std::exception &e)
{
    const QString text = FailureText(e);
    if (TheReporter())
        TheReporter()(text);
    else
        qWarning("%s", qUtf8Printable(text));
}
