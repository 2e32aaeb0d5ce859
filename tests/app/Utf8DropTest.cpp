// The applicants CSV saved as UTF-8 with a byte-order mark, as spreadsheet programs save "CSV
// UTF-8", dropped on the real executable with either sample template: the saved list is the list
// of the CP932 file, cell by cell and style by style, and no message is shown.
#include "base/Cp932.h"
#include "support/FileBytes.h"
#include "tests/app/ExecutableWorld.h"
#include "workbook/XlsxReader.h"

namespace quillo::test {
namespace {

class Utf8Drop : public ExecutableWorld {
protected:
    void SetUp() override {
        ExecutableWorld::SetUp();
        if (IsSkipped()) return;
        Settings({{"OutHouhou", 1}});  // save as a file
    }

    // Drops `csv` with the named template; returns the list saved next to it, and removes it (the
    // next drop saves its list under the same name). Messages, had there been any, are in `messages`.
    WorkbookModel DropAndRead(const std::string& templateName, const QString& csv, QByteArray& messages) {
        QFile::remove(MessageLog());
        Settings({{"TemplateName", QString::fromStdString(templateName)}});
        EXPECT_EQ(Run({csv}, true).exitCode, 0);
        messages = ReadFile(MessageLog());
        const QString saved = QFileInfo(csv).dir().filePath(QStringLiteral("受講希望者.xlsx"));
        EXPECT_TRUE(QFileInfo::exists(saved)) << saved.toStdString();
        WorkbookModel list = ReadXlsxFile(saved.toStdString());
        QFile::remove(saved);
        return list;
    }
};

TEST_F(Utf8Drop, TheApplicantsInUtf8GiveTheListOfTheApplicantsInCp932) {
    ASSERT_TRUE(QDir(Data({})).mkpath(QStringLiteral("utf8")));
    const QString cp932Csv = Csv();
    const QString utf8Csv = Data(QStringLiteral("utf8/") + QString::fromStdString(ApplicantsCsv));
    const QByteArray bytes = ReadFile(cp932Csv);
    const auto utf8 = cp932::ToUtf8(std::string_view(bytes.constData(), bytes.size()));
    ASSERT_TRUE(utf8.has_value());
    WriteFile(utf8Csv, "\xEF\xBB\xBF" + QByteArray::fromStdString(*utf8));

    for (const std::string& name : {TwoRowTemplate, ThreeRowTemplate}) {
        SCOPED_TRACE(name);
        QByteArray cp932Messages, utf8Messages;
        const WorkbookModel expected = DropAndRead(name, cp932Csv, cp932Messages);
        const WorkbookModel list = DropAndRead(name, utf8Csv, utf8Messages);
        EXPECT_TRUE(cp932Messages.isEmpty()) << cp932Messages.toStdString();
        EXPECT_TRUE(utf8Messages.isEmpty()) << utf8Messages.toStdString();
        ASSERT_GT(expected.rows.size(), 35u);  // 35 applicants on three pages
        ASSERT_EQ(list.rows.size(), expected.rows.size());
        int texts = 0;
        for (size_t r = 0; r < expected.rows.size(); ++r) {
            ASSERT_EQ(list.rows[r].size(), expected.rows[r].size()) << "row " << r + 1;
            for (size_t c = 0; c < expected.rows[r].size(); ++c) {
                const SheetCell& want = expected.rows[r][c];
                const SheetCell& got = list.rows[r][c];
                EXPECT_EQ(got.text, want.text) << "row " << r + 1 << " column " << c + 1;
                EXPECT_EQ(list.styles.at(got.style), expected.styles.at(want.style)) << "row " << r + 1 << " column " << c + 1;
                texts += !want.text.empty();
            }
        }
        EXPECT_GT(texts, 35 * 5);  // the cells compared hold the applicants, not just empty cells
        EXPECT_EQ(list.merges.size(), expected.merges.size());
    }
}

}  // namespace
}  // namespace quillo::test
