// The page "波形表示設定" and the settings files, through the real window.

#include "ChannelTable.h"
#include "Dialogs.h"
#include "FormFixture.h"
#include "TColorRefBtn.h"
#include "TForm1.h"
#include "NumberText.h"
#include "QmvError.h"
#include "TIniKv.h"
#include "TStatusBar.h"
#include "Tgw_LineAttr.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"
#include "TestFiles.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace formfixture;
using testfiles::Recording;

namespace {

// Text of the box for a multiplier that is not a number; its carriage returns show as line breaks
// in the real box, as badMultiplierBox checks.
const QString kBadMultiplier = QStringLiteral(
    "不正な入力です。倍率には数値を入力してください\r\r倍率を\"1\"に設定します");

const QList<TColor> kDesignColours = {65280, 255, 16711680, 65535, 8421504, 181, 16776960, 2391401,
                                      8421376, 4227327, 16711935, 16777215, 2173040, 7732479, 32768, 3851672};

QByteArray ReadAll(const QString &path)
{
    // A missing or unreadable file reads as empty bytes, which the startsWith and compare checks
    // then reject.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The captions the dialog's type list shows.
QStringList ShownFilters(QFileDialog &d)
{
    QStringList out;
    // fileTypeCombo is the type list inside Qt's own file dialog; if it is not found the result is
    // empty and the caption checks fail.
    if (auto *combo = d.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
    return out;
}

} // namespace

// Each slot runs on a fresh window and temporary folder from init; message and dialog hooks are
// set per slot and cleared again in cleanup.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pageFollowsActiveChannel();
    void applyStoresAndRebuilds();
    void applyToHiddenOrMissingChannel();
    void badMultiplier_data();
    void badMultiplier();
    void badMultiplierBox();
    void revertAndSelectionDiscardEdits();
    void largestMultipliersComeBack_data();
    void largestMultipliersComeBack();
    void realColourDialog();

    void saveWritesEveryChannel();
    void saveKeepsOtherSections();
    void saveOverLoneCarriageReturn();
    void saveFailureKeepsOldFile_data();
    void saveFailureKeepsOldFile();
    void roundTrip();
    void loadOnlyLine3();
    void handEditedColours_data();
    void handEditedColours();
    void loadHidesChannel16();
    void openDialogForSettings();
    void damagedOrForeignFile_data();
    void damagedOrForeignFile();

private:
    QString Path(const QString &name) const { return QDir(dir_->path()).filePath(name); }
    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        return testfiles::Write(QDir(dir_->path()), name, bytes);
    }
    // Three rows keep the curves short enough to check point by point; the checks below take point
    // i of channel c as i * 10 + c before scaling, e.g. 12 for channel 2 at point 1.
    void LoadRecording(int waves, int rows = 3)
    {
        const QString p = WriteFile(QStringLiteral("rec%1.PRN").arg(waves), testfiles::Bytes(Recording(waves, rows)));
        form_->LoadDataFile(p);
        form_->RebuildAllChannels();
    }
    void Select(int index)
    {
        QListWidget *list = form_->CheckListBox1;
        // Selects by a real click 20 pixels right of the item's centre and fails at once if that
        // row did not become current.
        const QRect r = list->visualItemRect(list->item(index));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center() + QPoint(20, 0));
        QCOMPARE(list->currentRow(), index);
    }
    void TypeMultiplier(const QString &text)
    {
        // Empties the field first so the typed text replaces what was there rather than joining
        // it.
        form_->Edit1->selectAll();
        QTest::keyClick(form_->Edit1, Qt::Key_Delete);
        // QTest types ASCII only; other text is put in as an input method would.
        bool ascii = true;
        // One non-ASCII character, such as the full-width digit in badMultiplier_data, sends the
        // whole text through insert.
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(form_->Edit1, text);
        else
            form_->Edit1->insert(text);
    }
    // What the user picks in the colour dialog next; nullopt cancels.
    void AnswerColour(std::optional<QColor> colour)
    {
        // The hook stores the colour the dialog opened with in colourPreset_, then answers; an
        // empty optional acts as a cancel.
        dialogs::SetColorDialogHook([this, colour](QColorDialog &d) {
            colourPreset_ = d.currentColor();
            return colour;
        });
    }
    // Through the top-level error handler, as a user's drop.
    void Drop(const QString &path) { QVERIFY(SendDrop(form_.get(), {path})); }
    void SaveTo(const QString &path)
    {
        // Every file dialog this save opens is answered with path.
        dialogs::SetFileDialogHook([path](QFileDialog &) { return std::optional<QString>(path); });
        form_->Save1Click(); // a failure reaches the caller
        dialogs::SetFileDialogHook(nullptr);
    }
    QString Panel2() const { return form_->StatusBar1->Panels(2).Text; }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
    // Filled by init's hook: Error reports go to errors_, ErrorBox ones to boxes_, every other
    // kind to messages_.
    QStringList messages_, errors_, boxes_;
    // The colour the last hooked colour dialog opened with.
    QColor colourPreset_;
};

void TestSettings::init()
{
    // QtTest runs every slot on the same object, so the lists would otherwise still hold entries
    // from an earlier slot.
    messages_.clear();
    errors_.clear();
    boxes_.clear();
    dialogs::SetMessageHook([this](dialogs::Kind k, const QString &t) {
        (k == dialogs::Kind::Error ? errors_ : k == dialogs::Kind::ErrorBox ? boxes_ : messages_) << t;
    });
    dir_ = std::make_unique<QTemporaryDir>();
    form_ = ShowForm(dir_->path());
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestSettings::cleanup()
{
    form_.reset();
    ClearDialogHooks();
}

// ---------------------------------------------------------------------------
// The page

void TestSettings::pageFollowsActiveChannel()
{
    TForm1 &f = *form_;
    QCOMPARE(f.Label8->text(), QStringLiteral("色"));
    QCOMPARE(f.Label9->text(), QStringLiteral("倍率(&P)"));
    QCOMPARE(f.Label9->buddy(), f.Edit1);
    QCOMPARE(f.Label3->font().pixelSize(), 15);
    QCOMPARE(f.ColorRefBtn1->size(), QSize(53, 20));
    QCOMPARE(f.Edit1->width(), 125);
    QCOMPARE(f.Button2->text(), QStringLiteral("適用"));
    QCOMPARE(f.Button2->size(), QSize(75, 25));
    QCOMPARE(f.Button4->text(), QStringLiteral("現在の設定に戻す"));
    QCOMPARE(f.Button4->size(), QSize(117, 25));
    for (QWidget *w : {static_cast<QWidget *>(f.Label3), static_cast<QWidget *>(f.ColorRefBtn1),
                       static_cast<QWidget *>(f.Edit1), static_cast<QWidget *>(f.Button2)})
        QCOMPARE(w->parentWidget(), f.TabSheet3);
    // The settings file's default folder and fence, as fixed by the window.
    QCOMPARE(f.sIni->DefaultDir(), ddApplication);
    QCOMPARE(f.sIni->Fence(), fnNone);

    // At first showing the page edits channel 1.
    QCOMPARE(f.Label3->text(), QStringLiteral("W1"));
    QCOMPARE(f.Edit1->text(), QStringLiteral("1"));
    QCOMPARE(f.ColorRefBtn1->Color(), colors::clLime);

    // Set before the recording loads, 0.5 must appear in the field once channel 3 is selected.
    f.ChannelTable[3].FPower = 0.5;
    LoadRecording(3);
    // List index 2 is channel 3, so the page's Tag reads 3 and both labels name W3.
    Select(2);
    QCOMPARE(f.TabSheet3->property("Tag").toInt(), 3);
    QCOMPARE(f.Label3->text(), QStringLiteral("W3: ch3"));
    QCOMPARE(f.Label10->text(), QStringLiteral("W3: ch3"));
    QCOMPARE(f.Edit1->text(), QStringLiteral("0.5"));
    QCOMPARE(f.ColorRefBtn1->Color(), colors::clBlue);
}

void TestSettings::applyStoresAndRebuilds()
{
    TForm1 &f = *form_;
    LoadRecording(3);
    Select(1);
    const Tgw_XYLine *line = f.FindSeries(2);
    const TColor chosen = RGBColor(10, 20, 30);
    // The dialog answers with RGB 10, 20, 30; the swatch takes it, but the curve stays red until
    // apply.
    AnswerColour(ToQColor(chosen));
    QTest::mouseClick(f.ColorRefBtn1, Qt::LeftButton);
    QCOMPARE(colourPreset_, QColor(255, 0, 0)); // preset with the swatch
    QCOMPARE(f.ColorRefBtn1->Color(), chosen);
    QCOMPARE(line->LineAttr()->Color(), colors::clRed); // not yet applied

    TypeMultiplier(QStringLiteral("2.5"));
    // Apply stores 2.5 and rebuilds channel 2's curve: point i becomes (i * 10 + 2) * 2.5, e.g. 30
    // at point 1.
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(f.ChannelTable[2].FPower, 2.5);
    QCOMPARE(line->LineAttr()->Color(), chosen);
    QVERIFY(line->Active());
    QCOMPARE(line->Count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(line->YValues()[i], (i * 10 + 2) * 2.5);
    // Shown from the grid's own column, not from a scaled copy of it.
    QVERIFY(f.Grid().RowsTimed(f.Grid().RowCount()));
    // The series' Y data starts one element past grid column 2, which skips the header row's
    // entry.
    QCOMPARE(line->SharedYValues().get(), f.Grid().ColumnNumbers(2).get() + 1);
    // Other channels are left alone.
    QCOMPARE(f.FindSeries(1)->YValues()[1], 11.0);

    // Revert shows what was stored.
    TypeMultiplier(QStringLiteral("7"));
    // Revert puts back the stored 2.5 over the typed 7 and keeps the colour, which the apply had
    // already stored.
    QTest::mouseClick(f.Button4, Qt::LeftButton);
    QCOMPARE(f.Edit1->text(), QStringLiteral("2.5"));
    QCOMPARE(f.ColorRefBtn1->Color(), chosen);

    // A multiplier of 0 puts the curve on the zero line.
    TypeMultiplier(QStringLiteral("0"));
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    QCOMPARE(line->YValues()[2], 0.0);
}

void TestSettings::applyToHiddenOrMissingChannel()
{
    TForm1 &f = *form_;
    LoadRecording(3);
    Select(1);
    QListWidgetItem *item = f.CheckListBox1->item(1);
    // setCheckState stands in for a user clicking the box.
    item->setCheckState(Qt::Unchecked); // as a click on the box
    QVERIFY(!f.FindSeries(2)->Active());
    TypeMultiplier(QStringLiteral("3"));
    // Applying to a hidden channel stores the multiplier and rebuilds its points, 12 * 3 = 36 at
    // point 1, yet leaves it hidden with its box unchecked.
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    QCOMPARE(f.ChannelTable[2].FPower, 3.0);
    QCOMPARE(f.FindSeries(2)->YValues()[1], 36.0);
    QVERIFY(!f.FindSeries(2)->Active());
    QCOMPARE(item->checkState(), Qt::Unchecked);

    // Without a recording the settings are stored and the series stays off.
    form_ = std::make_unique<TForm1>();
    form_->show();
    TForm1 &g = *form_;
    // Series 1 starts active with nothing loaded; the apply turns it off and leaves it with no
    // points.
    QVERIFY(g.FindSeries(1)->Active());
    TypeMultiplier(QStringLiteral("4"));
    QTest::mouseClick(g.Button2, Qt::LeftButton);
    QCOMPARE(g.ChannelTable[1].FPower, 4.0);
    QVERIFY(!g.FindSeries(1)->Active());
    QCOMPARE(g.FindSeries(1)->Count(), 0);
}

void TestSettings::badMultiplier_data()
{
    QTest::addColumn<QString>("text");
    for (const char *t : {"abc", "", "1.2.3", "1,5", "2e", "inf"})
        QTest::newRow(t) << QString::fromLatin1(t);
    QTest::newRow("full-width digit") << QStringLiteral("２");
}

void TestSettings::badMultiplier()
{
    QFETCH(QString, text);
    TForm1 &f = *form_;
    LoadRecording(3);
    Select(2);
    // A stored multiplier of 5 shows that a bad entry resets to 1 rather than keeping the old
    // value.
    f.ChannelTable[3].FPower = 5;
    // A colour is picked before the bad multiplier so the checks below can show the rest of the
    // apply still ran: point 1 of channel 3 is 10 + 3 = 13 at multiplier 1.
    AnswerColour(QColor(1, 2, 3));
    QTest::mouseClick(f.ColorRefBtn1, Qt::LeftButton);
    TypeMultiplier(text);
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    QCOMPARE(boxes_, QStringList{kBadMultiplier});
    QCOMPARE(f.ChannelTable[3].FPower, 1.0);
    QCOMPARE(f.Edit1->text(), QStringLiteral("1"));
    // The rest of the apply goes on: colour set, curve rebuilt at 1.
    QCOMPARE(f.FindSeries(3)->LineAttr()->Color(), RGBColor(1, 2, 3));
    QVERIFY(f.FindSeries(3)->Active());
    QCOMPARE(f.FindSeries(3)->YValues()[1], 13.0);
}

void TestSettings::badMultiplierBox()
{
    // Without the message hook the real message box appears, which OnModal inspects and closes
    // with its only button.
    dialogs::SetMessageHook(nullptr);
    TForm1 &f = *form_;
    TypeMultiplier(QStringLiteral("x"));
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *owner = nullptr;
    OnModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        owner = box->parentWidget();
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButton(box->buttons().constFirst()), QMessageBox::Ok);
        box->buttons().constFirst()->click();
    });
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("エラー"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(owner, static_cast<QWidget *>(&f));
    // The carriage returns show as line breaks.
    QCOMPARE(text, QString(kBadMultiplier).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // After the box the field holds the 1 the multiplier was reset to.
    QCOMPARE(f.Edit1->text(), QStringLiteral("1"));
}

void TestSettings::revertAndSelectionDiscardEdits()
{
    TForm1 &f = *form_;
    LoadRecording(3);
    // Colour 9, 9, 9 and multiplier 8 are only edits; Button4 throws both away, and neither
    // reached the curve or the table.
    AnswerColour(QColor(9, 9, 9));
    QTest::mouseClick(f.ColorRefBtn1, Qt::LeftButton);
    TypeMultiplier(QStringLiteral("8"));
    QTest::mouseClick(f.Button4, Qt::LeftButton);
    QCOMPARE(f.ColorRefBtn1->Color(), colors::clLime);
    QCOMPARE(f.Edit1->text(), QStringLiteral("1"));
    QCOMPARE(f.FindSeries(1)->LineAttr()->Color(), colors::clLime);
    QCOMPARE(f.ChannelTable[1].FPower, 1.0);

    // Cancelling the colour dialog keeps the swatch.
    AnswerColour(std::nullopt);
    QTest::mouseClick(f.ColorRefBtn1, Qt::LeftButton);
    QCOMPARE(f.ColorRefBtn1->Color(), colors::clLime);

    // Another channel selected with edits pending: they are gone.
    AnswerColour(QColor(9, 9, 9));
    QTest::mouseClick(f.ColorRefBtn1, Qt::LeftButton);
    TypeMultiplier(QStringLiteral("8"));
    // Moving to channel 2 and back to channel 1 drops the pending colour and multiplier.
    Select(1);
    Select(0);
    QCOMPARE(f.ColorRefBtn1->Color(), colors::clLime);
    QCOMPARE(f.Edit1->text(), QStringLiteral("1"));
    QCOMPARE(f.ChannelTable[1].FPower, 1.0);
}

void TestSettings::realColourDialog()
{
    TForm1 &f = *form_;
    QColor preset;
    bool japanese = false;
    // The real colour dialog runs: the hook reads its preset, looks for a label containing 色 and
    // accepts RGB 1, 2, 3.
    OnModal([&](QWidget *w) {
        auto *d = qobject_cast<QColorDialog *>(w);
        QVERIFY(d);
        preset = d->currentColor();
        // The standard dialogs speak the UI's language.
        for (const QLabel *l : d->findChildren<QLabel *>())
            japanese = japanese || l->text().contains(QStringLiteral("色"));
        d->setCurrentColor(QColor(1, 2, 3));
        d->accept();
    });
    QTest::mouseClick(f.ColorRefBtn1, Qt::LeftButton);
    // Channel 1's green swatch is the dialog's preset.
    QCOMPARE(preset, QColor(0, 255, 0));
    QCOMPARE(f.ColorRefBtn1->Color(), RGBColor(1, 2, 3));
    QVERIFY(japanese);

    // Esc cancels the real dialog, so the swatch keeps 1, 2, 3.
    OnModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    QTest::mouseClick(f.ColorRefBtn1, Qt::LeftButton);
    QCOMPARE(f.ColorRefBtn1->Color(), RGBColor(1, 2, 3));
}

// ---------------------------------------------------------------------------
// Settings files

void TestSettings::saveWritesEveryChannel()
{
    TForm1 &f = *form_;
    // Multiplier 0.25 on channel 2 and channel 16 hidden must show in the file's first and last
    // sections.
    f.ChannelTable[2].FPower = 0.25;
    f.ChannelTable[16].Visible = false;
    const QString path = Path(QStringLiteral("vozo1.qmv"));
    QString defaultSuffix;
    QStringList shown;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    bool confirms = false;
    // Empty at first, so the first Save is cancelled; the hook also records the dialog's suffix,
    // type captions, mode and overwrite prompt.
    std::optional<QString> answer; // cancel first
    dialogs::SetFileDialogHook([&](QFileDialog &d) {
        defaultSuffix = d.defaultSuffix();
        shown = ShownFilters(d);
        mode = d.acceptMode();
        confirms = !d.testOption(QFileDialog::DontConfirmOverwrite);
        return answer;
    });
    f.Save1->trigger();
    // A cancelled save writes nothing and leaves panel 2 empty.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(Panel2(), QString());
    QCOMPARE(defaultSuffix, QStringLiteral("qmv"));
    QCOMPARE(shown, (QStringList{"Qm Vozo設定ﾌｧｲﾙ(*.qmv)", "全てのﾌｧｲﾙ(*.*)"}));
    QCOMPARE(mode, QFileDialog::AcceptSave);
    QVERIFY(confirms);

    answer = path;
    f.Save1->trigger();
    // After the save panel 2 names the file without its folder, and sIni points at it.
    QCOMPARE(Panel2(), QStringLiteral("vozo1.qmv"));
    QCOMPARE(f.sIni->FileName(), path);
    const QByteArray bytes = ReadAll(path);
    QVERIFY(bytes.startsWith("[Line1]\r\nLineColor=0x0000FF00\r\nFPower=1\r\nvisible=1\r\n"
                             "[Line2]\r\nLineColor=0x000000FF\r\nFPower=0.25\r\nvisible=1\r\n"));
    QVERIFY(bytes.endsWith("[Line16]\r\nLineColor=0x003AC598\r\nFPower=1\r\nvisible=0\r\n"));
    // Exactly 16 sections, each with one LineColor key, so nothing else was written.
    QCOMPARE(bytes.count("LineColor="), 16);
    QCOMPARE(bytes.count("["), 16);
}

void TestSettings::saveKeepsOtherSections()
{
    // An existing file in CP932 with a comment line, a foreign section, and a lower-case [line1]
    // holding an extra key Mine.
    const QByteArray before = "; my notes\r\n[Extra]\r\nName=値\r\n\r\n[line1]\r\nFPower=9\r\nMine=1\r\n";
    const QString path = WriteFile(QStringLiteral("old.qmv"), cp932::Encode(QString::fromUtf8(before)));
    SaveTo(path);
    const QByteArray after = ReadAll(path);
    // The comment, the Extra section and the lower-case header stay, with FPower changed in place
    // to 1 and Mine kept.
    QVERIFY(after.startsWith(cp932::Encode(QStringLiteral("; my notes\r\n[Extra]\r\nName=値\r\n\r\n[line1]\r\nFPower=1\r\nMine=1\r\n"))));
    QCOMPARE(after.count("[Line1]"), 0); // the section is found whatever its letter case
    QCOMPARE(after.count("[Line2]"), 1);
    // Reading through sIni decodes 値 again and finds LineColor under Line1 in the section written
    // as line1.
    QCOMPARE(form_->sIni->ReadString(QStringLiteral("Extra"), QStringLiteral("Name"), {}), QStringLiteral("値"));
    QCOMPARE(form_->sIni->ReadString(QStringLiteral("Line1"), QStringLiteral("LineColor"), {}), QStringLiteral("0x0000FF00"));
}

// A hand-kept file whose last line ends in a lone CR: the keys written after
// it must stay keys of their own.
void TestSettings::saveOverLoneCarriageReturn()
{
    TForm1 &f = *form_;
    LoadRecording(16);
    // The section's only key line ends in a lone CR with no LF.
    const QString path = WriteFile(QStringLiteral("kept.qmv"), "[Line16]\r\nvisible=1\r");
    f.FindSeries(16)->LineAttr()->SetColor(RGBColor(1, 2, 3));
    SaveTo(path);
    // Grey before the load, so only the file can give back 1, 2, 3, and it can only if visible=1
    // and LineColor were read as separate keys.
    f.FindSeries(16)->LineAttr()->SetColor(colors::clGray);
    f.LoadSettingsFile(path);
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    QCOMPARE(f.FindSeries(16)->LineAttr()->Color(), RGBColor(1, 2, 3));
    // The new key follows the lone CR, which is kept as it was rather than turned into CRLF.
    QVERIFY(ReadAll(path).startsWith("[Line16]\r\nvisible=1\rLineColor=0x00030201\r\n"));
}

void TestSettings::saveFailureKeepsOldFile_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only file") << true;
    QTest::newRow("folder gone") << false;
}

void TestSettings::saveFailureKeepsOldFile()
{
    QFETCH(bool, readOnly);
    TForm1 &f = *form_;
    const QByteArray old = "[Line1]\r\nLineColor=0x00000001\r\n";
    QString path;
    // Read-only permissions make the existing file unwritable; in the other row the folder gone
    // does not exist, so the file cannot be created.
    if (readOnly) {
        path = WriteFile(QStringLiteral("ro.qmv"), old);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    } else {
        path = Path(QStringLiteral("gone/s.qmv"));
    }
    // Set beforehand so the check below shows a failed save leaves panel 2 alone.
    f.StatusBar1->SetPanelText(2, QStringLiteral("before.qmv"));
    QString message;
    // SaveTo lets the error out to here, where it becomes the message compared below.
    try {
        SaveTo(path);
    } catch (const QmvError &e) {
        message = e.Message();
    }
    QCOMPARE(message, path + QStringLiteral(" に書き込めません"));
    QCOMPARE(Panel2(), QStringLiteral("before.qmv"));
    if (readOnly)
        QCOMPARE(ReadAll(path), old);
    else
        QVERIFY(!QFileInfo::exists(path));
    // Hidden files counted too: the read-only row leaves only ro.qmv and the other row nothing, so
    // the failed write left no temporary file.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).size(), readOnly ? 1 : 0); // no temporary left
}

void TestSettings::largestMultipliersComeBack_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("power");
    // The largest finite double, its negative and the next double below it, each written with 17
    // significant digits.
    constexpr double largest = std::numeric_limits<double>::max();
    QTest::newRow("largest") << QStringLiteral("1.7976931348623157e308") << largest;
    QTest::newRow("largest, negative") << QStringLiteral("-1.7976931348623157e308") << -largest;
    QTest::newRow("one below the largest") << QStringLiteral("1.7976931348623155e308")
                                           << std::nextafter(largest, 0.0);
}

// Every multiplier the page accepts survives revert and apply, save and load.
void TestSettings::largestMultipliersComeBack()
{
    QFETCH(QString, typed);
    QFETCH(double, power);
    TForm1 &f = *form_;
    LoadRecording(3);
    Select(1);
    TypeMultiplier(typed);
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    // Apply must store exactly the double typed, with no rounding.
    QCOMPARE(f.ChannelTable[2].FPower, power);
    QTest::mouseClick(f.Button4, Qt::LeftButton);
    // Revert shows FormatNumber's text for the stored value, and applying that text again gives
    // the same double with no error box.
    QCOMPARE(f.Edit1->text(), QString::fromStdString(FormatNumber(power)));
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.join('\n')));
    QCOMPARE(f.ChannelTable[2].FPower, power);

    const QString path = Path(QStringLiteral("largest.qmv"));
    SaveTo(path);
    // Channels 2 and 3 are changed before the load, so the load must restore both.
    f.ChannelTable[2].FPower = 1;
    f.ChannelTable[3].FPower = 1;
    f.FindSeries(3)->LineAttr()->SetColor(colors::clGray);
    f.LoadSettingsFile(path);
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    QCOMPARE(f.ChannelTable[2].FPower, power);
    // The channels after it are read too.
    QCOMPARE(f.FindSeries(3)->LineAttr()->Color(), kDesignLineColors[2]);
}

void TestSettings::roundTrip()
{
    TForm1 &f = *form_;
    LoadRecording(16);
    // Eight colours and eight multipliers cycle over 16 channels by (n - 1) % 8: channel 9 gets
    // clBtnFace and 1.23456789012345 like channel 1, channel 16 gets 0x12345678 and 2.
    const QList<TColor> colours = {colors::clBtnFace, colors::clWindow, RGBColor(1, 2, 3), colors::clNone,
                                   colors::clBlack, colors::clWhite, -1, 0x12345678};
    const QList<double> powers = {1.23456789012345, -0.5, 0, 1e-300, 6.02214076e23, 0.1, -1234567.89012345, 2};
    for (int n = 1; n <= 16; ++n) {
        f.FindSeries(n)->LineAttr()->SetColor(colours[(n - 1) % colours.size()]);
        f.ChannelTable[size_t(n)].FPower = powers[(n - 1) % powers.size()];
        // Every third channel is hidden: 3, 6, 9, 12 and 15.
        f.ChannelTable[size_t(n)].Visible = n % 3 != 0;
    }
    const QString path = Path(QStringLiteral("round.qmv"));
    SaveTo(path);
    // clBtnFace is written as 0x8000000F, the form handEditedColours reads back.
    QVERIFY(ReadAll(path).contains("LineColor=0x8000000F\r\n"));

    // Everything else first, then the file brings the settings back.
    for (int n = 1; n <= 16; ++n) {
        f.FindSeries(n)->LineAttr()->SetColor(colors::clGray);
        // ChannelEntry{7, true} sets multiplier 7 and visible, values the file must overwrite.
        f.ChannelTable[size_t(n)] = ChannelEntry{7, true};
    }
    // Panel 2 is cleared so the file name it shows after the load comes from the load.
    f.StatusBar1->SetPanelText(2, QString());
    f.LoadSettingsFile(path);
    for (int n = 1; n <= 16; ++n) {
        QCOMPARE(f.FindSeries(n)->LineAttr()->Color(), colours[(n - 1) % colours.size()]);
        QCOMPARE(f.ChannelTable[size_t(n)].FPower, powers[(n - 1) % powers.size()]);
        QCOMPARE(f.ChannelTable[size_t(n)].Visible, n % 3 != 0);
        QCOMPARE(f.CheckListBox1->item(n - 1)->checkState(), n % 3 != 0 ? Qt::Checked : Qt::Unchecked);
        QCOMPARE(f.FindSeries(n)->Active(), n % 3 != 0);
    }
    QCOMPARE(Panel2(), QStringLiteral("round.qmv"));
    // The curves follow the multipliers, and the page shows channel 1 again.
    QCOMPARE(f.FindSeries(2)->YValues()[1], 12 * -0.5);
    QCOMPARE(f.Edit1->text(), QStringLiteral("1.23456789012345"));
    QCOMPARE(f.ColorRefBtn1->Color(), colors::clBtnFace);
}

void TestSettings::loadOnlyLine3()
{
    TForm1 &f = *form_;
    // Every channel starts at multiplier 3 and hidden, to see what the load does to channels the
    // file leaves out.
    for (int n = 1; n <= 16; ++n)
        f.ChannelTable[size_t(n)] = ChannelEntry{3, false};
    const QString path = WriteFile(QStringLiteral("three.qmv"), "[Line3]\r\nLineColor=0x00123456\r\nFPower=2\r\nvisible=0\r\n");
    f.LoadSettingsFile(path);
    // Channels without a section come back lime, multiplier 1 and visible, one colour for all,
    // even channel 2, drawn red after a fresh start; only channel 3 takes the file's values.
    for (int n = 1; n <= 16; ++n) {
        const bool three = n == 3;
        QCOMPARE(f.FindSeries(n)->LineAttr()->Color(), three ? 0x123456 : colors::clLime);
        QCOMPARE(f.ChannelTable[size_t(n)].FPower, three ? 2.0 : 1.0);
        QCOMPARE(f.ChannelTable[size_t(n)].Visible, !three);
        QCOMPARE(f.CheckListBox1->item(n - 1)->checkState(), three ? Qt::Unchecked : Qt::Checked);
    }
    QVERIFY(errors_.isEmpty());
}

void TestSettings::handEditedColours_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<TColor>("colour");
    QTest::newRow("decimal 255") << QByteArray("255") << TColor(5);
    QTest::newRow("0xFF") << QByteArray("0xFF") << colors::clRed;
    QTest::newRow("0x1") << QByteArray("0x1") << TColor(1);
    QTest::newRow("system colour") << QByteArray("0x8000000F") << colors::clBtnFace;
    QTest::newRow("more than eight digits") << QByteArray("0x0000FF00FF") << colors::clLime;
}

void TestSettings::handEditedColours()
{
    QFETCH(QByteArray, value);
    QFETCH(TColor, colour);
    // LF-only line endings here, unlike the CRLF files elsewhere.
    const QString path = WriteFile(QStringLiteral("hand.qmv"), "[Line2]\nLineColor=" + value + "\n");
    form_->LoadSettingsFile(path);
    QCOMPARE(form_->FindSeries(2)->LineAttr()->Color(), colour);
}

void TestSettings::loadHidesChannel16()
{
    TForm1 &f = *form_;
    LoadRecording(16);
    QVERIFY(f.FindSeries(16)->Active());
    const QString path = WriteFile(QStringLiteral("vozo1.qmv"), "[Line16]\r\nvisible=0\r\n");
    // The dropped file is taken as settings: the data file name below stays rec16.PRN.
    Drop(path);
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    QCOMPARE(f.CheckListBox1->item(15)->checkState(), Qt::Unchecked);
    QVERIFY(!f.FindSeries(16)->Active());
    QVERIFY(f.FindSeries(15)->Active());
    QCOMPARE(f.FindSeries(16)->Count(), 3); // hidden, not emptied
    QCOMPARE(Panel2(), QStringLiteral("vozo1.qmv"));
    // The lists keep the data: a settings file never touches the grid.
    QCOMPARE(f.CheckListBox1->count(), 16);
    QCOMPARE(f.DataFileName, Path(QStringLiteral("rec16.PRN")));
}

void TestSettings::openDialogForSettings()
{
    TForm1 &f = *form_;
    const QString path = WriteFile(QStringLiteral("o.qmv"), "[Line1]\r\nFPower=4\r\n");
    QString title;
    QStringList shown, filters;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    std::optional<QString> answer;
    dialogs::SetFileDialogHook([&](QFileDialog &d) {
        title = d.windowTitle();
        shown = ShownFilters(d);
        filters = d.nameFilters();
        mode = d.fileMode();
        return answer;
    });
    f.O1->trigger();
    QCOMPARE(title, QStringLiteral("Qm Vozoの設定値ﾌｧｲﾙを開く"));
    QCOMPARE(shown, (QStringList{"Qm Vozo設定ﾌｧｲﾙ(*.qmv)", "全てのﾌｧｲﾙ(*.*)"}));
    QCOMPARE(filters.size(), 2);
    QVERIFY(filters[1].endsWith(QStringLiteral("(*)"))); // every file, also one without a dot
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QCOMPARE(f.ChannelTable[1].FPower, 1.0); // cancelled

    answer = path;
    f.O1->trigger();
    QCOMPARE(f.ChannelTable[1].FPower, 4.0);
    QCOMPARE(Panel2(), QStringLiteral("o.qmv"));

    // The data-file command shows its own captions afterwards.
    answer.reset();
    // With the answer cleared the Open dialog is cancelled, but the same hook has recorded its
    // captions and title.
    f.Open1->trigger();
    QCOMPARE(shown, (QStringList{"CSVデータファイル(*.PRN)", "テキストファイル(*.txt)", "全てのファイル(*.*)"}));
    QCOMPARE(title, QStringLiteral("Kyvoが作成したCSVﾌｧｲﾙを開く"));
}

void TestSettings::damagedOrForeignFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("appliedUpTo"); // channels read whole before the failure
    QTest::addColumn<bool>("colourOfNext"); // the failing channel's colour was read

    // Files that are not settings load without error as if empty: all 16 channels get lime, 1 and
    // visible.
    QTest::newRow("data file") << testfiles::Bytes(Recording(2, 2)) << QString() << 16 << false;
    QTest::newRow("binary") << QByteArray("\x00\xff\x81[\x00Line1]\r\n\x1a=\x00", 15) << QString() << 16 << false;
    QTest::newRow("empty") << QByteArray() << QString() << 16 << false;
    // A bad colour in Line5: channels 1 to 4, absent from the file, were applied before the
    // failure, and channel 5 keeps grey, 3 and hidden.
    QTest::newRow("no colour digits") << QByteArray("[Line5]\r\nLineColor=zz\r\n") << QStringLiteral("'$' は整数ではありません") << 4 << false;
    QTest::newRow("colour not hex") << QByteArray("[Line5]\r\nLineColor=0xGG\r\n") << QStringLiteral("'$GG' は整数ではありません") << 4 << false;
    // The colour 9 of Line2 is read before its multiplier fails, so channel 2 shows colour 9 while
    // its multiplier stays 3; only channel 1 was applied.
    QTest::newRow("multiplier not a number") << QByteArray("[Line2]\r\nLineColor=0x00000009\r\nFPower=abc\r\n")
                                          << QStringLiteral("'abc' は浮動小数点数ではありません") << 1 << true;
    QTest::newRow("undecodable multiplier") << QByteArray("[Line2]\r\nLineColor=0x00000009\r\nFPower=\x81\r\n")
                                         << QStringLiteral("浮動小数点数ではありません") << 1 << true;
}

void TestSettings::damagedOrForeignFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(int, appliedUpTo);
    QFETCH(bool, colourOfNext);
    TForm1 &f = *form_;
    LoadRecording(16);
    // Every channel becomes grey, multiplier 3, hidden and unchecked, so each value the load sets
    // is told apart from one it left.
    for (int n = 1; n <= 16; ++n) {
        f.FindSeries(n)->LineAttr()->SetColor(colors::clGray);
        f.ChannelTable[size_t(n)] = ChannelEntry{3, false};
        f.CheckListBox1->item(n - 1)->setCheckState(Qt::Unchecked);
    }
    // Panel 2 names before.qmv, which only a finished load replaces.
    f.StatusBar1->SetPanelText(2, QStringLiteral("before.qmv"));
    const QString path = WriteFile(QStringLiteral("bad.qmv"), bytes);
    Drop(path);

    if (error.isEmpty()) {
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    } else {
        QCOMPARE(errors_.size(), 1);
        // Only the end of the report is compared, leaving room for whatever it puts before the
        // expected text.
        QVERIFY2(errors_[0].endsWith(error), qPrintable(errors_[0]));
    }
    for (int n = 1; n <= 16; ++n) {
        const bool applied = n <= appliedUpTo;
        const TColor colour = f.FindSeries(n)->LineAttr()->Color();
        // With appliedUpTo 1 and colourOfNext, channel 1 is lime, channel 2 shows colour 9 and
        // channels 3 to 16 stay grey.
        if (applied)
            QCOMPARE(colour, colors::clLime);
        else if (n == appliedUpTo + 1 && colourOfNext)
            QCOMPARE(colour, TColor(9));
        else
            QCOMPARE(colour, colors::clGray);
        QCOMPARE(f.ChannelTable[size_t(n)].FPower, applied ? 1.0 : 3.0);
        QCOMPARE(f.ChannelTable[size_t(n)].Visible, applied);
        QCOMPARE(f.CheckListBox1->item(n - 1)->checkState(), applied ? Qt::Checked : Qt::Unchecked);
    }
    // A failed load stops before the curves and the status bar.
    const bool finished = error.isEmpty();
    QCOMPARE(Panel2(), finished ? QStringLiteral("bad.qmv") : QStringLiteral("before.qmv"));
    QCOMPARE(f.FindSeries(1)->Active(), finished);
    // The window goes on working.
    f.LoadSettingsFile(WriteFile(QStringLiteral("good.qmv"), "[Line1]\r\nFPower=2\r\n"));
    QCOMPARE(f.ChannelTable[1].FPower, 2.0);
    QVERIFY(f.FindSeries(1)->Active());
}

int main(int argc, char **argv)
{
    return RunWithApplication<TestSettings>(argc, argv);
}

#include "tst_settings.moc"
