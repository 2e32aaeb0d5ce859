// Column units, the palette and number formats: the arithmetic under what a sample shows.
#include <gtest/gtest.h>

#include "workbook/ColumnUnits.h"
#include "workbook/Palette.h"
#include "workbook/XlsxNumberFormat.h"

namespace quillo {
namespace {

// Each case is a font, a point size and its widest digit in whole pixels; one family can differ by
// size, ＭＳ Ｐゴシック giving 8 at 11 points but 7 at 10.
TEST(ColumnUnits, DigitWidthsOfTheStandardFonts) {
    struct Case { const char* font; double size; int mdw; };
    const Case cases[] = {
        {"Calibri", 11, 7}, {"Arial", 10, 7}, {"ＭＳ Ｐゴシック", 11, 8}, {"ＭＳ ゴシック", 11, 8},
        {"ＭＳ 明朝", 11, 8}, {"游ゴシック", 11, 8}, {"ＭＳ Ｐゴシック", 10, 7}, {"Calibri", 20, 13},
    };
    for (const auto& c : cases) EXPECT_EQ(columnunits::MaxDigitWidth(c.font, c.size), c.mdw) << c.font << " " << c.size;
}

TEST(ColumnUnits, WidthsAndPixelsAsTheSpreadsheetComputesThem) {
    using namespace columnunits;
    // The default columns: 8.43 characters = 64 px with 7-px digits, 8.38 = 72 px with 8-px digits.
    EXPECT_EQ(DefaultColumnPixels(8, 7), 64);
    EXPECT_EQ(DefaultColumnPixels(8, 8), 72);
    // The pixel counts fit 5 px of padding: (64 - 5) / 7 = 8.428 rounds to 8.43, and (72 - 5) / 8
    // = 8.375 rounds to 8.38.
    EXPECT_DOUBLE_EQ(CharsFromPixels(64, 7), 8.43);
    EXPECT_DOUBLE_EQ(CharsFromPixels(72, 8), 8.38);
    EXPECT_EQ(PixelsFromChars(8.43, 7), 64);
    EXPECT_EQ(PixelsFromChars(8.38, 8), 72);
    // The file's width attribute includes the padding.
    EXPECT_DOUBLE_EQ(FileWidthFromChars(8.43, 7), 9.140625);
    EXPECT_DOUBLE_EQ(CharsFromFileWidth(9.140625, 7), 8.43);
    // 12.63 × 7 = 88.41 gives 88 whole pixels; less the 5 px padding that is 83 / 7 = 11.857,
    // hence the 11.86 expected next.
    EXPECT_EQ(PixelsFromFileWidth(12.63, 7), 88);
    EXPECT_DOUBLE_EQ(CharsFromFileWidth(12.63, 7), 11.86);
    // Every width survives a round trip through the file's units.
    for (int px = 1; px < 400; ++px)
        for (int mdw : {7, 8}) {
            const double chars = CharsFromPixels(px, mdw);
            EXPECT_EQ(PixelsFromChars(chars, mdw), px) << px << " " << mdw;
            EXPECT_EQ(PixelsFromFileWidth(FileWidthFromChars(chars, mdw), mdw), px) << px << " " << mdw;
        }
    EXPECT_EQ(PixelsFromChars(0, 7), 0);
}

TEST(Palette, NearestColourIndex) {
    using namespace palette;
    EXPECT_EQ(NearestIndex(0xFF0000), 3);
    // A colour that is only near an entry still resolves to that entry.
    EXPECT_EQ(NearestIndex(0xF00808), 3);
    EXPECT_EQ(NearestIndex(0x0000FF), 5);   // also entry 32: the first wins
    EXPECT_EQ(NearestIndex(0xFFFF00), 6);   // also entry 27
    EXPECT_EQ(NearestIndex(0x000000), 1);
    EXPECT_EQ(Rgb(3), 0xFF0000);
    // Index 57 has no colour and gives -1.
    EXPECT_EQ(Rgb(57), -1);
    // The results fit each channel moving towards white, or towards black for a negative tint, by
    // the tint's share: 255 × 0.5 = 127.5 rounds to 0x80, and red's zero channels at 0.6 become
    // 153 = 0x99.
    EXPECT_EQ(ApplyTint(0x000000, 0.5), 0x808080u);
    EXPECT_EQ(ApplyTint(0xFFFFFF, -0.5), 0x808080u);
    EXPECT_EQ(ApplyTint(0xFF0000, 0), 0xFF0000u);
    EXPECT_EQ(ApplyTint(0xFF0000, 0.6), 0xFF9999u);
}

TEST(NumberFormat, DisplayedTexts) {
    struct Case { double value; const char* code; const char* text; };
    // Among the cases, 1.005 with 0.00 shows 1.01 although the double lies just below 1.005;
    // serial 60 is 1900/2/29, a day that never existed, so 61 is 1900/3/1; 0.99999999 rounds up to
    // a whole day and shows as 0:00:00; and a trailing comma divides by a thousand.
    const Case cases[] = {
        {0, "", "0"},
        {12345, "", "12345"},
        {-7, "", "-7"},
        {0.1 + 0.2, "", "0.3"},
        {3.14159265358979, "", "3.141592654"},
        {123456789012.0, "", "1.23457E+11"},
        {1234.5, "0", "1235"},
        {1234.5, "0.00", "1234.50"},
        {1234567.891, "#,##0", "1,234,568"},
        {123456, "#,##0", "123,456"},  // whole groups of three: no comma in front
        {999, "#,##0", "999"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234, "#,##0;[Red]-#,##0", "-1,234"},
        {-1234, "#,##0;(#,##0)", "(1,234)"},
        {0, "#,##0;-#,##0;\"ゼロ\"", "ゼロ"},
        {0.125, "0%", "13%"},
        {0.125, "0.00%", "12.50%"},
        {1234567, "000-0000", "123-4567"},
        {5, "000", "005"},
        {1.5, "#.##", "1.5"},
        {12345.678, "0.00E+00", "1.23E+04"},
        {1234567, "#,##0,\"千円\"", "1,235千円"},
        {42, "\"No.\"0", "No.42"},
        {1500, "\"¥\"#,##0", "¥1,500"},
        {1500, "[$¥-411]#,##0", "¥1,500"},
        {100, "[>=100]\"大\";\"小\"", "大"},
        {45000, "yyyy/m/d", "2023/3/15"},
        {45000, "yyyy/mm/dd", "2023/03/15"},
        {45000, "yyyy\"年\"m\"月\"d\"日\"", "2023年3月15日"},
        {45000, "m\"月\"d\"日\"(aaa)", "3月15日(水)"},
        {45000, "[$-411]ggge\"年\"m\"月\"d\"日\"", "令和5年3月15日"},
        {45000, "[$-411]ge.m.d", "R5.3.15"},
        {36000, "[$-411]ggge\"年\"", "平成10年"},
        {1.005, "0.00", "1.01"},
        {45000, "d-mmm-yy", "15-Mar-23"},
        {45000, "dddd", "Wednesday"},
        {45000.75, "yyyy/m/d h:mm", "2023/3/15 18:00"},
        {0.5, "h:mm", "12:00"},
        {0.75, "h:mm AM/PM", "6:00 PM"},
        {0.0104166667, "mm:ss", "15:00"},
        {1.5, "[h]:mm", "36:00"},
        {0.99999999, "h:mm:ss", "0:00:00"},
        {60, "yyyy/m/d", "1900/2/29"},
        {61, "yyyy/m/d", "1900/3/1"},
        {1, "yyyy/m/d", "1900/1/1"},
        {0.5, "h\"時\"mm\"分\"", "12時00分"},
        {45000.5, "[$-F800]dddd, mmmm dd, yyyy", "2023年3月15日"},
        {45000.5, "[$-F400]h:mm:ss AM/PM", "12:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(numfmt::Format(c.value, c.code), c.text) << c.value << " " << c.code;
    // The third argument selects the 1904 date system, where serial 0 is 1904/1/1.
    EXPECT_EQ(numfmt::Format(0, "yyyy/m/d", true), "1904/1/1");
}

TEST(NumberFormat, BuiltinIdsUseTheJapaneseDateForms) {
    EXPECT_EQ(numfmt::Format(45000, numfmt::BuiltinCode(14)), "2023/3/15");
    EXPECT_EQ(numfmt::Format(45000, numfmt::BuiltinCode(31)), "2023年3月15日");
    EXPECT_EQ(numfmt::Format(45000, numfmt::BuiltinCode(58)), "令和5年3月15日");
    EXPECT_EQ(numfmt::Format(45000, numfmt::BuiltinCode(57)), "R5.3.15");
    EXPECT_EQ(numfmt::Format(0.5, numfmt::BuiltinCode(21)), "12:00:00");
    EXPECT_EQ(numfmt::Format(1234.5, numfmt::BuiltinCode(4)), "1,234.50");
    EXPECT_EQ(numfmt::Format(0.5, numfmt::BuiltinCode(9)), "50%");
    EXPECT_EQ(numfmt::Format(7, numfmt::BuiltinCode(0)), "7");
}

TEST(NumberFormat, DatesOutsideTheCalendarShowAsHashes) {
    // The last day shown is 2958465; one day past it, a huge value or a negative one is no date.
    EXPECT_EQ(numfmt::Format(2958465, "yyyy/m/d (aaa)"), "9999/12/31 (金)");
    for (double v : {2958466.0, 1.3e79, -1.0})
        EXPECT_EQ(numfmt::Format(v, "ggge\"年\"m\"月\"d\"日\"(aaa)"), "########") << v;
}

TEST(NumberFormat, APercentagePastTheLargestNumberShowsAsHashes) {
    // The percent sign multiplies by 100, and 1e307 × 100 = 1e309 lies past the largest double.
    EXPECT_EQ(numfmt::Format(-2.28e307, "00E+0%"), "########");
    EXPECT_EQ(numfmt::Format(1e307, "0%"), "########");
    EXPECT_EQ(numfmt::Format(0.5, "0%"), "50%");
}

// A fourth section, or a lone section holding @, formats text; without a text section, or with an
// empty code, the text shows unchanged.
TEST(NumberFormat, TextSections) {
    EXPECT_EQ(numfmt::FormatText("山田", "@\"様\""), "山田様");
    EXPECT_EQ(numfmt::FormatText("山田", "0;-0;0;\"【\"@\"】\""), "【山田】");
    EXPECT_EQ(numfmt::FormatText("山田", "#,##0"), "山田");
    EXPECT_EQ(numfmt::FormatText("山田", ""), "山田");
}

}  // namespace
}  // namespace quillo
