// The about box and the version table it reads.

#include "Dialogs.h"
#include "FormFixture.h"
#include "QmvError.h"
#include "TForm1.h"
#include "TForm2.h"
#include "VersionInfo.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <functional>
#include <memory>

using namespace formfixture;

namespace {

// Path prefix of the version strings for the translation 0x04B00411. Its two 16-bit halves appear
// swapped in the path, just as the english row's 0x04E40409 appears as 040904E4.
const QString kJa = QStringLiteral("\\StringFileInfo\\041104B0\\");

} // namespace

// Drives the about box through the main window's menu with message boxes caught, and checks
// ReadVersionString against hand-made version resources.
class TestAbout : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this before each test function: a fresh, shown main window and an empty message
    // list.
    void init();
    void cleanup();

    void versionKeys();
    void readVersionString_data();
    void readVersionString();
    void noTranslationFails();
    void boxShowsTheProgram();
    void closedByOkCloseBoxOrEscape_data();
    void closedByOkCloseBoxOrEscape();
    void centredOnTheScreen();
    void withoutVersionTable();
    void brokenVersionTableIsReported();

private:
    // Opens the box from the menu, lets `look` see it, then closes it with Escape.
    void ShowAbout(const std::function<void(TForm2 &)> &look)
    {
        // Set inside the modal loop that About1's trigger runs; if it is still false afterwards,
        // no TForm2 came up.
        bool seen = false;
        OnModal([&](QWidget *w) {
            // The modal widget must be the box itself, so the cast fails for any other modal
            // window.
            auto *box = dynamic_cast<TForm2 *>(w);
            QVERIFY(box);
            seen = true;
            look(*box);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // Returns only after the box has closed, since the Escape key sent in the callback ends
        // its modal loop.
        form_->About1->trigger();
        QVERIFY(seen);
        QVERIFY(form_->findChildren<TForm2 *>().isEmpty()); // released when it closed
    }

    std::unique_ptr<TForm1> form_;
    QStringList errors_;
};

void TestAbout::init()
{
    errors_.clear();
    // Every message box text, of any kind, lands in errors_, so tests that expect the list to stay
    // empty catch any dialog at all.
    dialogs::SetMessageHook([this](dialogs::Kind, const QString &t) { errors_ << t; });
    form_ = ShowForm();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestAbout::cleanup()
{
    // The form goes first, while the hooks are still set. Then the version resource that tests may
    // replace is restored to the built one.
    form_.reset();
    SetProgramVersionResource(&BuiltVersionResource());
    ClearDialogHooks();
}

void TestAbout::versionKeys()
{
    // The key table has 13 entries; indices 3, 5 and 12 are spot-checked by name.
    QCOMPARE(VersionKeys.size(), size_t(13));
    QCOMPARE(QString::fromLatin1(VersionKeys[3]), QStringLiteral("FileVersion"));
    QCOMPARE(QString::fromLatin1(VersionKeys[5]), QStringLiteral("LegalCopyright"));
    QCOMPARE(QString::fromLatin1(VersionKeys[12]), QStringLiteral("Division"));
}

void TestAbout::readVersionString_data()
{
    QTest::addColumn<QList<quint32>>("translations");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    // Each row gives the translation list, the path and value of the one stored string, the key
    // index to read, and what result must hold after the call.
    const QList<quint32> ja{0x04B00411};
    QTest::newRow("file version") << ja << kJa + "FileVersion" << "1.0.0.1" << 3 << "1.0.0.1";
    // A stored value stops at its first NUL character.
    QTest::newRow("ends at a zero") << ja << kJa + "LegalCopyright" << QStringLiteral("(C) X") + QChar(0) + "junk" << 5
                                    << "(C) X";
    // Index 3 reads FileVersion, so a string stored under another key leaves result unchanged.
    QTest::newRow("missing key") << ja << kJa + "Comments" << "c" << 3 << "unchanged";
    QTest::newRow("empty value") << ja << kJa + "FileVersion" << "" << 3 << "unchanged";
    // Only the first translation is looked up. Here that is the english one, while the string sits
    // under the other path.
    QTest::newRow("first translation only") << QList<quint32>{0x04E40409, 0x04B00411} << kJa + "FileVersion" << "2" << 3
                                            << "unchanged";
    QTest::newRow("english") << QList<quint32>{0x04E40409} << "\\StringFileInfo\\040904E4\\FileVersion" << "3" << 3
                             << "3";
    // Index 13 is one past the last key; it changes nothing and does not throw.
    QTest::newRow("index out of the table") << ja << kJa + "FileVersion" << "1" << 13 << "unchanged";
}

void TestAbout::readVersionString()
{
    QFETCH(QList<quint32>, translations);
    QFETCH(QString, path);
    QFETCH(QString, stored);
    QFETCH(int, index);
    QFETCH(QString, expected);
    VersionResource r;
    r.Translations = translations;
    r.Strings.insert(path, stored);
    QString result = QStringLiteral("unchanged");
    // result is an in-out argument and keeps its old value whenever no value is found.
    ReadVersionString(&r, index, result);
    QCOMPARE(result, expected);

    result = QStringLiteral("unchanged");
    // A null resource is accepted for every row and leaves result untouched.
    ReadVersionString(nullptr, index, result);
    QCOMPARE(result, QStringLiteral("unchanged"));
}

void TestAbout::noTranslationFails()
{
    VersionResource r;
    r.Strings.insert(kJa + "FileVersion", QStringLiteral("1"));
    QString result = QStringLiteral("x");
    // An empty translation list makes the call throw QmvError, and result still keeps its old
    // value.
    try {
        ReadVersionString(&r, 3, result);
        QFAIL("no failure");
    } catch (const QmvError &e) {
        QCOMPARE(e.Message(), QStringLiteral("情報の取得に失敗しました"));
    }
    QCOMPARE(result, QStringLiteral("x"));
}

void TestAbout::boxShowsTheProgram()
{
    ShowAbout([&](TForm2 &box) {
        // The box is parented to the main window and is 430 by 128, with only a close button in
        // its title bar.
        QCOMPARE(box.parentWidget(), form_.get());
        QCOMPARE(box.windowTitle(), QStringLiteral("バージョン情報"));
        QCOMPARE(box.size(), QSize(430, 128));
        QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(box.Label1->text(), QStringLiteral("Qm Vozo"));
        QCOMPARE(box.Label1->geometry(), QRect(80, 12, 129, 34));
        QVERIFY(box.Label1->font().italic());
        QCOMPARE(box.Label1->font().pixelSize(), 27);
        // The version of the running program, as the build gave it.
        QCOMPARE(box.verLabel->text(), QStringLiteral("Version : ") + QCoreApplication::applicationVersion());
        // Keeps the comparison above from passing with an empty version on both sides.
        QVERIFY(!QCoreApplication::applicationVersion().isEmpty());
        QCOMPARE(box.verLabel->pos(), QPoint(96, 56));
        QCOMPARE(box.company->pos(), QPoint(96, 76));
        QCOMPARE(box.company->font().pixelSize(), 11);
        QVERIFY(!box.company->text().isEmpty());
        QVERIFY(box.copyright->text().startsWith(QStringLiteral("Copyright (C) ")));
        QCOMPARE(box.Button1->text(), QStringLiteral("OK"));
        QCOMPARE(box.Button1->geometry(), QRect(328, 16, 75, 25));
        // The program's icon, its own size.
        QCOMPARE(box.Image1->pos(), QPoint(24, 16));
        QCOMPARE(box.Image1->size(), QSize(32, 32));
        const QImage icon = box.Image1->pixmap().toImage();
        QCOMPARE(icon.size(), QSize(32, 32));
        // An opaque pixel inside the icon shows that a real image was drawn, not an empty 32 by 32
        // pixmap.
        QCOMPARE(icon.pixelColor(16, 8).alpha(), 255);
    });
    // Showing the box with the built version table raises no message at all.
    QVERIFY(errors_.isEmpty());
}

void TestAbout::closedByOkCloseBoxOrEscape_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("OK") << 0;
    QTest::newRow("close box") << 1;
    QTest::newRow("Escape") << 2;
}

void TestAbout::closedByOkCloseBoxOrEscape()
{
    QFETCH(int, how);
    // Read inside the callback, after the box has closed but before it is released.
    int result = -1;
    QPointer<TForm2> seen;
    OnModal([&](QWidget *w) {
        seen = dynamic_cast<TForm2 *>(w);
        QVERIFY(seen);
        // 0 clicks OK, 1 closes the box by its close button and 2 presses Escape; only OK accepts.
        if (how == 0)
            QTest::mouseClick(seen->Button1, Qt::LeftButton);
        else if (how == 1)
            seen->close();
        else
            QTest::keyClick(seen, Qt::Key_Escape);
        result = seen->result();
    });
    form_->About1->trigger();
    QCOMPARE(result, how == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // The QPointer is cleared once the box has been deleted after closing.
    QVERIFY(seen.isNull()); // released
}

void TestAbout::centredOnTheScreen()
{
    // With the main window in the screen's corner, a box centred on its parent would be far from
    // the screen's centre, so the check tells the two apart.
    form_->move(0, 0);
    const QRect area = form_->screen()->availableGeometry();
    ShowAbout([&](TForm2 &box) {
        const QPoint centre = box.frameGeometry().center(); // the window with its frame
        // One pixel of slack allows for the rounding of odd sizes; on failure, the message gives
        // the frame geometry.
        QVERIFY2(qAbs(centre.x() - area.center().x()) <= 1 && qAbs(centre.y() - area.center().y()) <= 1,
                 qPrintable(QDebug::toString(box.frameGeometry())));
    });
}

void TestAbout::withoutVersionTable()
{
    // With no version resource, the labels get their prefixes with nothing after them, and no
    // message is raised.
    SetProgramVersionResource(nullptr);
    ShowAbout([](TForm2 &box) {
        QCOMPARE(box.verLabel->text(), QStringLiteral("Version : "));
        QCOMPARE(box.copyright->text(), QStringLiteral("Copyright (C) "));
    });
    QVERIFY(errors_.isEmpty());
}

void TestAbout::brokenVersionTableIsReported()
{
    VersionResource broken; // strings but no translation table
    broken.Strings.insert(kJa + "FileVersion", QStringLiteral("9"));
    SetProgramVersionResource(&broken);
    ShowAbout([](TForm2 &box) {
        // The labels not filled keep their design captions.
        QCOMPARE(box.verLabel->text(), QStringLiteral("verLabel"));
        QCOMPARE(box.company->text(), QStringLiteral("company"));
    });
    // The failure shows exactly one message, the QmvError text, and nothing else.
    QCOMPARE(errors_, QStringList{QStringLiteral("情報の取得に失敗しました")});
}

int main(int argc, char **argv)
{
    // Runs the tests under the program's own application; a failure that reaches its last resort
    // fails the whole run.
    return RunWithApplication<TestAbout>(argc, argv);
}

#include "tst_about.moc"
