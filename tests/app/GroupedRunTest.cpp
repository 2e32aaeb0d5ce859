// A whole school's CSV through the command line: one page set per class, as a saved workbook and
// as a PDF whose page numbers count the whole list.
#include <QDir>

#include "base/Cp932.h"
#include "batch/BatchFixture.h"
#include "tests/app/ExecutableWorld.h"
#include "tests/office/DeliveryTestSupport.h"
#include "workbook/XlsxReader.h"

namespace quillo::test {
namespace {

class GroupedRun : public ExecutableWorld {
protected:
    // A template of 5 pupils a page (No, 氏名, class converted from its code) and a CSV of 3
    // classes of 7, 1 and 12 pupils, the classes mixed in the file.
    void SetUp() override {
        ExecutableWorld::SetUp();
        if (IsSkipped()) return;
        const QString tpl = home.filePath(QStringLiteral("tpl"));
        ASSERT_TRUE(QDir().mkpath(tpl));
        const std::string codes = tpl.toStdString() + "/classes.csv";
        WriteBytes(codes, Sjis("01,1組\r\n02,2組\r\n03,3組\r\n"));
        ScriptedMessenger messenger;
        TemplateModel model = ListTemplate(5, Sjis(codes));
        auto& L = model.layout;  // room for the footer's page numbers
        L.leftMargin = L.rightMargin = 54;
        L.topMargin = L.bottomMargin = 72;
        L.headerMargin = L.footerMargin = 36;
        ASSERT_TRUE(WriteTemplate(tpl.toStdString() + "/名簿.TLT", model, messenger));
        Settings({{"TemplateFolder", tpl + "/"}, {"TemplateName", QStringLiteral("名簿")}});
        std::string csv;
        const char* classOf[] = {"01", "03", "03", "02", "01", "03"};
        int count[3] = {0, 0, 0};
        for (int k = 0; count[0] + count[1] + count[2] < 20; ++k) {
            const int c = classOf[k % 6][1] - '1';
            const int wanted[3] = {7, 1, 12};
            if (count[c] == wanted[c]) continue;
            ++count[c];
            csv += "生徒" + std::to_string(k + 1) + "," + classOf[k % 6] + "\r\n";
        }
        WriteBytes(Data(QStringLiteral("全校.csv")).toStdString(), Sjis(csv));
    }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
};

TEST_F(GroupedRun, EachClassOnItsOwnPagesNumberedFromOne) {
    const ExeResult r = Run({"--run", "--output=save", "--sort", "市町村", "--group-numbering", Data("全校.csv")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const WorkbookModel list = ReadXlsxFile(Data(QStringLiteral("全校.xlsx")).toStdString());
    constexpr int kRowsPerPage = 6;  // the heading row and 5 pupils
    const std::vector<int> sizes{7, 1, 12};
    // Page by page: the class and its first pupil on the page.
    const int pageClass[] = {0, 0, 1, 2, 2, 2};
    const int pageFirst[] = {0, 5, 0, 0, 5, 10};
    const auto text = [&](int row, int column) {
        return static_cast<size_t>(row) < list.rows.size() && static_cast<size_t>(column) < list.rows[row].size()
                   ? list.rows[row][column].text
                   : std::string();
    };
    for (int p = 0; p < 6; ++p)
        for (int t = 0; t < 5; ++t) {
            SCOPED_TRACE("page " + std::to_string(p + 1) + " block " + std::to_string(t + 1));
            const int row = p * kRowsPerPage + 1 + t;
            const int inClass = pageFirst[p] + t;
            EXPECT_EQ(text(p * kRowsPerPage, 0), "No");
            if (inClass >= sizes[pageClass[p]]) {
                EXPECT_EQ(text(row, 1), "");
                continue;
            }
            EXPECT_EQ(text(row, 0), std::to_string(inClass + 1));
            EXPECT_EQ(text(row, 2), std::to_string(pageClass[p] + 1) + "組");
        }
    EXPECT_EQ(list.page.printArea, "$A$1:$C$36");

    // As a PDF: six pages, numbered over the whole list.
    const ExeResult pdf = Run({"--run", "--output=pdf", "--sort", "市町村", "--group", Data("全校.csv")});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
    const std::string file = Data(QStringLiteral("全校.pdf")).toStdString();
    ASSERT_EQ(PdfInfo(file).pages, 6);
    for (int page = 1; page <= 6; ++page)
        EXPECT_NE(PageText(file, page).find(std::to_string(page) + " / 6"), std::string::npos) << page;
    const std::string third = PageText(file, 3), fourth = PageText(file, 4);
    EXPECT_NE(third.find("2組"), std::string::npos) << third;
    EXPECT_EQ(third.find("3組"), std::string::npos) << third;
    EXPECT_NE(fourth.find("3組"), std::string::npos) << fourth;
}

// With the group's name in the header's left part each class is a sheet of its own pages: the
// PDF shows the class at the top of each of its pages and still numbers the pages over the list.
TEST_F(GroupedRun, EachClassNamedAtTheTopOfItsPages) {
    const ExeResult r = Run({"--run", "--output=pdf", "--sort", "市町村", "--group", "--group-name-place=header-left",
                             Data("全校.csv")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string file = Data(QStringLiteral("全校.pdf")).toStdString();
    ASSERT_EQ(PdfInfo(file).pages, 6);
    const int pageClass[] = {1, 1, 2, 3, 3, 3};
    for (int page = 1; page <= 6; ++page) {
        const std::string text = PageText(file, page);
        const std::string firstLine = text.substr(0, text.find('\n'));
        EXPECT_EQ(firstLine, std::to_string(pageClass[page - 1]) + "組") << page << "\n" << text;
        EXPECT_NE(text.find(std::to_string(page) + " / 6"), std::string::npos) << page;
    }
    // The saved workbook's first sheet is the first class's two pages.
    ASSERT_EQ(Run({"--run", "--output=save", "--sort", "市町村", "--group", "--group-name-place", "header-left",
                   Data("全校.csv")}).exitCode, 0);
    const WorkbookModel first = ReadXlsxFile(Data(QStringLiteral("全校.xlsx")).toStdString());
    EXPECT_EQ(first.page.printArea, "$A$1:$C$12");
    EXPECT_EQ(first.page.headerFooter[0], "1組");
    EXPECT_EQ(Run({"--run", "--group-name-place=top", Data("全校.csv")}).exitCode, 1);
}

TEST_F(GroupedRun, GroupsWithoutSortingAreRefused) {
    const ExeResult r = Run({"--run", "--output=save", "--sort=none", "--group", Data("全校.csv")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("第１キーの値で区切ります"), std::string::npos) << r.err;
    EXPECT_FALSE(QFileInfo::exists(Data(QStringLiteral("全校.xlsx"))));
}

}  // namespace
}  // namespace quillo::test
