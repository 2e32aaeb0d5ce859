// UTF-8 as files have it: which bytes make a character, and the lenient conversion to CP932 that
// turns what CP932 cannot hold into 〓 without ever moving a comma.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "base/Cp932.h"
#include "base/Utf8.h"

using namespace quillo;

TEST(Utf8, WellFormedCharactersOnly) {
    const struct {
        std::string bytes;
        size_t length;  // of the first character, 0 when the bytes start no character
    } cases[] = {
        {"a", 1},
        {"\xC3\xA9", 2},                // é
        {"\xE5\xB1\xB1", 3},            // 山
        {"\xF0\xA0\xAE\xB7", 4},        // 𠮷
        {"\xEF\xBB\xBF", 3},            // the byte-order mark is a character
        {"\x80", 0},                    // a continuation byte alone
        {"\xC0\x80", 0},                // over-long NUL
        {"\xE0\x80\xAF", 0},            // over-long '/'
        {"\xED\xA0\x80", 0},            // a surrogate
        {"\xF4\x90\x80\x80", 0},        // beyond U+10FFFF
        {"\xE5\xB1", 0},                // cut short
        {"\x8E\x52\x93\x63", 0},        // 山田 in CP932
        {"\xB1\xB2", 0},                // half-width ｱｲ in CP932
        {"\x95\x5C", 0},                // 表 in CP932
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::CharLength(c.bytes), c.length) << testing::PrintToString(c.bytes);
        EXPECT_EQ(utf8::IsValid(c.bytes), c.length == c.bytes.size()) << testing::PrintToString(c.bytes);
    }
    // The eight-byte ASCII skip must not pass over a bad byte that follows it.
    EXPECT_TRUE(utf8::IsValid("0123456789abcdef,\xE5\xB1\xB1"));
    EXPECT_FALSE(utf8::IsValid("0123456789abcdef\x95\x5C"));
    EXPECT_FALSE(utf8::IsValid("01234567\xE5\xB1"));
}

TEST(Utf8, ToCp932WithSubstitutes) {
    const struct {
        std::string utf8;
        std::string cp932;  // written in UTF-8 here, converted strictly for the comparison
        std::vector<std::string> lost;
    } cases[] = {
        {"abc,,d", "abc,,d", {}},
        {"サトウ　ミサキ,青森市", "サトウ　ミサキ,青森市", {}},
        {"表,ソ,ｱｲｳ,①,髙", "表,ソ,ｱｲｳ,①,髙", {}},
        {"〜", "～", {}},  // the wave dash has the CP932 form of ～
        {"𠮷野家,x", "〓野家,x", {"𠮷"}},
        {"a😀,b😀", "a〓,b〓", {"😀", "😀"}},
        {"한", "〓", {"한"}},
        {"x\xFF,\xE5\xB1", "x〓,〓〓", {"\xFF", "\xE5", "\xB1"}},  // not UTF-8: each byte stands alone
    };
    for (const auto& c : cases) {
        std::string out = "kept:";
        std::vector<std::string_view> lost;
        cp932::AppendFromUtf8(c.utf8, out, &lost);
        EXPECT_EQ(out, "kept:" + cp932::FromUtf8(c.cp932).value()) << c.utf8;
        EXPECT_EQ(std::vector<std::string>(lost.begin(), lost.end()), c.lost) << c.utf8;
    }
}

// Whatever the bytes, the CP932 text has a comma exactly where the UTF-8 text had one: counting
// the comma bytes of a UTF-8 line counts the fields the reading pass will split.
TEST(Utf8, CommasSurviveTheConversionAndNoneAppear) {
    const std::vector<std::string> pieces = {",", ",", "a", "ト", "サ", "表", "ｱ", "𠮷", "\xE3\x83", "\x88", "\xFF",
                                             "\x81", "，", "¥", "\xEF\xBB\xBF"};
    std::mt19937 rng(7);
    for (int i = 0; i < 5000; ++i) {
        std::string line;
        for (int k = rng() % 12; k > 0; --k) line += pieces[rng() % pieces.size()];
        std::string out;
        cp932::AppendFromUtf8(line, out);
        ASSERT_EQ(cp932::FindChar(out, ',') == std::string::npos, line.find(',') == std::string::npos) << i;
        int commas = 0;
        for (size_t pos = 0; (pos = cp932::FindChar(out, ',', pos)) != std::string::npos; ++pos) ++commas;
        ASSERT_EQ(commas, std::count(line.begin(), line.end(), ',')) << testing::PrintToString(line);
    }
}
