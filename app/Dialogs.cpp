/*
 * Routes every message box, question and file or colour dialog through an optional hook held in a
 * function-local static, so a test can answer in place of the user. With no hook set, a real modal
 * box runs over the given parent, or else over the active window. SetFilter turns a pipe-separated
 * filter string into Qt name filters before a dialog is run.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QMessageBox>

namespace dialogs {
namespace {
MessageHook &TheMessageHook()
{
    static MessageHook hook;
    return hook;
}
QuestionHook &TheQuestionHook()
{
    static QuestionHook hook;
    return hook;
}
FileDialogHook &TheFileDialogHook()
{
    static FileDialogHook hook;
    return hook;
}
ColorDialogHook &TheColorDialogHook()
{
    static ColorDialogHook hook;
    return hook;
}
// With no parent given, the box is parented to the window that is active at that moment, if there
// is one.
QWidget *Parent(QWidget *parent) { return parent ? parent : QApplication::activeWindow(); }
// Message texts break lines with a bare carriage return; Qt's labels want a line feed.
QString LinesOf(const QString &text)
{
    // "\r\n" is replaced first so that it gives one line break, not two: "a\r\nb" and "a\rb" both
    // become "a\nb".
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}
} // namespace

void SetFilter(QFileDialog &dialog, const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs of caption and patterns, and a trailing caption without patterns is
    // dropped. For example, "Text(*.txt)|*.txt;*.log|All(*.*)|*.*" gives "Text(*.txt) (*.txt
    // *.log)" and "All(*.*) (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Qt matches "*.*" only against names with a dot.
        for (QString &p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        // With the details hidden the dialog shows the text before the last
        // "(patterns)", so the caption keeps its own "(*.*)".
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(filters);
    // An empty or caption-only string leaves the dialog with no filters and none selected.
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.constFirst());
}

void SetMessageHook(MessageHook hook) { TheMessageHook() = std::move(hook); }
void SetQuestionHook(QuestionHook hook) { TheQuestionHook() = std::move(hook); }
void SetFileDialogHook(FileDialogHook hook) { TheFileDialogHook() = std::move(hook); }
void SetColorDialogHook(ColorDialogHook hook) { TheColorDialogHook() = std::move(hook); }

void ShowMessage(const QString &text, QWidget *parent)
{
    // The hook is told only the kind and the text; the parent is not passed on.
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

void ShowErrorBox(const QString &caption, const QString &text, QWidget *parent)
{
    // The hook gets no caption, and it gets the text with its carriage returns untouched.
    if (TheMessageHook()) {
        TheMessageHook()(Kind::ErrorBox, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, LinesOf(text), QMessageBox::Ok, Parent(parent));
    box.exec();
}

bool Ask(const QString &text, QWidget *parent)
{
    if (TheQuestionHook())
        return TheQuestionHook()(text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Qm Vozo"), text, QMessageBox::Yes | QMessageBox::No,
                    Parent(parent));
    // Enter answers No unless the user picks Yes.
    box.setDefaultButton(QMessageBox::No);
    // Closing the box in any other way returns something other than Yes, so it counts as No.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> RunFileDialog(QFileDialog &dialog)
{
    if (TheFileDialogHook())
        return TheFileDialogHook()(dialog);
    const int result = dialog.exec();
    // A name typed and confirmed with Enter leaves the name completer's list
    // open after the dialog has gone: it would stay on screen and take the
    // next click in the window.
    for (QCompleter *completer : dialog.findChildren<QCompleter *>())
        if (completer->popup() && completer->popup()->isVisible())
            completer->popup()->hide();
    // A rejected dialog, or one with nothing selected, gives nullopt; of several selected files
    // only the first is returned.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> RunColorDialog(QColorDialog &dialog)
{
    // The hook receives the dialog itself, with the current colour the caller preset.
    if (TheColorDialogHook())
        return TheColorDialogHook()(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

} // namespace dialogs
