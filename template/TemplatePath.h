#pragma once
// Where the template of a name lives, and how names are compared. Template lists show every name
// in upper case while each file keeps the letter case it was saved with, and the file system here
// tells letter cases apart: a name therefore finds its file whatever the letter case of either.
#include <string>

namespace quillo {

// The name upper-cased the way the template lists show it: every letter that has an upper-case
// form in the program's character set (Latin letters, full-width ones too). UTF-8 in and out.
std::string UpperCaseName(const std::string& utf8);

// folder + name + ".TLT" ('/' added after a folder that has none): the existing file of that name
// in the folder, letter case ignored, when there is one (the exact name first); otherwise the path
// as built. An empty folder is the current folder.
std::string TemplatePath(const std::string& folder, const std::string& name);

}  // namespace quillo
