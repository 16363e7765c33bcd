/*
 * Reads and writes typed values in one CP932 ini file. The name set with SetFileName is resolved
 * into path_ according to DefaultDir, and FileOf places any bare name left over in SystemDir. Each
 * read parses the whole file through IniText. Each write reads the whole old text, sets one value
 * and replaces the file contents. Strings pass through Enclose and Unenclose according to Fence.
 * Integers, booleans and floats have fixed text forms of their own. Loaded must run after the
 * stored properties are set, so that the design-time fence default or the program's own ini name
 * takes effect.
 */
#include "TIniKv.h"

#include "Cp932.h"
#include "FileReplace.h"
#include "IniText.h"
#include "NumberText.h"
#include "QmvError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdint>

const QString TIniKv::FenceWarningText = QStringLiteral(
    "fnVer11Mode以外の値にすると、TIniKvのVer1.0とVer1.1で書き込んだﾌｧｲﾙを正しく読めない事があります。");

namespace {

// Any slash counts as a directory, so a relative name such as "conf/a.ini" is used as it stands
// and is not placed in the default directory.
bool HasDirectory(const QString &name)
{
    return name.contains(QLatin1Char('/'));
}

// fnVer11Mode writes double quotes, the same as fnDoubleQuote. fnNone leaves the text unchanged.
QString Enclose(const QString &v, TIniKvFence fence)
{
    switch (fence) {
    case fnDoubleQuote:
    case fnVer11Mode:
        return QLatin1Char('"') + v + QLatin1Char('"');
    case fnParenthesis:
        return QLatin1Char('(') + v + QLatin1Char(')');
    case fnNone:
        break;
    }
    return v;
}

// Two characters at least, so a lone quote is never read as both ends. Two quotes with nothing
// between them unenclose to the empty string.
bool EnclosedIn(const QString &v, QChar open, QChar close)
{
    return v.size() >= 2 && v.front() == open && v.back() == close;
}

// Reading takes off one enclosing pair; fnVer11Mode reads either kind, so files
// written with the older fences still read.
QString Unenclose(const QString &v, TIniKvFence fence)
{
    const bool quoted = EnclosedIn(v, QLatin1Char('"'), QLatin1Char('"'));
    const bool bracketed = EnclosedIn(v, QLatin1Char('('), QLatin1Char(')'));
    if ((quoted && (fence == fnDoubleQuote || fence == fnVer11Mode))
        || (bracketed && (fence == fnParenthesis || fence == fnVer11Mode)))
        return v.mid(1, v.size() - 2);
    return v;
}

// Empty text is rejected, so "0x" with nothing after it makes ReadInteger throw.
bool IsHexDigits(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

QString HexText(qint32 value)
{
    // Going through unsigned gives the two's-complement digits: -1 is written as 0xFFFFFFFF.
    return QString::asprintf("0x%08X", quint32(value));
}

} // namespace

TIniKv::TIniKv(QObject *parent) : QObject(parent)
{
    // Even the empty name is resolved, so path_ is valid from the start. With ddApplication it
    // becomes the application directory followed by a slash.
    SetFileName(QString());
}

void TIniKv::SetDefaultDir(TIniKvDefaultDir value)
{
    defaultDir_ = value;
    // Resolves the stored name again, so path_ follows the new directory choice.
    SetFileName(fileName_);
}

void TIniKv::SetFileName(const QString &value)
{
    // Resolved anew on every assignment, also of the same name; nothing is opened here.
    fileName_ = value;
    path_ = ResolvePath(value);
}

void TIniKv::SetFence(TIniKvFence value)
{
    // Warns only in design mode and only when leaving fnVer11Mode. The new value is stored either
    // way, and any assignment, even of the same value, clears fenceUntouched_.
    if (value != fence_ && designing_ && fence_ == fnVer11Mode) {
        if (OnDesignWarning)
            OnDesignWarning(FenceWarningText);
        else
            QMessageBox::warning(nullptr, QString(), FenceWarningText);
    }
    fence_ = value;
    fenceUntouched_ = false;
}

void TIniKv::Loaded()
{
    // In design mode only the fence default applies, and only if nothing has assigned Fence. An
    // empty file name stays empty.
    if (designing_) {
        if (fenceUntouched_)
            SetFence(fnVer11Mode);
        return;
    }
    if (fileName_.isEmpty())
        SetFileName(DefaultFileName(QCoreApplication::applicationFilePath()));
}

QString TIniKv::DefaultFileName(const QString &executablePath)
{
    // With no slash, lastIndexOf gives -1 and mid(0) keeps the whole name. For example,
    // "/usr/bin/Tool.v2" becomes "Tool.v2", then "Tool", then "tool.ini", then "Tool.ini".
    QString name = executablePath.mid(executablePath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    name = (name + QStringLiteral(".INI")).toLower();
    // name is never empty here because the extension was appended. A first character outside a to
    // z, such as a digit or the dot of ".ini", stays as it is.
    if (name.front() >= QLatin1Char('a') && name.front() <= QLatin1Char('z'))
        name.front() = name.front().toUpper();
    return name;
}

QString TIniKv::SystemDir()
{
    // Fixed, like the system directory it stands for: no environment is consulted.
    return QStringLiteral("/etc");
}

QString TIniKv::ResolvePath(const QString &name) const
{
    // A name with a slash is kept as given, relative or absolute. Under ddNone a bare name stays
    // bare, and FileOf puts it in SystemDir only when the file is opened.
    if (HasDirectory(name))
        return name;
    switch (defaultDir_) {
    case ddApplication:
        return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    case ddWindows:
        return SystemDir() + QLatin1Char('/') + name;
    case ddNone:
        break;
    }
    return name;
}

namespace {
// ddNone leaves a bare name as it is; the file it names lies in the system directory.
QString FileOf(const QString &path)
{
    return HasDirectory(path) ? path : TIniKv::SystemDir() + QLatin1Char('/') + path;
}
} // namespace

QString TIniKv::ReadRaw(const QString &section, const QString &key) const
{
    QFile file(FileOf(path_));
    // A missing file, a directory, or a file that fails to open all read as a missing key: the
    // null string, so that callers return their defaults.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return QString();
    const IniText text(file.readAll());
    // Section and key are matched as CP932 bytes, and the found value is decoded back from CP932.
    const auto value = text.Value(cp932::Encode(section), cp932::Encode(key));
    if (!value)
        return QString();
    QString s = cp932::Decode(std::string_view(value->constData(), size_t(value->size())));
    // Longer values are cut to 2047 characters, the same limit ReadString applies to its default.
    s.truncate(MaxValueLength);
    if (s.isNull())
        s = QLatin1String(""); // present but empty is not missing
    return s;
}

void TIniKv::ThrowWriteError() const
{
    throw QmvError(QStringLiteral("%1 に書き込めません").arg(path_));
}

void TIniKv::WriteRaw(const QString &section, const QString &key, const QString &value)
{
    // The same placement of bare names as in ReadRaw, so a write lands in the file that reads come
    // from.
    const QString fileName = FileOf(path_);
    const QFileInfo info(fileName);
    QByteArray old;
    // A missing file starts from empty text, so the first write creates the file holding only this
    // section and key.
    if (info.exists()) {
        // A file with no write bit for anyone is read-only, even to root
        // (WriteUser is left out: it asks whether we may write, and root may).
        constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!info.isFile() || !(info.permissions() & anyWrite))
            ThrowWriteError();
        // The old text must be read whole, or rewriting it would lose the rest.
        QFile in(fileName);
        if (!in.open(QIODevice::ReadOnly))
            ThrowWriteError();
        old = in.readAll();
        if (in.error() != QFileDevice::NoError)
            ThrowWriteError();
    }

    IniText text(std::move(old));
    // A failure here throws before the file is touched.
    if (!text.SetValue(cp932::Encode(section), cp932::Encode(key), cp932::Encode(value)))
        ThrowWriteError();

    if (!ReplaceFileContents(fileName, text.Bytes()))
        ThrowWriteError();
}

QString TIniKv::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const QString raw = ReadRaw(section, key);
    // A missing key returns the default cut to the length limit, without taking any fence off it.
    if (raw.isNull())
        return def.left(MaxValueLength);
    // For example, with fnParenthesis the stored "(abc)" reads as "abc", while "\"abc\"" keeps its
    // quotes.
    return Unenclose(raw, fence_);
}

void TIniKv::WriteString(const QString &section, const QString &key, const QString &value)
{
    WriteRaw(section, key, Enclose(value, fence_));
}

qint32 TIniKv::ReadInteger(const QString &section, const QString &key, qint32 def) const
{
    QString s = ReadRaw(section, key);
    // A missing default goes through the same parse as stored text. For example, 10 becomes
    // "0x0000000A", whose digits "0000000A" read back as 10.
    if (s.isNull())
        s = HexText(def);
    // The "0x" is skipped unseen; eight digits cover the whole 32-bit range.
    const QString digits = s.mid(2, 8);
    // "0xFFFFFFFF" reads as -1 through the unsigned conversion. A stored "42" leaves no digits
    // after the first two characters, so it throws. The message shows the digits with a '$' before
    // them.
    if (!IsHexDigits(digits))
        throw QmvError(QStringLiteral("'%1' は整数ではありません").arg(QLatin1Char('$') + digits));
    return qint32(digits.toUInt(nullptr, 16));
}

void TIniKv::WriteInteger(const QString &section, const QString &key, qint32 value)
{
    WriteRaw(section, key, HexText(value));
}

bool TIniKv::ReadBool(const QString &section, const QString &key, bool def) const
{
    const QString s = ReadRaw(section, key);
    if (s.isNull())
        return def;
    // The hex form needs at least one character after "0x". Any non-hex character, or a value
    // above 32 bits such as "0x100000000", returns the default instead of throwing.
    if (s.size() > 2 && s[0] == QLatin1Char('0') && (s[1] == QLatin1Char('x') || s[1] == QLatin1Char('X'))) {
        const QString digits = s.mid(2);
        bool ok = false;
        const qulonglong v = digits.toULongLong(&ok, 16);
        if (!IsHexDigits(digits) || !ok || v > 0xFFFFFFFFull)
            return def;
        return v != 0;
    }
    // Any other text is read as a decimal integer. Text that does not parse, or a value outside
    // the 32-bit range, gives the default, where ReadInteger would throw instead.
    const auto v = ParseInteger(s.toLatin1().toStdString());
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        return def;
    return *v != 0;
}

void TIniKv::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteRaw(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TIniKv::ReadFloat(const QString &section, const QString &key, double def) const
{
    const QString s = ReadRaw(section, key);
    // A missing key gives the default itself, not its 15-digit text read back.
    if (s.isNull())
        return def;
    const auto v = ParseNumber(s);
    // Unlike ReadBool, text that is present but unreadable throws rather than returning the
    // default.
    if (!v)
        throw QmvError(QStringLiteral("'%1' は浮動小数点数ではありません").arg(s));
    return *v;
}

void TIniKv::WriteFloat(const QString &section, const QString &key, double value)
{
    // The same form of number that ParseNumber reads back in ReadFloat.
    WriteRaw(section, key, FormatNumberQ(value));
}
