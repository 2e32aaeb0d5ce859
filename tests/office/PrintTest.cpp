// Printing a list: GenerateList -> engine -> LibreOffice PDF -> lp -> a private CUPS scheduler
// whose default queue writes PDFs (cups-pdf). The PDF that arrives is what the printer got.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <set>

#include "base/StringTable.h"
#include "office/ListDelivery.h"
#include "office/TestServices.h"
#include "office/LibreOfficeDelivery.h"
#include "office/LibreOfficeRunner.h"

using namespace quillo;
using namespace quillo::test;

namespace {

const bool kConfigHomeSet = !PrivateConfigHome().empty();

// Pages of `pdf` whose text holds `needle`, 1-based.
std::vector<int> PagesWith(const std::string& pdf, int pages, const std::string& needle) {
    std::vector<int> found;
    for (int p = 1; p <= pages; ++p)
        if (PdfText(pdf, p, p).find(needle) != std::string::npos) found.push_back(p);
    return found;
}

// Output temporary folders ("quillo-" and six characters) and print folders.
std::set<std::string> DeliveryTemporaries() {
    std::set<std::string> out;
    for (const auto& e : TempEntries("quillo-"))
        if (e.size() == 13 || e.rfind("quillo-print-", 0) == 0) out.insert(e);
    return out;
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
        // A private scheduler switches its filters to the lp user, which only root can do.
        if (geteuid() != 0) GTEST_SKIP() << "a private CUPS scheduler needs root";
        std::string why = cups.Start();
        ASSERT_EQ(why, "");
    }
    FontsWithoutAliases fonts;
    PrivateCups cups;
};

}  // namespace

// The small template on A5 portrait: a printer fed landscape pages turns them onto portrait paper,
// which keeps the text from being read back in order; the landscape page itself is checked where
// the list is converted.
TemplateModel A5Template() {
    TemplateModel t = SmallTemplate(3);
    t.layout.paperSize = 11;  // A5
    t.layout.orientation = 1;
    t.layout.zoom = 100;
    return t;
}

TEST_F(Printing, ThreePageListTwiceUncollatedArrivesPageByPage) {
    DeliveredList list(A5Template(), 8);  // 3 tiers: 3 + 3 + 2 records
    ASSERT_EQ(list.pageCount, 3);
    auto delivery = std::make_shared<LibreOfficeDelivery>();
    const auto before = PrivateCups::PdfFiles();
    const auto tempsBefore = DeliveryTemporaries();

    ASSERT_TRUE(list.Run(delivery, /*print*/ 0, /*copies*/ 2));
    EXPECT_TRUE(list.messenger.shown.empty()) << list.messenger.shown.front().text;
    // Printing saves nothing anywhere.
    EXPECT_EQ(list.delivered, ListDelivered::Printed);
    EXPECT_TRUE(std::filesystem::is_empty(list.outputFolder.path));
    EXPECT_EQ(DeliveryTemporaries(), tempsBefore) << "temporary files left behind";
    EXPECT_TRUE(OfficeProcessesWith(ConversionMarker()).empty());

    ASSERT_FALSE(delivery->LastJobId().empty());
    std::string why;
    const std::string pdf = cups.WaitForPdf(delivery->LastJobId(), before, 90000, why);
    ASSERT_FALSE(pdf.empty()) << why;
    const PdfFacts facts = PdfInfo(pdf);
    EXPECT_EQ(facts.pages, 6);
    // A5 portrait, as the template says (cups-pdf may round by a point).
    EXPECT_NEAR(facts.SeenWidth(), 420, 3);
    EXPECT_NEAR(facts.SeenHeight(), 595, 3);
    // Uncollated: each page twice in a row. The first record heads page 1, the last closes page 3.
    EXPECT_EQ(PagesWith(pdf, 6, "名前1 "), (std::vector<int>{1, 2}));
    EXPECT_EQ(PagesWith(pdf, 6, "名前4"), (std::vector<int>{3, 4}));
    EXPECT_EQ(PagesWith(pdf, 6, "名前8"), (std::vector<int>{5, 6}));
    EXPECT_NE(PdfText(pdf, 1, 1).find("一覧表"), std::string::npos);
    if (!HasFailure()) QFile::remove(QString::fromStdString(pdf));
}

TEST_F(Printing, PageRangeAndCopiesOfASavedList) {
    DeliveredList list(A5Template(), 8);
    ASSERT_TRUE(list.Run(std::make_shared<RecordingDelivery>(), /*save*/ 1));
    const std::string saved = list.outputFolder.Folder() + "list.xlsx";
    ASSERT_TRUE(std::filesystem::exists(saved));

    struct Case {
        int from, to, copies;
        std::vector<int> expectLastRecordOn;  // pages of the arrived PDF holding record 8
        int pages;
    };
    const Case cases[] = {
        {2, 3, 1, {2}, 2},        // CUPS takes the range itself
        {2, 3, 3, {4, 5, 6}, 6},  // copies made here: 2,2,2,3,3,3
    };
    for (const Case& c : cases) {
        LibreOfficeDelivery delivery;
        const auto before = PrivateCups::PdfFiles();
        delivery.Print(saved, c.from, c.to, c.copies, false);
        std::string why;
        const std::string pdf = cups.WaitForPdf(delivery.LastJobId(), before, 90000, why);
        ASSERT_FALSE(pdf.empty()) << why;
        EXPECT_EQ(PdfInfo(pdf).pages, c.pages) << c.from << "-" << c.to << " x" << c.copies;
        EXPECT_EQ(PagesWith(pdf, c.pages, "名前8"), c.expectLastRecordOn);
        EXPECT_TRUE(PagesWith(pdf, c.pages, "名前1 ").empty()) << "page 1 was printed";
        if (!HasFailure()) QFile::remove(QString::fromStdString(pdf));
    }
    EXPECT_TRUE(std::filesystem::exists(saved)) << "printing must not consume the caller's file";
}

// What the user is told when the list cannot reach the printer. Each case is a failure with the
// string-table text of its cause, which the batch driver tells, never a silent nothing.
TEST_F(Printing, FailuresAreToldInWords) {
    DeliveredList list(SmallTemplate(3), 4);
    ASSERT_TRUE(list.Run(std::make_shared<RecordingDelivery>(), /*save*/ 1));
    const std::string saved = list.outputFolder.Folder() + "list.xlsx";
    QTemporaryDir tmp;
    const std::string broken = tmp.filePath("broken.xlsx").toStdString();
    {
        QFile f(QString::fromStdString(broken));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a workbook\n");
    }

    auto expectFailure = [&](const char* what, StringId id, const std::function<void()>& call) {
        SCOPED_TRACE(what);
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const Failure& e) {
            EXPECT_EQ(e.id, id) << e.what();
        }
    };
    LibreOfficeDelivery delivery;
    {
        ScopedEnv noOffice("QUILLO_SOFFICE", "");
        expectFailure("no LibreOffice", StringId::NoLibreOffice, [&] { delivery.Print(saved, 1, 1, 1, false); });
    }
    {
        DeliveryOptions quick;
        quick.convertTimeoutMs = 30;
        LibreOfficeDelivery impatient(quick);
        expectFailure("conversion too slow", StringId::ConversionTimedOut, [&] { impatient.Print(saved, 1, 1, 1, false); });
        EXPECT_TRUE(OfficeProcessesWith(ConversionMarker()).empty()) << "the stuck conversion was left running";
    }
    expectFailure("unreadable workbook", StringId::ConversionFailed, [&] { delivery.Print(broken, 1, 1, 1, false); });

    ASSERT_TRUE(cups.Reject(true));
    expectFailure("queue not accepting", StringId::JobRefused, [&] { delivery.Print(saved, 1, 1, 1, false); });
    ASSERT_TRUE(cups.Reject(false));

    // Through the list generator: the failure leaves GenerateList for the batch driver to show,
    // and the engine's temporary copy is gone.
    ASSERT_TRUE(cups.RemoveQueue());
    const auto temps = DeliveryTemporaries();
    DeliveredList printed(SmallTemplate(3), 4);
    expectFailure("no default printer", StringId::NoDefaultPrinter,
                  [&] { printed.Run(std::make_shared<LibreOfficeDelivery>(), /*print*/ 0); });
    EXPECT_EQ(DeliveryTemporaries(), temps);

    cups.StopScheduler();
    expectFailure("no scheduler", StringId::NoPrintService, [&] { delivery.Print(saved, 1, 1, 1, false); });
}
