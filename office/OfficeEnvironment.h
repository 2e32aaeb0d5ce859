#pragma once
// What every child of the office suite is started with, whatever the user's own setup:
//
// - a locale the suite can use. It decodes file names and URLs by the locale, and a locale the
//   machine has not generated (LANG=ja_JP.UTF-8 without the locale) or one that is not UTF-8 makes
//   it refuse a Japanese name ("invalid parameter"); the child then gets LC_ALL=C.UTF-8;
// - the font aliases: FONTCONFIG_FILE names a configuration of the program's own that includes
//   the one the child would have read and adds the aliases for the office font names, so that a
//   converted sample keeps "ＭＳ Ｐゴシック" for any user and any XDG_CONFIG_HOME.
//
// Files are handed over as file URLs with every byte outside the plain ASCII set percent-encoded,
// so that no name depends on the locale, whatever its encoding.
//
// - a temporary folder inside `folder` (TMPDIR), so that what the suite leaves there (lock files,
//   its pipe) goes with the folder.
#include <QProcessEnvironment>
#include <QString>

#include <string>

namespace quillo {

// Whether the child writes documents whose font names the program reads or the user keeps
// (samples converted to .xlsx, a list shown in Calc), or only draws them (a PDF for printing:
// there the inherited configuration, with the aliases setup installs for every user, is kept,
// since the PDF of a list made with a configuration of the program's own lost its record texts
// after the print service's page selection).
enum class FontNames { Kept, DrawnOnly };

// `base` with the locale, the temporary folder and, for FontNames::Kept, the font configuration set
// as above. The font
// configuration is written into `folder` (fonts.conf); when that fails, FONTCONFIG_FILE is left as
// it was.
QProcessEnvironment OfficeEnvironment(const QProcessEnvironment& base, const QString& folder,
                                      FontNames fonts = FontNames::Kept);

// True when every locale `env` names exists on this machine and the one for characters is UTF-8.
bool UsableUtf8Locale(const QProcessEnvironment& env);

// The file URL of a path (made absolute first), its bytes percent-encoded but for A-Z a-z 0-9
// - . _ ~ and '/'.
QString FileUrl(const std::string& path);

}  // namespace quillo
