/*
 * Sets up a plain-text label whose accessible name is its text.
 */
#include "TValueLabel.h"

#include "WidgetAccessibles.h"

TValueLabel::TValueLabel(QWidget *parent) : QLabel(parent)
{
    InstallWidgetAccessibles();
    setTextFormat(Qt::PlainText);
}
