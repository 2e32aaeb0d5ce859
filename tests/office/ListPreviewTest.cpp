// The preview's pages are the printed pages: the first pages, converted alone while the rest is
// made, read exactly as the same pages of the whole list (records, page x / n, print time); a
// stop ends the office suite's whole process group and leaves no file behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "list/ListFixture.h"
#include "list/ListPreview.h"
#include "office/DeliveryTestSupport.h"
#include "office/LibreOfficeDelivery.h"
#include "office/LibreOfficeRunner.h"
#include "support/HangingOffice.h"

namespace quillo::test {
namespace {

// The small list of `records` records, three a page, numbered "// The small list of `records` records, three a page, numbered "&P / &N" and stamped with theP/// The small list of `records` records, three a page, numbered "&P / &N" and stamped with theN" and stamped with the
// print time in its header, built for a preview.
PreviewLists SmallPreviewLists(int records) {
    static TemplateModel tpl = [] {
        TemplateModel t = SmallTemplate(3);
        SetFixedString(t.layout.leftHeader, "&D &T");
        SetFixedString(t.layout.centerFooter, "&P / &N");
        return t;
    }();
    static RecordTable table(0);
    table = SmallRecords(records);
    RecordingProgress progress;
    ScriptedMessenger messenger;
    ListOutput output;
    output.headerFooter = true;
    ListJob job{tpl, table, PageCount(records, 3), "list", "", progress, messenger, nullptr, output};
    PreviewLists lists;
    EXPECT_TRUE(BuildPreviewLists(job, lists));
    return lists;
}

bool WaitForEnd(const ListPreview& preview, qint64 deadlineMs) {
    QElapsedTimer clock;
    clock.start();
    return WaitFor([&] { return !preview.Poll().working; }, clock, deadlineMs);
}

TEST(ListPreview, FirstPagesAloneReadAsThoseOfTheWholeList) {
    ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
    const int records = 3 * (PreviewFirstPages + 2) - 1;  // pages beyond the first ones, the last not full
    const QDateTime printed(QDate(2026, 12, 17), QTime(9, 5));
    ListPreview preview(std::make_shared<LibreOfficeDelivery>(), SmallPreviewLists(records), printed);
    preview.Start();
    ASSERT_TRUE(WaitForEnd(preview, 180000));
    const ListPreview::Status s = preview.Poll();
    ASSERT_FALSE(s.failure) << StringText(s.failure->id);
    ASSERT_FALSE(s.firstPagesPdf.empty());
    ASSERT_FALSE(s.wholePdf.empty());
    EXPECT_EQ(PdfInfo(s.firstPagesPdf).pages, PreviewFirstPages);
    EXPECT_EQ(PdfInfo(s.wholePdf).pages, PreviewFirstPages + 2);
    for (int page = 1; page <= PreviewFirstPages; ++page) {
        const std::string first = PdfText(s.firstPagesPdf, page, page);
        EXPECT_EQ(first, PdfText(s.wholePdf, page, page)) << "page " << page;
        EXPECT_NE(first.find(std::to_string(page) + "/" + std::to_string(PreviewFirstPages + 2)), std::string::npos)
            << first;
        EXPECT_NE(first.find("2026/12/17 9:05"), std::string::npos) << first;
    }

}

TEST(ListPreview, ShortListIsConvertedOnceAndItsFolderGoesWithIt) {
    ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
    QString folder;
    {
        ListPreview preview(std::make_shared<LibreOfficeDelivery>(), SmallPreviewLists(2));
        preview.Start();
        ASSERT_TRUE(WaitForEnd(preview, 180000));
        EXPECT_TRUE(preview.Poll().firstPagesPdf.empty());
        EXPECT_EQ(PdfInfo(preview.Poll().wholePdf).pages, 1);
        folder = QString::fromStdString(preview.Folder());
        EXPECT_TRUE(QFileInfo::exists(folder));
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(ListPreview, StopEndsTheSuiteAndLeavesNothing) {
    HangingOffice office;
    std::string folder;
    {
        ListPreview preview(std::make_shared<LibreOfficeDelivery>(), SmallPreviewLists(30));
        preview.Start();
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(WaitFor([&] { return office.AnyStarted(); }, clock, 30000));
        folder = preview.Folder();
        preview.Stop();
        const ListPreview::Status s = preview.Poll();
        EXPECT_TRUE(s.stopped);
        EXPECT_FALSE(s.working);
        EXPECT_FALSE(s.failure);
        EXPECT_TRUE(s.firstPagesPdf.empty());
        EXPECT_TRUE(office.AllGone());
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder)));
    EXPECT_TRUE(office.TempFolderEmpty()) << QDir(office.TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(' ').toStdString();
}

}  // namespace
}  // namespace quillo::test
