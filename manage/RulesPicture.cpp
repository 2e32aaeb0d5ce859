/*
 * The seven rule texts are kept in one function-local static array, built on the first call and
 * returned by reference, so every caller shares the same strings.
 */
#include "manage/RulesPicture.h"

namespace quillo {

const std::array<QString, 7>& SampleRules() {
    static const std::array<QString, 7> rules = {
        QStringLiteral("第1シートに作成すること"),
        QStringLiteral("見出し部分を上段にすること"),
        QStringLiteral("データセット部分には赤色の文字をセットすること"),
        QStringLiteral("1ページ分作成すること"),
        QStringLiteral("データセット用の2段目以降には文字をセットしないこと"),
        QStringLiteral("印刷プレビューで1ページにおさまっているか確認すること"),
        QStringLiteral("1ページは、100列100行の範囲であること"),
    };
    return rules;
}

}  // namespace quillo
