/*
 * Gives the application a last-resort handler for failures and sets up what every viewer window
 * relies on. notify passes each event to QApplication; if a std::exception escapes, it counts it,
 * logs the receiver's class and the event type, hands it to ReportFailure and returns false, so
 * the loop goes on. SetUpApplication sets names and icon, sends reported failures to the error
 * dialog, substitutes fonts and sets a Japanese default locale.
 */
#include "TApplication.h"

#include "Dialogs.h"
#include "Guarded.h"
#include "ProgramIcon.h"
#include "ViewerFonts.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        // Qt's frames in between are already lost: a guard is missing where Qt called us.
        ++lastResorts_;
        qWarning("QmVozo: a failure reached the event loop unguarded (%s, event %d): %s",
                 receiver ? receiver->metaObject()->className() : "null", int(event->type()),
                 qUtf8Printable(FailureText(e)));
        ReportFailure(e);
    }
    // Reached only after a caught failure: the event counts as not handled.
    return false;
}

void SetUpApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("QmVozo"));
    app.setApplicationVersion(QStringLiteral(QMV_VERSION));
    app.setWindowIcon(ProgramIcon());
    SetFailureReporter([](const QString &text) { dialogs::ShowError(text); });

    SubstituteDesignFonts();

    // Standard dialogs speak the UI's language.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto *qt = new QTranslator(&app);
    // The translator stays a child of app even when loading fails; it is installed only if
    // qtbase's Japanese translation was found in Qt's translations directory.
    if (qt->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
}
