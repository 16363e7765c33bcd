// The page "波形表示設定": colour and multiplier of the active channel.

#include "TForm1.h"

#include "Dialogs.h"
#include "Guarded.h"
#include "NumberText.h"
#include "TColorRefBtn.h"
#include "TIniKv.h"
#include "Tgw_LineAttr.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// ShowErrorBox turns each carriage return into a line feed, so the two sentences end up with a
// blank line between them.
const QString kBadMultiplier = QStringLiteral("不正な入力です。倍率には数値を入力してください")
    + QStringLiteral("\r\r") + QStringLiteral("倍率を\"1\"に設定します");

template <class W>
W *Named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

void TForm1::CreateSettingsPage()
{
    QWidget *page = TabSheet3;
    // Starts with its own name as text; Button4Click replaces it with the selected channel's name.
    Label3 = Named(new QLabel(QStringLiteral("Label3"), page), "Label3");
    QFont big = Label3->font();
    big.setPixelSize(15);
    Label3->setFont(big);
    Label3->move(8, 8);
    // The labels are placed by hand, so adjustSize is what gives Label3 a size that fits its
    // larger font.
    Label3->adjustSize();

    Label8 = Named(new QLabel(QStringLiteral("色"), page), "Label8");
    Label8->move(16, 44);
    ColorRefBtn1 = Named(new TColorRefBtn(page), "ColorRefBtn1");
    ColorRefBtn1->setGeometry(64, 40, 53, 20);
    ColorRefBtn1->OnClick = [this](TColorRefBtn *) { ColorRefBtn1Click(); };
    // Named by the caption beside it; the swatch itself describes the colour.
    ColorRefBtn1->setAccessibleName(Label8->text());

    Edit1 = Named(new QLineEdit(QStringLiteral("Edit1"), page), "Edit1");
    Edit1->setGeometry(64, 70, 125, 20);
    Label9 = Named(new QLabel(QStringLiteral("倍率(&P)"), page), "Label9");
    Label9->setBuddy(Edit1); // Alt+P
    Label9->move(16, 73);

    Button2 = Named(new QPushButton(QStringLiteral("適用"), page), "Button2");
    Button2->setGeometry(16, 106, 75, 25);
    connect(Button2, &QPushButton::clicked, this, [this] { Guarded([this] { Button2Click(); }); });
    Button4 = Named(new QPushButton(QStringLiteral("現在の設定に戻す"), page), "Button4");
    Button4->setGeometry(100, 106, 117, 25);
    connect(Button4, &QPushButton::clicked, this, [this] { Guarded([this] { Button4Click(); }); });

    ColorDialog1 = Named(new QColorDialog(this), "ColorDialog1");
    SaveDialog1 = Named(new QFileDialog(this), "SaveDialog1");
    sIni = Named(new TIniKv(this), "sIni");
    // The store is configured and then marked loaded here. Save1Click and LoadSettingsFile each
    // set its file name before using it.
    sIni->SetDefaultDir(ddApplication);
    sIni->SetFence(fnNone);
    sIni->Loaded();
}

void TForm1::ColorRefBtn1Click()
{
    // The dialog opens on the swatch's current colour; a cancelled dialog leaves the swatch as it
    // was.
    ColorDialog1->setCurrentColor(ToQColor(ColorRefBtn1->Color()));
    // The curve keeps its colour until the page is applied.
    if (const auto chosen = dialogs::RunColorDialog(*ColorDialog1))
        ColorRefBtn1->SetColor(FromQColor(*chosen));
}

void TForm1::Button2Click()
{
    // An open or a rebuild is working on the curves.
    if (work_ != Work::None)
        return;
    // The page's Tag property holds the channel shown on it. When FindSeries finds no curve for
    // it, nothing is applied and no error is shown.
    const int n = TabSheet3->property("Tag").toInt();
    Tgw_XYLine *line = FindSeries(n);
    if (!line)
        return;
    line->SetActive(false);
    ChannelEntry &entry = ChannelTable[size_t(n)];
    // An unreadable multiplier such as "abc" is reported first. The channel is then set to 1 and
    // the box shows "1", so the table and the box agree.
    if (const auto power = ParseNumber(Edit1->text())) {
        entry.FPower = *power;
    } else {
        dialogs::ShowErrorBox(QStringLiteral("エラー"), kBadMultiplier, this);
        entry.FPower = 1.0;
        Edit1->setText(QStringLiteral("1"));
    }
    line->LineAttr()->SetColor(ColorRefBtn1->Color());
    // The channel list is the legend: it shows the new colour too.
    CheckListBox1->viewport()->update();
    // The rebuild comes last, after the new multiplier and colour are in place.
    RebuildChannel(n);
}

void TForm1::Button4Click()
{
    const int n = TabSheet3->property("Tag").toInt();
    if (const Tgw_XYLine *line = FindSeries(n)) {
        // Reverts the page to what the curve and the table hold now, which drops any edits that
        // were not applied. With no curve the swatch and the box stay as they are, but the
        // captions still update.
        ColorRefBtn1->SetColor(line->LineAttr()->Color());
        Edit1->setText(FormatNumberQ(ChannelTable[size_t(n)].FPower));
    }
    // No item is selected while the list is empty.
    const QListWidgetItem *item = CheckListBox1->item(SelectedIndex());
    const QString text = item ? item->text() : QString();
    Label3->setText(text);
    Label3->adjustSize();
    // Label3 here and Label10 on the interval page both show the selected channel's name.
    Label10->setText(text);
}
