#pragma once
// The templates of a folder, as template management and the settings window list them.
#include <string>
#include <vector>

namespace quillo {

// The names of the template files of `folder` (empty: the current folder), in the order the
// folder lists its entries: every entry that is not a folder, its name upper-cased (see
// UpperCaseName), kept when the part after its first '.' is exactly "TLT"; the part before that
// dot is the name (a file ".TLT" gives the empty name). A file whose name the program's character
// set cannot hold (or that is no text at all) cannot be a template name and is left out.
std::vector<std::string> ListTemplateNames(const std::string& folder);

// Deletes the template file `path`. A read-only file (no write permission for anyone, or none for
// this user) is kept, whatever the rights of its folder and of the user: false, as for a file
// that cannot be removed.
bool DeleteTemplateFile(const std::string& path);

}  // namespace quillo
