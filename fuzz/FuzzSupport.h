#pragma once

// What every fuzz target shares: a failed check that libFuzzer keeps as a
// crash, and the one Qt application the painting targets need.

#include <QByteArray>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

// An oracle mismatch: says what and where, then aborts so that the input is saved.
#define FUZZ_CHECK(cond, ...)                                                                       \
    do {                                                                                            \
        if (!(cond)) {                                                                              \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);           \
            std::fprintf(stderr, "" __VA_ARGS__);                                                   \
            std::fprintf(stderr, "\n");                                                             \
            std::abort();                                                                           \
        }                                                                                           \
    } while (0)

namespace fuzzsupport {

// Fonts and painting on images need a GUI application; there is no screen.
inline void StartGuiApplication(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Warnings about odd fonts and sizes would drown the fuzzer's own output.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    // Never destroyed: at exit it would outlive statics of Qt it still uses.
    static QGuiApplication *app = new QGuiApplication(*argc, *argv);
    (void)app;
}

} // namespace fuzzsupport
