#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "base/Cp932.h"
#include "base/StringTable.h"

using namespace quillo;

namespace {

// Every id the header declares, read from the header itself, so that an id added there without a
// text in the table is caught.
std::vector<std::pair<std::string, int>> DeclaredIds() {
    std::ifstream header(QUILLO_SOURCE_DIR "/base/StringTable.h");
    const std::string text((std::istreambuf_iterator<char>(header)), {});
    const size_t begin = text.find("enum class StringId"), end = text.find("};", begin);
    const std::regex entry(R"((\w+) = (\d+),)");
    std::vector<std::pair<std::string, int>> ids;
    for (auto it = std::sregex_iterator(text.begin() + begin, text.begin() + end, entry); it != std::sregex_iterator(); ++it)
        ids.emplace_back((*it)[1], std::stoi((*it)[2]));
    return ids;
}

TEST(StringTable, EveryDeclaredIdHasACp932Text) {
    const auto ids = DeclaredIds();
    ASSERT_GT(ids.size(), 80u);
    for (const auto& [name, id] : ids) {
        const char* t = LoadStringText(StringId{id});
        ASSERT_NE(t, nullptr) << name << " " << id;
        EXPECT_NE(std::string(t), "") << name;
        // The program's texts are shown and stored as CP932: each must have a CP932 form.
        EXPECT_TRUE(cp932::FromUtf8(t)) << name << " " << t;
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

}  // namespace
