/*
 * Maps the design's font names onto installed families through Qt's substitution table, and builds
 * the window font from one of those names.
 */
#include "ViewerFonts.h"

#include <QStringList>

void SubstituteDesignFonts()
{
    for (const char *name : {"ＭＳ Ｐゴシック", "MS PGothic", "ＭＳ ゴシック", "MS Gothic", "MS UI Gothic"}) {
        QFont::insertSubstitutions(QString::fromUtf8(name),
                                   {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                    QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")});
    }
    for (const char *name : {"Arial", "Tahoma", "MS Sans Serif"})
        QFont::insertSubstitutions(QString::fromUtf8(name), {QStringLiteral("Liberation Sans")});
}

QFont WindowFont()
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    // Pixels rather than points, so the size does not follow the screen's dots per inch.
    f.setPixelSize(12);
    return f;
}
