// The shipped samples on paper, as the office suite prints them: each sample workbook fits one A4
// page, and the list of the applicants CSV made with either sample template prints on three
// pages, each holding its own applicants and none of the next page's.
#include <gtest/gtest.h>

#include "office/DeliveryTestSupport.h"
#include "office/LibreOfficeRunner.h"
#include "support/ShippedSamples.h"

namespace quillo::test {
namespace {

class SamplePrint : public SampleWorld {
protected:
    void SetUp() override {
        ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
        SampleWorld::SetUp();
    }
    std::string ToPdf(const std::string& file) { return LibreOfficeRunner::Convert(file, Path("pdf"), "pdf"); }
};

TEST_F(SamplePrint, EachSampleWorkbookFitsOnePortraitA4Page) {
    for (const std::string& name : {TwoRowTemplate, ThreeRowTemplate}) {
        SCOPED_TRACE(name);
        const std::string pdf = ToPdf(TemplateFolder() + name + ".xls");
        const PdfFacts facts = PdfInfo(pdf);
        EXPECT_EQ(facts.pages, 1);
        EXPECT_NEAR(facts.SeenWidth(), 595, 2);
        EXPECT_NEAR(facts.SeenHeight(), 842, 2);
        EXPECT_NE(PdfText(pdf).find("講習受講希望者一覧表"), std::string::npos);
    }
}

TEST_F(SamplePrint, ListsPrintThreePagesOfTheirOwnApplicants) {
    const auto applicants = Applicants();
    const int phone = 7;  // the field that is unique per applicant and plain ASCII in the PDF text
    struct Case {
        std::string name;
        int perPage;
    };
    for (const Case& c : {Case{TwoRowTemplate, 15}, Case{ThreeRowTemplate, 12}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run(c.name), BatchEnd::Generated);
        const std::string pdf = ToPdf(SavedList("受講希望者"));
        ASSERT_EQ(PdfInfo(pdf).pages, 3);
        for (int p = 0; p < 3; ++p) {
            const std::string text = PdfText(pdf, p + 1, p + 1);
            const int first = p * c.perPage;
            const int last = std::min(first + c.perPage, static_cast<int>(applicants.size())) - 1;
            EXPECT_NE(text.find(applicants[first][phone]), std::string::npos) << "page " << p + 1 << ":\n" << text;
            EXPECT_NE(text.find(applicants[last][phone]), std::string::npos) << "page " << p + 1 << ":\n" << text;
            if (last + 1 < static_cast<int>(applicants.size())) {
                EXPECT_EQ(text.find(applicants[last + 1][phone]), std::string::npos) << "page " << p + 1 << ":\n" << text;
            }
        }
        ASSERT_TRUE(QFile::remove(QString::fromStdString(SavedList("受講希望者"))));
    }
}

}  // namespace
}  // namespace quillo::test
