#pragma once
// The fontconfig aliases that map the Japanese office font names of sample sheets and lists onto
// the installed IPA fonts (res/fonts/60-quillo-ms-aliases.conf, compiled in), so that the program
// can hand them to the office suite itself whoever installed it.

namespace quillo {

// The whole alias file, a fontconfig document.
const char* FontAliasesConf();

}  // namespace quillo
