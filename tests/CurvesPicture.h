#pragma once

// A few curves in colours told apart on a 400 x 300 plot, painted onto white:
// two of them, made alike, must paint the same picture.

#include "Tgw_Axis.h"
#include "Tgw_LineAttr.h"
#include "Tgw_XYLine.h"
#include "Tgw_XYPlot.h"

#include <QImage>

template <int N>
struct CurvesPicture {
    static_assert(N >= 1 && N <= 5, "one colour per curve");

    Tgw_XYPlot plot;
    Tgw_XYLine lines[N];

    // `points(i, line)` gives line i its points before the line joins the plot.
    template <typename Points>
    CurvesPicture(double xMin, double xMax, double yMin, double yMax, Points points)
    {
        plot.resize(400, 300);
        plot.BottomAxis()->SetMinMax(xMin, xMax);
        plot.LeftAxis()->SetMinMax(yMin, yMax);
        const TColor colours[5] = {colors::clLime, colors::clRed, colors::clBlue, colors::clFuchsia, colors::clTeal};
        for (int i = 0; i < N; ++i) {
            points(i, lines[i]);
            lines[i].LineAttr()->SetColor(colours[i]);
            lines[i].SetPlot(&plot);
        }
    }

    QImage Render()
    {
        QImage img(plot.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        plot.render(&img);
        return img;
    }
};
