#pragma once
// The fontconfig aliases that map the Japanese office font names of sample sheets and lists onto
// the installed IPA fonts, so that the program can hand them to the office suite itself whoever
// installed it. The alias file (res/fonts/60-quillo-ms-aliases.conf) is compiled in as data by
// the build (res/FontAliases.cpp, made from res/fonts/FontAliases.cpp.in).

namespace quillo {

// The alias file's text, as the build compiled it in.
extern const char FontAliasesText[];

// The whole alias file, a fontconfig document.
const char* FontAliasesConf();

}  // namespace quillo
