// The print date on paper: the sample list printed under the locales users run with carries the
// date and time of its printing in the header as "yyyy/m/d h:mm" (the Japanese form, without
// seconds), and its page numbers as "page / pages" in the footer.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include "base/Settings.h"
#include "office/LibreOfficeDelivery.h"
#include "office/LibreOfficeRunner.h"
#include "office/TestServices.h"
#include "support/ShippedSamples.h"
#include "workbook/PrintStamp.h"

namespace quillo::test {
namespace {

// Sets LANG for the length of a scope, with no LC_ALL or LC_TIME over it.
class ScopedLang {
public:
    explicit ScopedLang(const char* lang) {
        for (const char* name : {"LANG", "LC_ALL", "LC_TIME"}) kept_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qunsetenv("LC_ALL");
        qunsetenv("LC_TIME");
        qputenv("LANG", lang);
    }
    ~ScopedLang() {
        for (const auto& k : kept_) {
            if (k.had)
                qputenv(k.name, k.value);
            else
                qunsetenv(k.name);
        }
    }

private:
    struct Kept {
        const char* name;
        QByteArray value;
        bool had;
    };
    std::vector<Kept> kept_;
};

class PrintDate : public SampleWorld {
protected:
    void SetUp() override {
        ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
        if (geteuid() != 0) GTEST_SKIP() << "a private CUPS scheduler needs root";
        SampleWorld::SetUp();
        ASSERT_EQ(cups.Start(), "");
        settings::ListOutputMethod.Write(static_cast<int32_t>(OutputMethod::PrintOnly));
        settings::HeaderFooter.Write(1);
        settings::PrintDateOn.Write(1);
        settings::PrintDatePlace.Write(2);  // header right
        settings::PageNumbersOn.Write(1);
        settings::PageNumberPlace.Write(4);  // footer centre
    }
    FontsWithoutAliases fonts;
    PrivateCups cups;
};

TEST_F(PrintDate, HeaderDateIsJapaneseWhateverTheLocale) {
    // The last one is named by users but not generated on this machine.
    for (const char* lang : {"C", "C.UTF-8", "en_US.UTF-8", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(lang);
        ScopedLang scoped(lang);
        auto delivery = std::make_shared<LibreOfficeDelivery>();
        const auto before = PrivateCups::PdfFiles();
        const QDateTime start = QDateTime::currentDateTime();
        ASSERT_EQ(Run(TwoRowTemplate, nullptr, delivery), BatchEnd::Generated);
        const QDateTime end = QDateTime::currentDateTime();
        EXPECT_TRUE(messenger.shown.empty()) << messenger.shown.front().text;
        ASSERT_FALSE(delivery->LastJobId().empty());
        std::string why;
        const std::string pdf = cups.WaitForPdf(delivery->LastJobId(), before, 90000, why);
        ASSERT_FALSE(pdf.empty()) << why;

        const std::string page1 = PdfText(pdf, 1, 1);
        const auto stamp = QRegularExpression(QStringLiteral("\\b(\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2})(:\\d{2})?\\b"))
                               .match(QString::fromStdString(page1));
        ASSERT_TRUE(stamp.hasMatch()) << page1;
        EXPECT_TRUE(stamp.captured(2).isEmpty()) << "seconds printed: " << stamp.captured(0).toStdString();
        // Today's date and the time of printing, to the minute.
        const QDateTime printed = QDateTime::fromString(stamp.captured(1), QStringLiteral("yyyy/M/d H:mm"));
        ASSERT_TRUE(printed.isValid()) << stamp.captured(1).toStdString();
        EXPECT_EQ(stamp.captured(1).toStdString(), PrintDateText(printed) + " " + PrintTimeText(printed));
        const QDateTime startMinute(start.date(), QTime(start.time().hour(), start.time().minute()));
        EXPECT_LE(startMinute, printed) << stamp.captured(1).toStdString();
        EXPECT_LE(printed, end) << stamp.captured(1).toStdString();
        // The page numbers stay the office suite's own ("1 / 3"; the text extraction may drop the
        // narrow blanks).
        const auto pages = [](int page) { return QRegularExpression(QStringLiteral("\\b%1 ?/ ?3\\b").arg(page)); };
        EXPECT_TRUE(pages(1).match(QString::fromStdString(page1)).hasMatch()) << page1;
        EXPECT_TRUE(pages(3).match(QString::fromStdString(PdfText(pdf, 3, 3))).hasMatch());
        QFile::remove(QString::fromStdString(pdf));
        messenger.shown.clear();
    }
}

}  // namespace
}  // namespace quillo::test
