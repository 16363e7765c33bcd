#pragma once

#include <QFont>

// The design names Windows' fonts; these make them resolve to the closest ones
// installed here (IPA's Japanese fonts, Liberation for the Latin ones). Both
// programs install them before any text is measured, so labels measure alike.
void SubstituteDesignFonts();

// The main window's font, which the plot inherits: "ＭＳ Ｐゴシック", 12 pixels.
QFont WindowFont();
