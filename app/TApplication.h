#pragma once

#include <QApplication>

// The application object. Failures are caught where Qt calls our code
// (Guarded); its event dispatch is only the last resort for one that got past:
// the message is shown, a warning logged and the loop goes on.
class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Failures the last resort has caught; tests expect none.
    int LastResorts() const { return lastResorts_; }

private:
    int lastResorts_ = 0;
};

// Fonts, translations and names every window of the viewer expects; failures
// caught where Qt calls our code go to the error dialog.
void SetUpApplication(QApplication &app);
