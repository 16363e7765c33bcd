#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Where a file name without a directory is placed.
enum TIniKvDefaultDir : quint8 { ddApplication = 0, ddWindows = 1, ddNone = 2 };

// How ReadString and WriteString enclose stored strings.
enum TIniKvFence : quint8 { fnDoubleQuote = 0, fnParenthesis = 1, fnVer11Mode = 2, fnNone = 3 };

// Typed access to one ini settings file (CP932 text). Every write rewrites the
// file at once through a temporary file renamed into place, so a failed write
// leaves the previous file as it was. Failures throw QmvError with the message
// the user sees.
class TIniKv : public QObject
{
    Q_OBJECT

public:
    explicit TIniKv(QObject *parent = nullptr);

    TIniKvDefaultDir DefaultDir() const { return defaultDir_; }
    void SetDefaultDir(TIniKvDefaultDir value);

    // The name as assigned; Path() is the file it names.
    const QString &FileName() const { return fileName_; }
    void SetFileName(const QString &value);
    const QString &Path() const { return path_; }

    TIniKvFence Fence() const { return fence_; }
    void SetFence(TIniKvFence value);
    // True until Fence is first assigned.
    bool FenceUntouched() const { return fenceUntouched_; }

    // Design mode: only there does Fence warn and take its design default.
    bool Designing() const { return designing_; }
    void SetDesigning(bool value) { designing_ = value; }
    // Shows the design-mode warning; a warning message box when empty.
    std::function<void(const QString &)> OnDesignWarning;

    // The owner has finished setting the stored properties: an empty FileName
    // becomes the program's own ini name.
    void Loaded();

    // At most MaxValueLength characters; `def` when the file, section or key is
    // missing. Only these two apply Fence; the typed values are never enclosed.
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    // Stored as "0x" and eight upper-case hex digits; reads drop the first two
    // characters and take up to eight hex digits.
    qint32 ReadInteger(const QString &section, const QString &key, qint32 def) const;
    void WriteInteger(const QString &section, const QString &key, qint32 value);
    // Stored as "1" or "0"; reads any decimal or "0x" integer, not 0 being true.
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    void WriteBool(const QString &section, const QString &key, bool value);
    // Stored in the viewer's one number form (15 significant digits).
    double ReadFloat(const QString &section, const QString &key, double def) const;
    void WriteFloat(const QString &section, const QString &key, double value);

    static constexpr int MaxValueLength = 2047;
    static const QString FenceWarningText;

    // "VEZEDA.EXE" gives "Vezeda.ini": no directory, extension ".ini", lower
    // case but for a first letter a to z.
    static QString DefaultFileName(const QString &executablePath);
    // Where ddWindows puts bare names: the system-wide configuration directory.
    static QString SystemDir();

private:
    QString ResolvePath(const QString &name) const;
    // The value text as stored, or the null string when missing.
    QString ReadRaw(const QString &section, const QString &key) const;
    void WriteRaw(const QString &section, const QString &key, const QString &value);
    [[noreturn]] void ThrowWriteError() const;

    TIniKvDefaultDir defaultDir_ = ddApplication;
    TIniKvFence fence_ = fnNone;
    bool fenceUntouched_ = true;
    bool designing_ = false;
    QString fileName_;
    QString path_;
};
