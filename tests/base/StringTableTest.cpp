#include <gtest/gtest.h>

#include <string>

#include "base/Cp932.h"
#include "base/StringTable.h"

using namespace quillo;

TEST(StringTable, EveryMessageIdHasACp932Text) {
    // Ids 34015, 34021, 34047, 34048 and 34050-34063 are not used by the program.
    std::vector<int> ids = {101, 103, 30200, 30201, 30202, 34078, 34079, 34100, 34101, 34102, 34103,
                            34130, 34131, 34132, 34133};
    for (int id = 34001; id <= 34077; ++id)
        if (id != 34015 && id != 34021 && id != 34047 && id != 34048 && (id < 34050 || id > 34063)) ids.push_back(id);
    for (int id = 34180; id <= 34191; ++id) ids.push_back(id);  // the PDF method and the command line
    for (int id : ids) {
        const char* t = LoadStringText(StringId{id});
        ASSERT_NE(t, nullptr) << id;
        EXPECT_NE(std::string(t), "") << id;
        // The program's texts are shown and stored as CP932: each must have a CP932 form.
        EXPECT_TRUE(cp932::FromUtf8(t)) << id << " " << t;
    }
    EXPECT_EQ(LoadStringText(StringId{34015}), nullptr);
    EXPECT_EQ(LoadStringText(StringId{0}), nullptr);
}

TEST(StringTable, TextsWithLineBreaksAndFullWidthCharacters) {
    EXPECT_STREQ(LoadStringText(StringId{34022}), "ドラッグ＆ドロップ可能なファイルの最大数は、20個までです\nそれ以上のファイルは無視します");
    EXPECT_STREQ(LoadStringText(StringId{34025}), "のオープンに失敗\n\n現在Ｅｘｃｅｌなどで使用していませんか");
    EXPECT_STREQ(LoadStringText(StringId{34031}), "ただ今、データ読込み中…、\u3000このままで、お待ち下さい");
    EXPECT_STREQ(LoadStringText(StringId{34044}), "※ コードファイル内のレコードは、コードと変換後のテキストをコンマで区切ってください。\u3000例 \"02201,青森市\"");
    EXPECT_STREQ(LoadStringText(StringId{34069}), "[Serial No]");
    EXPECT_STREQ(LoadStringText(StringId{30200}), "Ver. 1.00 2010.06.12 新規作成\r\n");
}
