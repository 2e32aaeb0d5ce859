/*
 * Checks that SortStepFromSettings takes its sort keys and direction from the stored "Setting"
 * values Key1Cmb, Key2Cmb and SortJun, and that its status lines name the chosen keys by the
 * template headings. The first check runs before anything is written, so it sees the defaults.
 */
#include <gtest/gtest.h>

#include <QDir>

#include <cstdlib>

#include "base/Cp932.h"
#include "base/SettingsStore.h"
#include "data/RecordTable.h"
#include "data/Sorting.h"
#include "support/PrivateConfigHome.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateModel.h"

namespace quillo {
namespace {

// Evaluated once during static initialization, before any test writes a setting; the test asserts
// it so that a failed private settings home stops the test.
const bool configHomeSet = !test::PrivateConfigHome().empty();

// Headings 氏名 and 住所 above two field cells.
TemplateModel NameAddressTemplate() {
    TemplateModel m;
    SetFixedString(m.cells[0].text, cp932::FromUtf8("氏名").value());
    SetFixedString(m.cells[1].text, cp932::FromUtf8("住所").value());
    m.cells[2].isFieldCell = 1;
    m.cells[2].fieldNumber = 1;
    m.cells[3].isFieldCell = 1;
    m.cells[3].fieldNumber = 2;
    m.layout.cellCount = 4;
    return m;
}

TEST(SortStepFromSettings, KeysAndDirectionComeFromTheSettings) {
    ASSERT_TRUE(configHomeSet);
    const TemplateModel model = NameAddressTemplate();
    auto table = [] {
        RecordTable t(3);
        const char* rows[3][2] = {{"b", "2"}, {"a", "3"}, {"c", "1"}};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 2; ++k) t.Slot(r, k) = rows[r][k];
        return t;
    };
    {
        // Nothing stored: first key slot 0, no second key, ascending.
        RecordTable t = table();
        test::RecordingProgress progress;
        test::ScriptedMessenger messenger;
        ASSERT_TRUE(SortStepFromSettings(t, model, progress, messenger));
        // Rows hold b, a, c in slot 0, so an ascending sort on slot 0 gives "abc"; the last status
        // line is the finished one.
        EXPECT_EQ(t.Slot(0, 0) + t.Slot(1, 0) + t.Slot(2, 0), "abc");
        EXPECT_EQ(progress.statuses.back(), "ソート正常終了[第１キー：氏名，第２キー：【設定しない】]");
    }
    // Key1Cmb picks heading index 1 (住所) as first key, Key2Cmb 1 names the first heading (氏名) as
    // second key, and SortJun 1 makes the order descending. Slot 1 holds 2, 3, 1, so it reads
    // "321".
    SettingsStore::WriteInt("Setting", "Key1Cmb", 1);
    SettingsStore::WriteInt("Setting", "Key2Cmb", 1);
    SettingsStore::WriteInt("Setting", "SortJun", 1);
    RecordTable t = table();
    test::RecordingProgress progress;
    test::ScriptedMessenger messenger;
    ASSERT_TRUE(SortStepFromSettings(t, model, progress, messenger));
    EXPECT_EQ(t.Slot(0, 1) + t.Slot(1, 1) + t.Slot(2, 1), "321");
    EXPECT_EQ(progress.statuses.front(), "ソート中…、　しばらくお待ち下さい[第１キー：住所，第２キー：氏名]");
}

}  // namespace
}  // namespace quillo
