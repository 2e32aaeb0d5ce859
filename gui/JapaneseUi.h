#pragma once
// The program speaks Japanese whatever the user's locale: Qt's own texts (standard buttons, file
// and folder dialogs, context menus) come from Qt's Japanese translation, and every widget is set
// in the proportional gothic the dialogs use, so that no Japanese text falls back to a
// fixed-width face.
#include <QString>

class QApplication;

namespace quillo {

// The face every widget of the program is set in (shown through the font substitutes).
inline constexpr const char* ApplicationFontFace = "ＭＳ Ｐゴシック";

// Loads Qt's Japanese translation into the application (the translator is owned by it) and makes
// Japanese the default locale. Returns false when the translation is not installed; the program
// then goes on with Qt's English texts.
bool InstallQtJapanese(QApplication& app);

// The application font: the proportional gothic at the platform's default size, for every class
// of widget (tooltips, menus and message boxes included).
void InstallApplicationFont(QApplication& app);

// Where Qt's Japanese translation is looked for.
QString QtJapaneseTranslationFolder();

}  // namespace quillo
