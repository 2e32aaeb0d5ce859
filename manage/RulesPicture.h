#pragma once
// Bitmap 147: what a sample workbook must look like. A sample list sheet (講習受講希望者一覧表 on a
// sheet tab 一覧表), its heading rows, its first tier with red data texts and the empty rest of
// the page, with seven numbered red call-outs stating the rules.
#include <QImage>
#include <QString>

#include <array>

namespace quillo {

inline constexpr int RulesPictureWidth = 630, RulesPictureHeight = 496;

// The seven rules, in the order of their numbers.
const std::array<QString, 7>& SampleRules();

// The 630 x 496 picture.
QImage RulesPicture();

}  // namespace quillo
