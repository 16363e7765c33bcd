#pragma once

#include "Tgw_Scale.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class Tgw_Axis;
class Tgw_LineAttr;
class Tgw_XYPlot;

// Lets the application rewrite a tick label; whatever the handler leaves in LS
// is drawn and measured. Called during layout and every drawing of the axes.
using TGetTickLabelEvent = std::function<void(Tgw_Axis *Sender, int LabelNum, double LabelVal, QString &LS)>;

// One of the four axes of a plot: a scale with margin, caption, grid attributes,
// the link to its plot (which it asks to repaint) and the range before zooming.
class Tgw_Axis : public Tgw_Scale
{
public:
    explicit Tgw_Axis(std::uint32_t flags);
    ~Tgw_Axis() override;

    QString ClassName() const override { return QStringLiteral("Tgw_Axis"); }

    // Set by the plot right after creating the axis; not owned.
    Tgw_XYPlot *OwnerPlot() const { return m_ownerPlot; }
    void SetOwnerPlot(Tgw_XYPlot *plot) { m_ownerPlot = plot; }

    // Pixels between the control's edge and the labels; the caption lives there.
    int Margin() const { return m_margin; }
    void SetMargin(int value);
    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &value);
    // False for a caption of blanks and control characters only.
    bool HasCaption() const { return m_hasCaption; }

    // Setting an end switches its automatic ranging off and forgets the saved range.
    void SetMin(double value);
    void SetMax(double value);
    // Reads the number of ticks shown; sets the number wanted (at most 21).
    int TicksCount() const { return TicksShown(); }
    void SetTicksCount(int value);
    void SetLabelFormat(const QString &value);

    // Copies the attributes into the axis's own objects (no repaint).
    void SetLineAttr(const Tgw_LineAttr *value);
    Tgw_LineAttr *GridAttr() const { return m_gridAttr.get(); }
    void SetGridAttr(const Tgw_LineAttr *value);

    // Asks the owner plot for a full relayout and repaint.
    void InvalidatePlot();

    // Range memory for undoing zoom and pan: the first saved range stays until restored.
    void SaveRange();
    void RestoreRange();
    bool RangeSaved() const { return m_rangeSaved; }
    double SavedMin() const { return m_savedMin; }
    double SavedMax() const { return m_savedMax; }

    // From another axis: flags, line position, wanted ticks, format, margin,
    // caption, range and attributes; owner plot and saved range stay.
    void Assign(const TPersistent *source) override;
    void AssignTo(TPersistent *dest) const override;

    void GetTickLabel(int i, QString &ls) override;
    bool ReadProp(const QString &name, const QVariant &value) override;

protected:
    void FlagChanged(int bit, bool state) override;
    void WritePublished(TPropList &out, const QString &prefix) const override;

private:
    void InstallCallbacks();
    void LineAttrChanged();
    void GridAttrChanged();

    double m_savedMin = 0;
    double m_savedMax = 0;
    int m_margin = 4;
    QString m_caption;
    bool m_hasCaption = false;
    Tgw_XYPlot *m_ownerPlot = nullptr;
    std::unique_ptr<Tgw_LineAttr> m_gridAttr;
    bool m_rangeSaved = false;
};
