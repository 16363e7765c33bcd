#pragma once

// How assistive technology reads the support widgets (the scientific label,
// the value label and the colour swatch). Each of them installs this once,
// when the first one is made.
void InstallWidgetAccessibles();
