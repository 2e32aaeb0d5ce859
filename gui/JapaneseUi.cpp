#include "gui/JapaneseUi.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quillo {

QString QtJapaneseTranslationFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool InstallQtJapanese(QApplication& app) {
    // Dates and numbers in Qt's dialogs (the file dialog's detail view) follow the same choice.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), QtJapaneseTranslationFolder())) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

void InstallApplicationFont(QApplication&) {
    QFont font = QApplication::font();
    font.setFamilies({QString::fromUtf8(ApplicationFontFace)});
    // Without a class name this also replaces the platform's own fonts for tooltips, menus and
    // message boxes.
    QApplication::setFont(font);
}

}  // namespace quillo
