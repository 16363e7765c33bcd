#include "TForm2.h"

#include "Guarded.h"
#include "VersionInfo.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// Both the text and the object name come from the name, so a caption that FormCreate never sets
// still shows its design name. adjustSize fits the label to that text at the given position.
QLabel *MakeLabel(QWidget *parent, const char *name, const QPoint &at, const QFont &font)
{
    auto *l = new QLabel(QLatin1String(name), parent); // the name is the design caption
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->move(at);
    l->adjustSize();
    return l;
}

// Fonts are sized in pixels rather than points, to match the form's fixed pixel geometry.
QFont PixelFont(const QString &family, int pixels)
{
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}

// Labels size themselves to their text.
void SetCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    // Without this, a longer text would be clipped to the width of the previous caption.
    label->adjustSize();
}

} // namespace

// CustomizeWindowHint with only the title and close hints leaves no minimise or maximise buttons,
// and setFixedSize below keeps the box from being resized.
TForm2::TForm2(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    const QFont uiFont = PixelFont(QStringLiteral("ＭＳ Ｐゴシック"), 12);
    setFont(uiFont);
    setFixedSize(430, 128);

    Label1 = new QLabel(QStringLiteral("Qm Vozo"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont title = PixelFont(QStringLiteral("Impact"), 27);
    title.setItalic(true);
    Label1->setFont(title);
    Label1->setGeometry(80, 12, 129, 34);

    // Image1 is given no pixmap here.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(24, 16);

    verLabel = MakeLabel(this, "verLabel", QPoint(96, 56), uiFont);
    company = MakeLabel(this, "company", QPoint(96, 76), PixelFont(QStringLiteral("Arial"), 11));
    copyright = MakeLabel(this, "copyright", QPoint(96, 96), uiFont);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(328, 16, 75, 25);
    // Being the default button, OK also takes Enter.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    // Reported like any failing handler; the box still opens.
    Guarded([this] { FormCreate(); });
    CentreOnScreen();
}

// If the first read throws, no caption is set, so the company label keeps its design name too.
void TForm2::FormCreate()
{
    // v stays empty when the table lacks the string, so the caption then reads "Version : " with
    // nothing after it.
    QString v;
    ReadVersionString(3, v); // FileVersion
    SetCaption(verLabel, QStringLiteral("Version : %1").arg(v));
    QString legal;
    ReadVersionString(5, legal); // LegalCopyright
    SetCaption(copyright, QStringLiteral("Copyright (C) %1").arg(legal));
    SetCaption(company, QStringLiteral("For everyone who reads waveforms."));
}

void TForm2::CentreOnScreen()
{
    const QWidget *owner = parentWidget();
    // The owner's screen is used when it has one, otherwise the primary screen; with no screen at
    // all, the position is left unchanged.
    QScreen *s = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    // The window with its frame, once the frame is known.
    const QRect area = s->availableGeometry();
    const QSize outer = frameGeometry().size();
    // Integer division, for example an area of 1920x1040 at the origin and a 436x157 frame: x =
    // 742, y = 441.
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void TForm2::showEvent(QShowEvent *event)
{
    CentreOnScreen();
    QDialog::showEvent(event);
}
