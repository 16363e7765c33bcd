#pragma once

#include <QApplication>

// The application object: its event dispatch is the top-level error handler.
// A handler that throws ends there; its message is shown and the loop goes on.
class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Fonts, translations and names every window of the viewer expects.
void SetUpApplication(QApplication &app);
