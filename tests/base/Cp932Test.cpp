#include <gtest/gtest.h>

#include "base/Cp932.h"

using namespace quillo;

TEST(Cp932, RoundTripsCharactersWithTrailBackslashAndSpecialForms) {
    // ① (NEC special), ～ (U+FF5E), ソ and 表 (trail byte 0x5C), half-width katakana ｱ
    for (const std::string utf8 : {"①", "～", "ソ", "表", "ｱｲｳ", "abc,表,ソ"}) {
        auto bytes = cp932::FromUtf8(utf8);
        ASSERT_TRUE(bytes) << utf8;
        auto back = cp932::ToUtf8(*bytes);
        ASSERT_TRUE(back) << utf8;
        EXPECT_EQ(*back, utf8);
    }
    EXPECT_EQ(*cp932::FromUtf8("表"), "\x95\x5C");
    EXPECT_EQ(*cp932::FromUtf8("ｱ"), "\xB1");
}

TEST(Cp932, CharacterWithoutCp932FormIsAnErrorNotADrop) {
    EXPECT_FALSE(cp932::FromUtf8("a😀b"));
    EXPECT_FALSE(cp932::FromUtf8("한"));
    EXPECT_FALSE(cp932::ToUtf8("\x81"));  // a lead byte with nothing after it
}

TEST(Cp932, FindCharNeverMatchesATrailByte) {
    const std::string s = *cp932::FromUtf8("表\\,x");  // 表 is 95 5C
    EXPECT_EQ(cp932::FindChar(s, '\\'), 2u);
    EXPECT_EQ(cp932::FindChar(s, ','), 3u);
    EXPECT_EQ(cp932::FindChar(s, ';'), std::string::npos);
}

TEST(Cp932, FindCharSkipsACharacterOfEveryLeadByteWhole) {
    // A character at the ends of both lead ranges, and of the extended kanji of names (0xFA,
    // 0xFB: 冝, 禔), each with a trail byte that could itself begin a character, then a comma: a
    // lead byte taken for a single byte would make the trail swallow the comma.
    for (const std::string s : {"\x81\x81,", "\x9F\x81,", "\xE0\x81,", "\xEF\x81,", "\xFA\x81,", "\xFB\x81,"})
        EXPECT_EQ(cp932::FindChar(s, ','), 2u) << std::hex << int(static_cast<unsigned char>(s[0]));
    // Just outside the ranges, half-width katakana and the rest are single bytes.
    for (const std::string s : {"\x80,", "\xA0,", "\xDF,", "\xFD,"}) EXPECT_EQ(cp932::FindChar(s, ','), 1u);
}

TEST(Cp932, TruncateKeepsWholeCharacters) {
    const std::string s = *cp932::FromUtf8("aあい");  // 1 + 2 + 2 bytes
    EXPECT_EQ(cp932::TruncateBytes(s, 4), s.substr(0, 3));
    EXPECT_EQ(cp932::TruncateBytes(s, 5), s);
    EXPECT_EQ(cp932::TruncateBytes(s, 0), "");
}
