#pragma once
// Bitmap 147: what a sample workbook must look like. The build paints it from the shipped
// sample workbook (tools/rules_picture.cpp) and compiles it into the program as
// ":/rules_picture.png": a sample list sheet (講習受講希望者一覧表 on a sheet tab 一覧表), its heading
// rows, its first tier with red data texts and the empty rest of the page, with seven numbered red
// call-outs stating the rules.
#include <QString>

#include <array>

namespace quillo {

inline constexpr int RulesPictureWidth = 630, RulesPictureHeight = 496;
inline constexpr const char* RulesPictureResource = ":/rules_picture.png";
// The same picture painted at two device pixels per pixel, for screens scaled by 2.
inline constexpr const char* RulesPicture2xResource = ":/rules_picture@2x.png";

// The seven rules, in the order of their numbers.
const std::array<QString, 7>& SampleRules();

}  // namespace quillo
