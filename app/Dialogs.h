#pragma once

#include <QString>

#include <functional>
#include <optional>

class QColor;
class QColorDialog;
class QFileDialog;
class QWidget;

// Every message box and file dialog of the viewer goes through here, so that
// tests can answer them instead of a user.
namespace dialogs {

// ErrorBox: a box of the window's own, with a caption and the error icon.
enum class Kind { Message, Error, ErrorBox };

// A hook sees each box instead of the user; nullptr restores real boxes.
using MessageHook = std::function<void(Kind, const QString &)>;
void SetMessageHook(MessageHook hook);

// A plain message box: the text and an OK button.
void ShowMessage(const QString &text, QWidget *parent = nullptr);
// The top-level error dialog.
void ShowError(const QString &text, QWidget *parent = nullptr);
// A box with the given caption, the error icon and an OK button. A carriage
// return in the text breaks the line, as on the system the texts were written for.
void ShowErrorBox(const QString &caption, const QString &text, QWidget *parent);

// A question with Yes and No buttons, No the default; true for Yes. A hook
// answers instead of the user; nullptr restores the real box.
using QuestionHook = std::function<bool(const QString &)>;
void SetQuestionHook(QuestionHook hook);
bool Ask(const QString &text, QWidget *parent = nullptr);

// Sets a dialog's filter from "caption|pattern|caption|pattern..." (patterns
// separated by ';'). The captions show as written; "*.*" matches every file,
// also names without a dot. The first filter is selected.
void SetFilter(QFileDialog &dialog, const QString &filter);

// Runs a configured file dialog; the chosen path, or nullopt when cancelled.
using FileDialogHook = std::function<std::optional<QString>(QFileDialog &)>;
void SetFileDialogHook(FileDialogHook hook);
std::optional<QString> RunFileDialog(QFileDialog &dialog);

// Runs a preset colour dialog; the chosen colour, or nullopt when cancelled.
using ColorDialogHook = std::function<std::optional<QColor>(QColorDialog &)>;
void SetColorDialogHook(ColorDialogHook hook);
std::optional<QColor> RunColorDialog(QColorDialog &dialog);

} // namespace dialogs
