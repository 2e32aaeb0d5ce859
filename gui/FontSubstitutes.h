#pragma once
// The font names kept in templates and dialogs ("ＭＳ Ｐゴシック" and the other usual Japanese office
// fonts) are shown in the installed metric-compatible IPA fonts.

namespace quillo {

// Maps those names to the IPA fonts for every QFont made afterwards.
void InstallFontSubstitutes();

}  // namespace quillo
