// Saving and loading the sixteen channels' display settings (".qmv" files).

#include "TForm1.h"

#include "ChannelSettingsFile.h"
#include "Dialogs.h"
#include "TIniKv.h"
#include "TStatusBar.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>

namespace {

const QString kSettingsFilter = QStringLiteral("Qm Vozo設定ﾌｧｲﾙ(*.qmv)|*.qmv|全てのﾌｧｲﾙ(*.*)|*.*");

} // namespace

void TForm1::Save1Click()
{
    QFileDialog &dlg = *SaveDialog1;
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(QStringLiteral("qmv"));
    dialogs::SetFilter(dlg, kSettingsFilter);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    dlg.setSizeGripEnabled(true);
    const auto path = dialogs::RunFileDialog(dlg);
    if (!path)
        return;
    sIni->SetFileName(*path);
    WriteChannelSettings(*sIni, ChannelTable, [this](int n) { return FindSeries(n); });
    StatusBar1->SetPanelText(2, QFileInfo(*path).fileName());
}

void TForm1::O1Click()
{
    if (work_ != Work::None)
        return;
    // The dialog of the data-file command, configured here for settings files.
    QFileDialog &dlg = *OpenDialog1;
    dialogs::SetFilter(dlg, kSettingsFilter);
    dlg.setWindowTitle(QStringLiteral("Qm Vozoの設定値ﾌｧｲﾙを開く"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setSizeGripEnabled(true);
    if (const auto path = dialogs::RunFileDialog(dlg))
        LoadSettingsFile(*path);
}

void TForm1::LoadSettingsFile(const QString &path)
{
    // Settings read during an open would miss the curves it rebuilds.
    if (work_ != Work::None)
        return;
    sIni->SetFileName(path);
    // A value that cannot be read ends the load: what was read before it stays.
    ReadChannelSettings(*sIni, ChannelTable, [this](int n) { return FindSeries(n); }, [this](int n) {
        if (n <= CheckListBox1->count()) {
            ++quiet_; // the program ticks the box: no check handler
            CheckListBox1->item(n - 1)->setCheckState(ChannelTable[size_t(n)].Visible ? Qt::Checked : Qt::Unchecked);
            --quiet_;
        }
    });
    RebuildAllChannels();
    StatusBar1->SetPanelText(2, QFileInfo(path).fileName());
    CheckListBox1->viewport()->update();
    CheckListBox1Click();
}
