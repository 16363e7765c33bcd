#include "Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace dialogs {
namespace {
MessageHook &TheMessageHook()
{
    static MessageHook hook;
    return hook;
}
FileDialogHook &TheFileDialogHook()
{
    static FileDialogHook hook;
    return hook;
}
QWidget *Parent(QWidget *parent) { return parent ? parent : QApplication::activeWindow(); }
} // namespace

void SetMessageHook(MessageHook hook) { TheMessageHook() = std::move(hook); }
void SetFileDialogHook(FileDialogHook hook) { TheFileDialogHook() = std::move(hook); }

void ShowMessage(const QString &text, QWidget *parent)
{
    if (TheMessageHook()) {
        TheMessageHook()(Kind::Message, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Qm Vozo"), text, QMessageBox::Ok,
                    Parent(parent));
    box.exec();
}

void ShowError(const QString &text, QWidget *parent)
{
    if (TheMessageHook()) {
        TheMessageHook()(Kind::Error, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Qm Vozo"), text, QMessageBox::Ok,
                    Parent(parent));
    box.exec();
}

std::optional<QString> RunFileDialog(QFileDialog &dialog)
{
    if (TheFileDialogHook())
        return TheFileDialogHook()(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace dialogs
