// The shipped samples as a new user meets them: the template folder is the program's folder (the
// first start's choice), a sample template is chosen, and the applicants CSV is dropped on the
// real executable. The list lands next to the CSV, with all applicants numbered on three pages.
#include "tests/app/ExecutableWorld.h"
#include "workbook/XlsxReader.h"

namespace quillo::test {
namespace {

// The first start's settings but for the template and the method: no header or footer.
class SampleDrop : public ExecutableWorld {
protected:
    void SetUp() override {
        ExecutableWorld::SetUp();
        if (IsSkipped()) return;
        Settings({{"OutHouhou", 1}, {"HeaderFooter", 0}, {"InsatuPageSet", 0}});  // save as a file
    }
};

TEST_F(SampleDrop, TheApplicantsCsvDroppedOnTheProgramGivesItsList) {
    for (const std::string& name : {TwoRowTemplate, ThreeRowTemplate}) {
        SCOPED_TRACE(name);
        Settings({{"TemplateName", QString::fromStdString(name)}});
        ASSERT_EQ(Run({Csv()}, true).exitCode, 0);
        EXPECT_FALSE(QFileInfo::exists(MessageLog())) << "messages were shown";

        const QString saved = Data(QStringLiteral("受講希望者.xlsx"));
        ASSERT_TRUE(QFileInfo::exists(saved));
        const WorkbookModel list = ReadXlsxFile(saved.toStdString());
        int numbered = 0;
        for (const auto& row : list.rows)
            if (!row.empty() && row[0].text == std::to_string(numbered + 1)) ++numbered;
        EXPECT_EQ(numbered, 35);
        QSettings after(ConfigFile(), QSettings::IniFormat);
        EXPECT_EQ(after.value(QStringLiteral("Last/DspCntPage")).toString(), QStringLiteral("35 件、3 ページ"));
        QFile::remove(saved);  // the next template's list is saved under the same name
    }
}

}  // namespace
}  // namespace quillo::test
