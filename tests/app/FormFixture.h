#pragma once

// Pieces shared by the tests that drive the real main window.

#include "Dialogs.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace formfixture {

// A new main window, shown; a non-empty `programDir` stands in for the program's folder.
inline std::unique_ptr<TForm1> ShowForm(const QString &programDir = {})
{
    auto form = std::make_unique<TForm1>();
    if (!programDir.isEmpty())
        form->ProgramDir = programDir;
    form->show();
    return form;
}

// Message boxes are caught instead of shown: errors go to `errors`, the rest to
// `messages`; both lists start empty.
inline void CatchMessages(QStringList &messages, QStringList &errors)
{
    messages.clear();
    errors.clear();
    dialogs::SetMessageHook([&messages, &errors](dialogs::Kind k, const QString &t) {
        (k == dialogs::Kind::Error ? errors : messages) << t;
    });
}

// Every dialog hook a test may have set, dropped.
inline void ClearDialogHooks()
{
    dialogs::SetMessageHook(nullptr);
    dialogs::SetQuestionHook(nullptr);
    dialogs::SetFileDialogHook(nullptr);
    dialogs::SetColorDialogHook(nullptr);
}

// Runs `check` on the next modal window once it is up; the test goes on after it closes.
inline void OnModal(std::function<void(QWidget *)> check)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            check(w);
        }
    });
    timer->start();
}

// Drops `paths` on `target` as the window system delivers a drop; whether the
// target took it (a drop it refuses on entering is not sent).
inline bool SendDrop(QWidget *target, const QStringList &paths)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return true;
}

// The body of main(): the program's own application, set up as it starts, runs `Test`.
// A failure that reaches the application's last resort fails the run: the
// warning it logs names the test function it happened in.
template <typename Test>
int RunWithApplication(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    SetUpApplication(app);
    Test t;
    const int failed = QTest::qExec(&t, argc, argv);
    if (app.LastResorts() > 0) {
        qCritical("FAIL: %d failure(s) reached the event loop unguarded", app.LastResorts());
        return failed + 1;
    }
    return failed;
}

} // namespace formfixture
