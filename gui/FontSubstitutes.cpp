/*
 * Registers QFont substitutions from the font names in full-width and ASCII spellings to
 * replacement families; they affect fonts resolved after the call.
 */
#include "gui/FontSubstitutes.h"

#include <QFont>
#include <QString>

namespace quillo {

void InstallFontSubstitutes() {
    const struct {
        const char* from;
        const char* to;
    } pairs[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ ゴシック", "IPAGothic"}, {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},     {"MS PGothic", "IPAPGothic"},   {"MS Gothic", "IPAGothic"},
        {"MS Mincho", "IPAMincho"},        {"MS PMincho", "IPAPMincho"},
    };
    // Each call adds the target to the substitution list of that family name.
    for (const auto& p : pairs) QFont::insertSubstitution(QString::fromUtf8(p.from), QString::fromUtf8(p.to));
}

}  // namespace quillo
