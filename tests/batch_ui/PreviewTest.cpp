// The heading dialog's preview through the real dialogs offscreen: the pages the office suite
// would print are shown as soon as the first ones are made, turned and zoomed by keys; 閉じる goes
// back to the heading dialog and the run saves the list as without a preview; 印刷 prints that
// list at once, its pages carrying the preview's print time, whatever the settings' method.
#include <gmock/gmock.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

#include "batch/BatchFixture.h"
#include "batch/HeadingDlg.h"
#include "batch/ProgressWindowDlg.h"
#include "list/PreviewWindowDlg.h"
#include "office/DesktopSession.h"
#include "support/HangingOffice.h"
#include "support/PagedPdfDelivery.h"
#include "support/WhenShown.h"

namespace quillo::test {
namespace {

QPushButton* Button(QWidget* w, StringId text) { return w->findChild<QPushButton*>(QStringLiteral("Preview%1").arg(static_cast<int>(text))); }

class PreviewTest : public BatchWorld {
public:
    void SetUp() override {
        BatchWorld::SetUp();
        SettingsStore::WriteInt("Setting", "HeaderFooter", 1);
        SettingsStore::WriteInt("Setting", "InsatuNichijiSet", 1);
        SettingsStore::WriteInt("Setting", "InsatuPageSet", 1);
        SettingsStore::WriteInt("Setting", "InsatuPagePos", 4);  // the date in the header, the pages in the footer
        // 13 records, two a page: seven pages, of which the first ones are converted alone.
        std::string text;
        for (int i = 0; i < 13; ++i) text += "会員" + std::to_string(i + 1) + ",0" + std::to_string(i % 3 + 1) + "\r\n";
        AddCsv("data/会員.csv", text);
    }
    static constexpr int Pages = 7;
    std::shared_ptr<PagedPdfDelivery> delivery = std::make_shared<PagedPdfDelivery>(3);

    // Waits until the window can show `pages` pages.
    static bool WaitForPages(PreviewWindow* w, int pages) {
        QElapsedTimer clock;
        clock.start();
        return WaitFor([&] { return w->PagesReady() >= pages; }, clock, 20000);
    }
};

TEST_F(PreviewTest, PagesTurnByKeysAndCloseGoesBackToTheHeading) {
    ProgressWindow dlg(messenger, Dropped("会員一覧"), {});
    dlg.delivery = delivery;
    bool previewed = false;
    WhenShown<HeadingDialog>([&](HeadingDialog* heading) {
        EXPECT_TRUE(heading->PreviewButton()->isEnabled());
        WhenShown<PreviewWindow>([&, heading](PreviewWindow* w) {
            previewed = true;
            ASSERT_TRUE(WaitForPages(w, Pages));
            EXPECT_EQ(w->PageCount(), Pages);
            EXPECT_EQ(w->PageLabel()->text(), "1 / 7 ページ");
            const struct {
                int key;
                int page;
            } steps[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_End, 6}, {Qt::Key_PageDown, 6},
                         {Qt::Key_PageUp, 5},   {Qt::Key_Home, 0},     {Qt::Key_PageUp, 0}};
            for (const auto& s : steps) {
                QTest::keyClick(w->View(), static_cast<Qt::Key>(s.key));
                EXPECT_EQ(w->CurrentPage(), s.page) << s.key;
            }
            QTest::keyClick(w->View(), Qt::Key_End);
            EXPECT_EQ(w->PageLabel()->text(), "7 / 7 ページ");
            // The page as the window shows it, in pixels, against the room inside the margins.
            const auto shown = [w] {
                const QSizeF points = w->View()->document()->pagePointSize(w->CurrentPage());
                return points * (w->View()->logicalDpiX() / 72.0) * w->View()->zoomFactor();
            };
            const auto room = [w] {
                const QMargins m = w->View()->documentMargins();
                return w->View()->viewport()->size() - QSize(m.left() + m.right(), m.top() + m.bottom());
            };
            // Opened with the whole page in the window: one side fills it, neither goes beyond.
            EXPECT_EQ(w->PageFit(), PreviewWindow::Fit::Page);
            EXPECT_LE(shown().height(), room().height() + 1);
            EXPECT_LE(shown().width(), room().width() + 1);
            EXPECT_TRUE(std::abs(shown().height() - room().height()) < 2 || std::abs(shown().width() - room().width()) < 2);
            const double fitted = w->View()->zoomFactor();
            QTest::keyClick(w->View(), Qt::Key_Plus, Qt::ControlModifier);
            EXPECT_EQ(w->PageFit(), PreviewWindow::Fit::Zoomed);
            EXPECT_NEAR(w->View()->zoomFactor(), fitted * 1.25, 1e-6);
            Button(w, StringId::PreviewFitWidth)->click();
            EXPECT_EQ(w->PageFit(), PreviewWindow::Fit::Width);
            EXPECT_NEAR(shown().width(), room().width(), 2);
            // 閉じる: back to the heading dialog, which then goes on.
            Button(w, StringId::PreviewClose)->click();
            EXPECT_FALSE(w->isVisible());
            QTimer::singleShot(0, heading, [heading] {
                heading->findChild<QPushButton*>(QString::number(HeadingDialog::IdGoOn))->click();
            });
        });
        heading->PreviewButton()->click();
    });
    EXPECT_EQ(dlg.exec(), BatchResultOk);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(dlg.End(), BatchEnd::Generated);
    // The list as without a preview: saved by the settings' method, nothing printed.
    EXPECT_TRUE(delivery->Printed().empty());
    const auto rows = ReadList("data/会員一覧.xlsx");
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "会員1", "青森市"}));
    EXPECT_EQ(rows[19], (std::vector<std::string>{"13", "会員13", "青森市"}));
    // The first pages and the whole list were converted with one time, the first pages
    // numbered as pages of the whole list.
    const auto converted = delivery->Converted();
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted[0].page.headerFooter, converted[1].page.headerFooter);
    EXPECT_EQ(SettingsStore::ReadInt("Last", "PreviewDlgSX", 0) > 0, true);
}

TEST_F(PreviewTest, PrintFromThePreviewPrintsThatListAtOnce) {
    ProgressWindow dlg(messenger, Dropped("会員一覧"), {});
    dlg.delivery = delivery;
    WhenShown<HeadingDialog>([&](HeadingDialog* heading) {
        WhenShown<PreviewWindow>([&](PreviewWindow* w) {
            ASSERT_TRUE(WaitForPages(w, 1));
            Button(w, StringId::PreviewPrint)->click();
        });
        heading->PreviewButton()->click();
    });
    EXPECT_EQ(dlg.exec(), BatchResultOk);
    EXPECT_EQ(dlg.End(), BatchEnd::Generated);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("data/会員一覧.xlsx"))));
    const auto printed = delivery->Printed();
    ASSERT_EQ(printed.size(), 1u);
    const auto converted = delivery->Converted();
    ASSERT_FALSE(converted.empty());
    // The printed pages carry the preview's date and time: the place of the print date reads
    // as it did in the preview.
    int dates = 0;
    for (size_t i = 0; i < printed[0].page.headerFooter.size(); ++i) {
        const std::string& text = printed[0].page.headerFooter[i];
        if (text.find('/') == std::string::npos || text.find("&P") != std::string::npos) continue;
        ++dates;
        EXPECT_EQ(text, converted[0].page.headerFooter[i]) << i;
    }
    EXPECT_EQ(dates, 1);
}

TEST_F(PreviewTest, ClosingWhileTheSuiteWorksEndsItAndLeavesNothing) {
    HangingOffice office;
    ProgressWindow dlg(messenger, Dropped("会員一覧"), {});
    dlg.delivery = DesktopDelivery();
    WhenShown<HeadingDialog>([&](HeadingDialog* heading) {
        WhenShown<PreviewWindow>([&, heading](PreviewWindow* w) {
            QElapsedTimer clock;
            clock.start();
            ASSERT_TRUE(WaitFor([&] { return office.AnyStarted(); }, clock, 20000));
            EXPECT_TRUE(w->StopButton()->isVisible());
            QTest::keyClick(w, Qt::Key_Escape);
            EXPECT_FALSE(w->isVisible());
            QTimer::singleShot(0, heading, [heading] { heading->reject(); });
        });
        heading->PreviewButton()->click();
    });
    dlg.exec();
    EXPECT_EQ(dlg.End(), BatchEnd::HeadingCancelled);
    EXPECT_TRUE(office.AllGone());
    EXPECT_TRUE(office.TempFolderEmpty());
}

}  // namespace
}  // namespace quillo::test
