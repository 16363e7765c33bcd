/*
 * Holds the version table the program reads about itself: a built-in one made from the build's
 * version, which SetProgramVersionResource can replace or set to null. ReadVersionString builds a
 * query path from the table's first translation and a VersionKeys name, looks it up, and cuts the
 * text at its first zero character.
 */
#include "VersionInfo.h"

#include "QmvError.h"

namespace {

// Japanese, Unicode: the language the strings are written in.
constexpr quint32 kJapaneseUnicode = 0x04B00411;

VersionResource MakeBuiltResource()
{
    VersionResource r;
    r.Translations = {kJapaneseUnicode};
    // Keys use the same path form that ReadVersionString builds from the one translation.
    const QString base = QStringLiteral("\\StringFileInfo\\041104B0\\");
    const QString version = QStringLiteral(QMV_VERSION);
    r.Strings.insert(base + QStringLiteral("FileDescription"), QStringLiteral("Qm Vozo 波形ビューア"));
    r.Strings.insert(base + QStringLiteral("FileVersion"), version);
    r.Strings.insert(base + QStringLiteral("InternalName"), QStringLiteral("QmVozo"));
    r.Strings.insert(base + QStringLiteral("LegalCopyright"), QStringLiteral("2026 Qm Vozo"));
    r.Strings.insert(base + QStringLiteral("OriginalFilename"), QStringLiteral("QmVozo"));
    r.Strings.insert(base + QStringLiteral("ProductName"), QStringLiteral("Qm Vozo"));
    r.Strings.insert(base + QStringLiteral("ProductVersion"), version);
    return r;
}

const VersionResource *&Current()
{
    // A reference to one static pointer lets SetProgramVersionResource replace it; it starts as
    // the built table on first use.
    static const VersionResource *current = &BuiltVersionResource();
    return current;
}

} // namespace

const VersionResource &BuiltVersionResource()
{
    static const VersionResource built = MakeBuiltResource();
    return built;
}

const VersionResource *ProgramVersionResource() { return Current(); }

void SetProgramVersionResource(const VersionResource *resource) { Current() = resource; }

void ReadVersionString(int index, QString &result)
{
    ReadVersionString(ProgramVersionResource(), index, result);
}

void ReadVersionString(const VersionResource *resource, int index, QString &result)
{
    // With no table, result is left unchanged and nothing is thrown; a table without translations
    // throws before the index is checked.
    if (!resource)
        return;
    if (resource->Translations.isEmpty())
        throw QmvError(QStringLiteral("情報の取得に失敗しました"));
    if (index < 0 || index >= int(VersionKeys.size()))
        return;
    const quint32 t = resource->Translations.constFirst();
    const auto hex4 = [](quint32 v) { return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper(); };
    // Language first, then code page: t = 0x04B00411 gives "0411" + "04B0", so index 3 reads
    // "\StringFileInfo\041104B0\FileVersion".
    const QString path = QStringLiteral("\\StringFileInfo\\") + hex4(t & 0xFFFF) + hex4(t >> 16)
        + QLatin1Char('\\') + QLatin1String(VersionKeys[size_t(index)]);
    const auto it = resource->Strings.constFind(path);
    if (it == resource->Strings.constEnd() || it->isEmpty())
        return;
    // The stored text ends at its first zero character.
    const qsizetype zero = it->indexOf(QChar(u'\0'));
    // For example, "1.2" followed by a zero and more text gives "1.2".
    result = zero < 0 ? *it : it->left(zero);
}
