#include "TApplication.h"

#include "Dialogs.h"
#include "ProgramIcon.h"
#include "QmvError.h"

#include <QFont>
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
    } catch (const QmvError &e) {
        dialogs::ShowError(e.Message());
    } catch (const std::bad_alloc &) {
        dialogs::ShowError(QStringLiteral("メモリが足りません。"));
    } catch (const std::exception &e) {
        dialogs::ShowError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void SetUpApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("QmVozo"));
    app.setApplicationVersion(QStringLiteral(QMV_VERSION));
    app.setWindowIcon(ProgramIcon());

    // The design names Windows' Japanese fonts; here they resolve to IPA's.
    for (const char *name : {"ＭＳ Ｐゴシック", "MS PGothic", "ＭＳ ゴシック", "MS Gothic", "MS UI Gothic"}) {
        QFont::insertSubstitutions(QString::fromUtf8(name),
                                   {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                    QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")});
    }
    for (const char *name : {"Arial", "Tahoma", "MS Sans Serif"})
        QFont::insertSubstitutions(QString::fromUtf8(name), {QStringLiteral("Liberation Sans")});

    // Standard dialogs speak the UI's language.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
}
