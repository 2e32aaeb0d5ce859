// Qt's own texts in Japanese and every widget in the proportional gothic, whatever the locale the
// test runs under.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include "gui/JapaneseUi.h"

namespace quillo {
namespace {

// Installs both for one test and takes them away again, so that the other tests of this program
// see Qt as it was.
class JapaneseUi : public ::testing::Test {
protected:
    void SetUp() override {
        keptLocale_ = QLocale();
        keptFont_ = QApplication::font();
        keptTipFont_ = QApplication::font("QTipLabel");
    }
    void TearDown() override {
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(keptLocale_);
        QApplication::setFont(keptFont_);
        QApplication::setFont(keptTipFont_, "QTipLabel");
    }

private:
    QLocale keptLocale_;
    QFont keptFont_, keptTipFont_;
};

TEST_F(JapaneseUi, StandardButtonsAndFileDialogSpeakJapanese) {
    ASSERT_TRUE(InstallQtJapanese(*qApp)) << "qtbase_ja.qm is missing in "
                                          << QtJapaneseTranslationFolder().toStdString()
                                          << " (scripts/setup installs qt6-translations-l10n)";
    QMessageBox box(QMessageBox::Question, "クイロ", "上書きしますか", QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith("はい")) << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith("いいえ")) << box.button(QMessageBox::No)->text().toStdString();

    QFileDialog dialog(nullptr, "Excelファイルの選択");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (const QLabel* l : dialog.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.join('|').contains("ファイル名")) << labels.join('|').toStdString();
}

TEST_F(JapaneseUi, TooltipsMenusAndBoxesUseTheProportionalGothic) {
    InstallApplicationFont(*qApp);
    for (const char* widgetClass : {"QWidget", "QTipLabel", "QMenu", "QMessageBox", "QLineEdit"}) {
        const QFontInfo shown(QApplication::font(widgetClass));
        EXPECT_EQ(shown.family().toStdString(), "IPAPGothic") << widgetClass;
        EXPECT_FALSE(shown.fixedPitch()) << widgetClass;
    }
}

}  // namespace
}  // namespace quillo
