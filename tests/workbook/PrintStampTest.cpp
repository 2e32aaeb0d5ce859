// The printed copy's header and footer carry the date and time of printing as text, in the
// Japanese form; the workbook keeps the codes.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include <fstream>
#include <functional>

#include "tests/list/ListFixture.h"
#include "workbook/PrintStamp.h"
#include "workbook/SheetBuilder.h"
#include "workbook/WorkbookOutput.h"
#include "workbook/XlsxReader.h"

namespace quillo {
namespace {

// &D becomes year/month/day without zero padding, and &T becomes hour:minute with only the minutes
// padded (9:05). Seconds are dropped. && is an escaped ampersand and is copied as is, so in "&&&D"
// only the last pair is a code. Font and size codes are kept, a lone trailing & stays, and the
// page codes stay untouched.
TEST(PrintStamp, CodesOfDateAndTimeBecomeTheJapaneseForm) {
    const QDateTime evening(QDate(2026, 12, 16), QTime(22, 23, 49));
    const QDateTime morning(QDate(2027, 1, 5), QTime(9, 5, 0));
    const struct {
        const char* text;
        const QDateTime& when;
        const char* stamped;
    } cases[] = {
        {"&D &T", evening, "2026/12/16 22:23"},
        {"&D &T", morning, "2027/1/5 9:05"},
        {"&P / &N", evening, "&P / &N"},
        {"印刷日 &D（&T）", evening, "印刷日 2026/12/16（22:23）"},
        {"A&&D &&T", evening, "A&&D &&T"},       // escaped ampersands, not codes
        {"&&&D", evening, "&&2026/12/16"},
        {"&\"ＭＳ Ｐゴシック\"&12&D", evening, "&\"ＭＳ Ｐゴシック\"&122026/12/16"},
        {"end&", evening, "end&"},
        {"", evening, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StampPrintTime(c.text, c.when), c.stamped) << c.text;
}

// Only &N is replaced, by the given total. &P, &D, &T, the lower-case &n and an escaped && are
// left as they stand.
TEST(PrintStamp, PageTotalCodeBecomesTheNumber) {
    const struct {
        const char* text;
        const char* stamped;
    } cases[] = {
        {"&P / &N", "&P / 2000"},
        {"&N&N", "20002000"},
        {"A&&N", "A&&N"},  // an escaped ampersand, not a code
        {"&D &T &n", "&D &T &n"},
        {"end&", "end&"},
    };
    for (const auto& c : cases) EXPECT_EQ(StampPageTotal(c.text, 2000), c.stamped) << c.text;
}

// A delivery that keeps the page setup of what it was given to print or to turn into a PDF.
class KeepingDelivery : public WorkbookDelivery {
public:
    // Reads back the file it was given, so the page setup kept is the one actually printed.
    void Print(const std::string& xlsxPath, int, int, int, bool) override {
        printed = ReadWorkbookFile(xlsxPath, nullptr).page;
    }
    void ConvertToPdf(const std::string& xlsxPath, const std::string& pdfPath) override {
        printed = ReadWorkbookFile(xlsxPath, nullptr).page;
        // Writes a small PDF header at the requested path so the exported file exists.
        std::ofstream(pdfPath, std::ios::binary) << "%PDF-1.4\n";
    }
    // Showing is not needed by these tests and does nothing.
    void Show(const std::string&, const std::string&) override {}
    PageSetupModel printed;
};

TEST(PrintStamp, PrintedAndExportedCopiesAreStampedAndTheWorkbookKeepsItsCodes) {
    const QTemporaryDir dir;
    const std::function<void(WorkbookModel&, WorkbookDelivery&)> ways[] = {
        [](WorkbookModel& m, WorkbookDelivery& d) { PrintWorkbook(m, d, 1, 1, 1, false); },
        [&dir](WorkbookModel& m, WorkbookDelivery& d) { ExportWorkbookPdf(m, d, dir.filePath("list.pdf").toStdString()); },
    };
    // Each way of delivering gets a fresh model and delivery, so nothing carries over from the
    // previous one.
    for (const auto& deliver : ways) {
        KeepingDelivery delivery;
        WorkbookModel model = NewWorkbookModel();
        SheetBuilder(model).SetText(0, 0, "x");
        model.page.headerFooter[1] = "&D &T";
        model.page.headerFooter[5] = "&P / &N";
        // The stamp is made somewhere between these two readings of the clock. If the minute
        // changes meanwhile, the header may match either one.
        const QDateTime before = QDateTime::currentDateTime();
        deliver(model, delivery);
        const QDateTime after = QDateTime::currentDateTime();

        const std::string header = delivery.printed.headerFooter[1];
        EXPECT_TRUE(header == StampPrintTime("&D &T", before) || header == StampPrintTime("&D &T", after)) << header;
        // The page codes of the footer reach the delivery unchanged.
        EXPECT_EQ(delivery.printed.headerFooter[5], "&P / &N");
        // Stamping works on the copy handed over; the caller's model keeps its codes.
        EXPECT_EQ(model.page.headerFooter[1], "&D &T");
    }
}

// A list written as a sheet per group prints each sheet's own header: stamped the same way.
TEST(PrintStamp, EverySheetOfAListInSectionsIsStamped) {
    KeepingDelivery delivery;
    WorkbookModel model = NewWorkbookModel();
    SheetBuilder builder(model);
    builder.SetText(0, 0, "1組");
    builder.SetText(1, 0, "2組");
    model.page.headerFooter[2] = "&D &T";
    // Each section starts from the model's header and footer texts and gets its own left header.
    SheetSection first{"1組", 0, 1, model.page.headerFooter};
    first.headerFooter[0] = "1組";
    SheetSection second{"2組", 1, 2, model.page.headerFooter};
    second.headerFooter[0] = "2組";
    model.sections = {first, second};
    const QDateTime before = QDateTime::currentDateTime();
    PrintWorkbook(model, delivery, 1, 1, 1, false);
    const QDateTime after = QDateTime::currentDateTime();

    const std::string header = delivery.printed.headerFooter[2];
    EXPECT_TRUE(header == StampPrintTime("&D &T", before) || header == StampPrintTime("&D &T", after)) << header;
    // The page setup read back carries the first section's own left header with its time code
    // stamped.
    EXPECT_EQ(delivery.printed.headerFooter[0], "1組");
    // Both sections in the caller's model keep the codes.
    EXPECT_EQ(model.sections[0].headerFooter[2], "&D &T");
    EXPECT_EQ(model.sections[1].headerFooter[2], "&D &T");
}

}  // namespace
}  // namespace quillo
