// Failures end where Qt calls our code and reach the user through the error dialog.

#include "Dialogs.h"
#include "Guarded.h"
#include "HintFilter.h"
#include "OwnerDrawDelegate.h"
#include "QmvError.h"
#include "TApplication.h"
#include "TStatusBar.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QtTest>

#include <new>
#include <stdexcept>

namespace {

// An object whose own event handler throws: nothing of ours guards it.
class Thrower : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw QmvError(QStringLiteral("最後の砦"));
        return QObject::event(e);
    }
};

} // namespace

class TestFailures : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void errorDialogTexts_data();
    void errorDialogTexts();
    void lastResortReportsAndCounts();
    void windowCallbacksAreGuarded_data();
    void windowCallbacksAreGuarded();

private:
    QStringList errors_;
    int lastResorts_ = 0;
};

void TestFailures::init()
{
    errors_.clear();
    // Every message routed through the hook must be an error; the text is appended to errors_, so
    // each test can compare exactly what the error dialog would have shown.
    dialogs::SetMessageHook([this](dialogs::Kind k, const QString &t) {
        QCOMPARE(k, dialogs::Kind::Error);
        errors_ << t;
    });
    // The application's last-resort counter lives for the whole run, so each test compares against
    // this snapshot rather than against zero.
    lastResorts_ = static_cast<TApplication *>(qApp)->LastResorts();
}

void TestFailures::cleanup()
{
    // Removes the hook so nothing after this test appends to errors_.
    dialogs::SetMessageHook(nullptr);
}

void TestFailures::errorDialogTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the program's own failure") << "qmv" << "ファイル a.PRN を開けません。";
    QTest::newRow("out of memory") << "memory" << "メモリが足りません。";
    QTest::newRow("any other exception") << "std" << "vector::_M_range_check";
}

// The reporter the application installs at start-up is its error dialog.
void TestFailures::errorDialogTexts()
{
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    // Guarded returns false when the callable threw and reports the exception text; the empty
    // callable shows that a run without a throw returns true and adds no message.
    const bool finished = Guarded([&] {
        if (kind == "qmv")
            throw QmvError(shown);
        if (kind == "memory")
            throw std::bad_alloc();
        // For the "std" row the exception's what() text is expected in the dialog unchanged.
        throw std::out_of_range(shown.toStdString());
    });
    QVERIFY(!finished);
    QCOMPARE(errors_, QStringList{shown});
    QVERIFY(Guarded([] {}));
    QCOMPARE(errors_.size(), 1);
}

// What got past every guard is still shown, and counted, and logged.
void TestFailures::lastResortReportsAndCounts()
{
    Thrower thrower;
    QEvent e(QEvent::User);
    // ignoreMessage both hides the expected warning and fails the test if no warning matching
    // "unguarded" followed by the thrown text is printed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unguarded.*最後の砦")));
    QCoreApplication::sendEvent(&thrower, &e);
    QCOMPARE(errors_, QStringList{"最後の砦"});
    // Exactly one more last-resort report: the exception left event delivery and reached the
    // application's handler.
    QCOMPARE(static_cast<TApplication *>(qApp)->LastResorts(), lastResorts_ + 1);
}

void TestFailures::windowCallbacksAreGuarded_data()
{
    QTest::addColumn<QString>("callback");
    QTest::newRow("owner-drawn list item") << "draw";
    QTest::newRow("hint of the control under the mouse") << "hint";
    QTest::newRow("status bar resize") << "resize";
}

// Our widgets run the window's handlers from inside Qt's event delivery.
void TestFailures::windowCallbacksAreGuarded()
{
    QFETCH(QString, callback);
    // Any QPainter warning while the throwing callback runs fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter")));
    // A generic lambda takes whatever arguments each callback passes, so one thrower serves all
    // three rows.
    const auto fail = [](auto &&...) { throw QmvError(QStringLiteral("描画できません")); };
    if (callback == "draw") {
        QListWidget list;
        list.resize(120, 60);
        list.addItem(QStringLiteral("W1"));
        // The list parents the delegate; grab() paints the list, which calls the owner-draw
        // callback.
        list.setItemDelegate(new OwnerDrawDelegate(16, true, fail, &list));
        list.grab();
    } else if (callback == "hint") {
        HintFilter filter(fail, nullptr);
        QWidget w;
        w.setToolTip(QStringLiteral("hint"));
        w.installEventFilter(&filter);
        QEvent enter(QEvent::Enter);
        // The widget has a tooltip and the filter sees the Enter event, which reaches the hint
        // callback.
        QCoreApplication::sendEvent(&w, &enter);
    } else {
        TStatusBar bar;
        bar.OnResize = fail;
        QResizeEvent resize(QSize(300, 20), QSize(200, 20));
        QCoreApplication::sendEvent(&bar, &resize);
    }
    // Painting may call the callback more than once, so only "at least one message, all of them
    // this text" is checked.
    QVERIFY(!errors_.isEmpty());
    QCOMPARE(errors_, QStringList(errors_.size(), QStringLiteral("描画できません")));
    // An unchanged counter means the widget's own guard caught the exception before the last
    // resort.
    QCOMPARE(static_cast<TApplication *>(qApp)->LastResorts(), lastResorts_);
}

// The program's application, set up as it starts; one test uses its last resort on purpose.
int main(int argc, char **argv)
{
    // Must be set before TApplication is constructed, because the platform plugin is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    SetUpApplication(app);
    TestFailures t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_failures.moc"
