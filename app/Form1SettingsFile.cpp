// Saving and loading the sixteen channels' display settings (".qmv" files).

#include "TForm1.h"

#include "Dialogs.h"
#include "TIniKv.h"
#include "TStatusBar.h"
#include "Tgw_LineAttr.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>

namespace {

const QString kSettingsFilter = QStringLiteral("Qm Vozo設定ﾌｧｲﾙ(*.qmv)|*.qmv|全てのﾌｧｲﾙ(*.*)|*.*");
const QString kColorKey = QStringLiteral("LineColor");
const QString kPowerKey = QStringLiteral("FPower");
const QString kVisibleKey = QStringLiteral("visible");

QString Section(int n)
{
    return QStringLiteral("Line%1").arg(n);
}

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
    for (int n = 1; n <= kChannelCount; ++n) {
        const QString s = Section(n);
        if (const Tgw_XYLine *line = FindSeries(n))
            sIni->WriteInteger(s, kColorKey, line->LineAttr()->Color());
        sIni->WriteFloat(s, kPowerKey, ChannelTable[size_t(n)].FPower);
        sIni->WriteBool(s, kVisibleKey, ChannelTable[size_t(n)].Visible);
    }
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
    for (int n = 1; n <= kChannelCount; ++n) {
        const QString s = Section(n);
        if (Tgw_XYLine *line = FindSeries(n))
            line->LineAttr()->SetColor(sIni->ReadInteger(s, kColorKey, colors::clLime));
        ChannelEntry &entry = ChannelTable[size_t(n)];
        entry.FPower = sIni->ReadFloat(s, kPowerKey, 1);
        entry.Visible = sIni->ReadBool(s, kVisibleKey, true);
        if (n <= CheckListBox1->count()) {
            ++quiet_; // the program ticks the box: no check handler
            CheckListBox1->item(n - 1)->setCheckState(entry.Visible ? Qt::Checked : Qt::Unchecked);
            --quiet_;
        }
    }
    RebuildAllChannels();
    StatusBar1->SetPanelText(2, QFileInfo(path).fileName());
    CheckListBox1->viewport()->update();
    CheckListBox1Click();
}
