// Page 1 of the editor's preview: one record a tier, from the first records of the dropped CSV
// read through the template as it stands, or showing the field names without a CSV.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "base/StringTable.h"
#include "editor/EditorPreview.h"
#include "support/ScriptedMessenger.h"
#include "support/Sjis.h"
#include "support/TemplateBuilder.h"

namespace quillo::test {
namespace {

// Three tiers a page; field cells: No, F2, an unassigned one, F1.
TemplateModel ThreeTiers() {
    TemplateBuilder b;
    b.tpl.layout.tiersPerPage = 3;
    b.Field(0, 1, RunningNumberField);
    b.Field(1, 1, 2);
    b.Field(2, 1, 0);
    b.Field(3, 1, 1);
    return b.tpl;
}

std::vector<std::string> Row(const RecordTable& t, int k) {
    std::vector<std::string> row;
    for (int slot = 0; slot < 4; ++slot) row.push_back(t.Slot(k, slot));
    return row;
}

TEST(EditorPreview, WithoutCsvEveryTierShowsTheFieldNames) {
    ScriptedMessenger messenger;
    const auto table = PageOneRecords(ThreeTiers(), "", "", messenger, nullptr);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->RecordCount(), 3);
    const std::vector<std::string> names{StringText(StringId::SerialNoPlaceholder), "F2", "", "F1"};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Row(*table, k), names) << k;
    EXPECT_TRUE(messenger.shown.empty());
}

TEST(EditorPreview, CsvFillsAsManyRecordsAsThePageHasTiersWithoutAsking) {
    const QTemporaryDir dir;
    const struct {
        const char* lines;
        int records;
    } cases[] = {
        {"a1,b1\r\na2,b2,c2\r\na3,b3\r\na4,b4\r\n", 3},  // more records than tiers; field counts differ
        {"a1,b1\r\n", 1},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath("list.csv");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.lines);
        f.close();
        ScriptedMessenger messenger;
        const auto table = PageOneRecords(ThreeTiers(), path.toStdString(), "", messenger, nullptr);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->RecordCount(), c.records) << c.lines;
        EXPECT_EQ(Row(*table, 0), (std::vector<std::string>{"[Serial No]", "b1", "", "a1"}));
        EXPECT_TRUE(messenger.shown.empty()) << messenger.shown.size();
    }
}

TEST(EditorPreview, UnreadableCsvIsToldAndGivesNoPage) {
    ScriptedMessenger messenger;
    EXPECT_FALSE(PageOneRecords(ThreeTiers(), "/nonexistent/list.csv", "", messenger, nullptr));
    EXPECT_FALSE(messenger.shown.empty());
}

}  // namespace
}  // namespace quillo::test
