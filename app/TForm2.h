#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: name, icon, version and legal notice of the running program,
// read from its version table when the box is created.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *owner = nullptr);

    // Fills the labels from the version table; a table without translations
    // is reported and leaves the labels not yet filled as they were designed.
    void FormCreate();

    QLabel *Label1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *verLabel = nullptr;
    QLabel *copyright = nullptr;
    QLabel *company = nullptr;
    QPushButton *Button1 = nullptr;

    // Where the box is placed: centred on the screen, wherever its owner is.
    void CentreOnScreen();

protected:
    void showEvent(QShowEvent *event) override;
};
