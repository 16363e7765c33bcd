#pragma once

// A load target that keeps nothing: for loads whose grid alone matters.

#include "DataFileLoader.h"

struct SilentTarget : LoadTarget {
    void SetDataFileName(const QString &) override {}
    void SetSampleInterval(double) override {}
    void AddHeaderLine(const QString &) override {}
    void AddChannelItem(const QString &, bool) override {}
    void ShowMessage(const QString &) override {}
};
