// The interval markers A and B and the readouts of the page "区間データ".

#include "TForm1.h"

#include "IntervalReadouts.h"
#include "MarkerReadouts.h"
#include "TSciLabel.h"
#include "TStatusBar.h"
#include "TValueLabel.h"
#include "Tgw_XYPlot.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Creates a selectable label under the parent, with the given caption, and uses the given name as
// its object name so it can be found by that name.
template <class Label = QLabel>
Label *MakeLabel(QWidget *parent, const char *name, const QString &caption = {})
{
    auto *l = new Label(parent);
    l->setText(caption);
    l->setObjectName(QLatin1String(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse); // readouts are copied into reports
    return l;
}

// A readout: read aloud by its value, and as nothing while it is empty.
QLabel *MakeReadout(QWidget *parent, const char *name)
{
    return MakeLabel<TValueLabel>(parent, name);
}

} // namespace

void TForm1::CreateIntervalPage()
{
    // Children of the page inherit this font unless they set their own, as the formula labels
    // below do.
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(15);
    TabSheet2->setFont(f);

    // Row 0 holds Label10 across both columns. Row 1 holds the A and B marker boxes on the left
    // and the interval box on the right.
    auto *page = new QGridLayout(TabSheet2);
    page->setContentsMargins(6, 4, 6, 4);
    page->setHorizontalSpacing(6);
    page->setVerticalSpacing(2);
    Label10 = MakeReadout(TabSheet2, "Label10");
    page->addWidget(Label10, 0, 0, 1, 2);

    // One group box of "caption  value" rows.
    const auto group = [&](const char *name, const QString &title) {
        auto *g = new QGroupBox(title, TabSheet2);
        g->setObjectName(QLatin1String(name));
        auto *grid = new QGridLayout(g);
        grid->setContentsMargins(6, 2, 6, 4);
        grid->setHorizontalSpacing(2);
        grid->setVerticalSpacing(2);
        grid->setColumnStretch(2, 1);
        return std::pair(g, grid);
    };
    // eq may be null, as in the marker boxes, which leaves column 1 empty. Every value gets a
    // minimum width of 80, so an empty readout still keeps its place.
    const auto row = [](QGridLayout *grid, int r, QWidget *caption, QWidget *eq, QLabel *value) {
        grid->addWidget(caption, r, 0);
        if (eq)
            grid->addWidget(eq, r, 1);
        grid->addWidget(value, r, 2);
        value->setMinimumWidth(80);
    };

    // The box of one marker: its time and the active channel's value there.
    const auto markerBox = [&](const char *name, const QString &title, const char *const (&names)[4],
                               QLabel *(&labels)[4]) {
        auto [g, l] = group(name, title);
        labels[0] = MakeLabel(g, names[0], QStringLiteral("T = "));
        labels[1] = MakeReadout(g, names[1]);
        labels[2] = MakeLabel(g, names[2], QStringLiteral("Value = "));
        labels[3] = MakeReadout(g, names[3]);
        row(l, 0, labels[0], nullptr, labels[1]);
        row(l, 1, labels[2], nullptr, labels[3]);
        return g;
    };
    // Filled by markerBox and then copied to the members: Label5 and Label7 are marker A's time
    // and value, Label17 and Label19 marker B's.
    QLabel *a[4], *b[4];
    GroupBox1 = markerBox("GroupBox1", QStringLiteral(" [A] "), {"Label4", "Label5", "Label6", "Label7"}, a);
    GroupBox2 = markerBox("GroupBox2", QStringLiteral(" [B] "), {"Label16", "Label17", "Label18", "Label19"}, b);
    Label4 = a[0], Label5 = a[1], Label6 = a[2], Label7 = a[3];
    Label16 = b[0], Label17 = b[1], Label18 = b[2], Label19 = b[3];

    auto [g3, l3] = group("GroupBox3", QStringLiteral(" 区間データ "));
    GroupBox3 = g3;
    const auto sci = [&](const char *name, const QString &caption) {
        auto *s = new TSciLabel(g3);
        s->setObjectName(QLatin1String(name));
        // The formulas keep their own 9-point base: the subscript sizes and
        // offsets are reckoned from it, not from the page's readout font.
        QFont base = s->font();
        base.setPointSize(9);
        s->setFont(base);
        s->SetSubSize(8);
        s->SetSuperSize(10);
        s->SetCaption(caption);
        return s;
    };
    Label20 = MakeLabel(g3, "Label20", QStringLiteral("ΔT"));
    Label21 = MakeLabel(g3, "Label21", QStringLiteral("= "));
    Label22 = MakeReadout(g3, "Label22");
    SciLabel4 = sci("SciLabel4", QStringLiteral("V_MAX@"));
    Label23 = MakeLabel(g3, "Label23", QStringLiteral("= "));
    Label13 = MakeReadout(g3, "Label13");
    SciLabel5 = sci("SciLabel5", QStringLiteral("V_MIN@"));
    Label2 = MakeLabel(g3, "Label2", QStringLiteral("= "));
    Label14 = MakeReadout(g3, "Label14");
    SciLabel6 = sci("SciLabel6", QStringLiteral("V_AVE@"));
    Label24 = MakeLabel(g3, "Label24", QStringLiteral("= "));
    Label15 = MakeReadout(g3, "Label15");
    // Four rows of caption, "= " and readout: ΔT, then V_MAX, V_MIN and V_AVE of the interval.
    row(l3, 0, Label20, Label21, Label22);
    row(l3, 1, SciLabel4, Label23, Label13);
    row(l3, 2, SciLabel5, Label2, Label14);
    row(l3, 3, SciLabel6, Label24, Label15);

    auto *ab = new QVBoxLayout;
    ab->setSpacing(2);
    ab->addWidget(GroupBox1);
    ab->addWidget(GroupBox2);
    ab->addStretch(1);
    page->addLayout(ab, 1, 0);
    page->addWidget(GroupBox3, 1, 1, Qt::AlignTop);
    page->setColumnStretch(1, 1); // the interval box takes the page's width
    page->setRowStretch(1, 1);
}

void TForm1::XYPlot1MouseMove(TShiftState, int x, int y)
{
    // Without a sample interval there is nothing to snap to, and panel 1 keeps its previous text.
    if (SampleInterval == 0)
        return;
    // Each coordinate is turned from a pixel into a value by its own axis, then passed through
    // readouts::Snap with the sample interval.
    const double tx = readouts::Snap(XYPlot1->BottomAxis()->PixelToValue(x), SampleInterval);
    const double ty = readouts::Snap(XYPlot1->LeftAxis()->PixelToValue(y), SampleInterval);
    StatusBar1->SetPanelText(1, QStringLiteral("X=") + readouts::Text(tx) + QStringLiteral("   Y=") + readouts::Text(ty));
}

void TForm1::XYPlot1MouseUp(Qt::MouseButton button, TShiftState shift, int x, int)
{
    // Shift and Ctrl gestures belong to the plot's zoom and pan.
    if (SampleInterval == 0 || DataFileName.isEmpty() || (shift & (shift::ssCtrl | shift::ssShift)))
        return;
    // Left places a marker at the snapped time under the pointer and hands Place the left axis.
    // Right removes a marker through Remove. Any other button changes no marker, but the readouts
    // below are still refreshed.
    if (button == Qt::LeftButton)
        Interval().Place(readouts::Snap(XYPlot1->BottomAxis()->PixelToValue(x), SampleInterval), *XYPlot1->LeftAxis());
    else if (button == Qt::RightButton)
        Interval().Remove();
    UpdateMarkerReadouts();
    UpdateIntervalData();
}

readouts::MarkerTexts TForm1::ReadoutTexts() const
{
    // The order must match the fields of MarkerTexts: the times and values of A and B, then ΔT,
    // max, min and average.
    return {Label5->text(),  Label7->text(),  Label17->text(), Label19->text(),
            Label22->text(), Label13->text(), Label14->text(), Label15->text()};
}

void TForm1::ShowReadoutTexts(const readouts::MarkerTexts &t)
{
    // Pairs each label with the field it shows, the reverse of ReadoutTexts.
    const std::pair<QLabel *, const QString *> shown[] = {
        {Label5, &t.TimeA},   {Label7, &t.ValueA}, {Label17, &t.TimeB}, {Label19, &t.ValueB},
        {Label22, &t.DeltaT}, {Label13, &t.Max},   {Label14, &t.Min},   {Label15, &t.Ave}};
    for (const auto &[label, text] : shown)
        label->setText(*text);
}

void TForm1::RunReadoutStep(readouts::ReadoutStep step)
{
    // The list index plus one is the channel number. Clamping keeps the table index within
    // 0..kChannelCount, so an index of -1 gives channel 0.
    const int ch = SelectedIndex() + 1;
    const double power = ChannelTable[size_t(std::clamp(ch, 0, kChannelCount))].FPower;
    // The labels hold the readouts: what was worked out before a failure is shown too.
    readouts::MarkerTexts texts = ReadoutTexts();
    // The step edits the texts in place, working from the grid, the time lookup, the channel, its
    // multiplier and the marker positions. The labels are written only after it returns or throws.
    try {
        step(texts, grid_, timeLookup_, ch, power, Interval().Positions());
    } catch (...) {
        ShowReadoutTexts(texts);
        // The partial texts are shown first, and then the exception still reaches the caller.
        throw;
    }
    ShowReadoutTexts(texts);
}

void TForm1::UpdateMarkerReadouts()
{
    RunReadoutStep(&readouts::UpdateMarkerReadouts);
}

void TForm1::UpdateIntervalData()
{
    RunReadoutStep(&readouts::UpdateIntervalData);
}
