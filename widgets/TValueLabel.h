#pragma once

#include <QLabel>

// A label that shows a value, such as a readout; plain text only. Assistive
// technology reads it by its text alone, so an empty readout is read as empty
// rather than by the title of the group box it sits in.
class TValueLabel : public QLabel {
    Q_OBJECT
public:
    explicit TValueLabel(QWidget *parent = nullptr);
};
