#pragma once

// How assistive technology reads the support widgets (the scientific label,
// the value label and the colour swatch). Each of them installs this when it
// is made; Qt keeps one of each factory.
void InstallWidgetAccessibles();
