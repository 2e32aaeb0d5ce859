// The manual window finds only its own PDF beside the program; the version box lists the
// history newest first.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QTemporaryDir>

#include "base/ProgramPaths.h"
#include "settings/ManualWindowDlg.h"
#include "settings/VersionBoxDlg.h"
#include "support/Controls.h"
#include "support/ScriptedMessenger.h"

namespace quillo {
namespace {

// The painter is destroyed before the writer, which ends the painting and finishes a one-page file
// before either is read.
void WritePdf(const QString& path) {
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), QStringLiteral("取扱説明書"));
}

// Beside the program there is only Other.pdf at first, so exec gives one information message and
// returns Rejected, and the window is never shown.
TEST(ManualWindow, OpensOnlyTheManualNamedAfterItsTitle) {
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    const std::string programFolder = program.path().toStdString() + "/";
    WritePdf(program.path() + "/Other.pdf");
    test::ScriptedMessenger messenger;
    {
        ManualWindow help(messenger, programFolder);
        EXPECT_EQ(help.title, "Manual");
        EXPECT_EQ(help.exec(), QDialog::Rejected);
        EXPECT_EQ(messenger.Ids(), std::vector<int>{34064});
        EXPECT_EQ(messenger.shown[0].style, StyleInformation);
        EXPECT_FALSE(help.isVisible());
    }

    WritePdf(program.path() + "/Manual.pdf");
    ManualWindow help(messenger, programFolder);
    ASSERT_TRUE(help.Open());
    // The message count stays at the earlier one, so the successful Open told nothing.
    EXPECT_EQ(messenger.shown.size(), 1u);
    EXPECT_EQ(help.windowTitle(), "Manual");
    EXPECT_TRUE(help.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(help.Document()->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(help.Document()->pageCount(), 1);
    EXPECT_EQ(help.View()->document(), help.Document());
}

TEST(VersionBox, ShowsTheProductAndTheHistoryNewestFirst) {
    VersionBox about;
    EXPECT_EQ(about.windowTitle(), "バージョン情報");
    // 322 x 302 dialog units of ＭＳ Ｐゴシック at 10 points: a unit is a quarter of the average
    // letter's width across and an eighth of the line's height down, rounded.
    const QFontMetrics fm(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    // Half of the 52 letters' advance divided by 26, rounded: an advance of 312 gives 12, then (12
    // + 1) / 2 = 6. The width is then (322 * 6 + 2) / 4 = 483, and with a line height of 13 the
    // height is (302 * 13 + 4) / 8 = 491.
    const int unitX = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    EXPECT_EQ(about.size(), QSize((322 * unitX + 2) / 4, (302 * fm.height() + 4) / 8));
    // The history text ends with a newline, hence the empty last entry.
    EXPECT_EQ(about.History()->toPlainText().split('\n'),
              (QStringList{"Ver. 1.2.0 2026.12.16 Linux版追加", "Ver. 1.02 2011.10.29 ツールチップなどアシスト機能を追加",
                           "Ver. 1.01 2010.11.08 64bit版追加", "Ver. 1.00 2010.06.12 新規作成", ""}));
    EXPECT_TRUE(about.History()->isReadOnly());
    auto* ok = test::Control<QPushButton>(&about, VersionBox::IdOk);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "確認 (&Y)");
    about.show();
    // Clicking the OK button accepts the box and hides it.
    ok->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace quillo
