#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <array>

// Names of the strings a version table holds, by the index the about box asks for.
inline constexpr std::array<const char *, 13> VersionKeys = {
    "Comments",       "CompanyName",     "FileDescription",  "FileVersion",  "InternalName",
    "LegalCopyright", "LegalTrademarks", "OriginalFilename", "PrivateBuild", "ProductName",
    "ProductVersion", "SpecialBuild",    "Division",
};

// What a program says about itself, shaped like a version resource: the
// translations it has strings for (language in the low 16 bits, code page in
// the high 16 bits) and the strings by query path, such as
// "\StringFileInfo\041104B0\FileVersion".
struct VersionResource {
    QList<quint32> Translations;
    QHash<QString, QString> Strings;
};

// The table of this program, made from the build's version.
const VersionResource &BuiltVersionResource();

// The table ReadVersionString reads: the built one unless another was put in
// its place; nullptr stands for a program without a version table.
const VersionResource *ProgramVersionResource();
void SetProgramVersionResource(const VersionResource *resource);

// Reads the string VersionKeys[index] of the program's table for its first
// translation into `result`. Leaves `result` as it was when there is no table,
// no such string or an empty one; throws QmvError "情報の取得に失敗しました"
// when the table lists no translation.
void ReadVersionString(int index, QString &result);
void ReadVersionString(const VersionResource *resource, int index, QString &result);
