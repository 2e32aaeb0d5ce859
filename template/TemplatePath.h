#pragma once
// Where the template of a name lives.
#include <string>

namespace quillo {

// Where the template of name `name` lives: folder (a '/' added when missing) + name + ".TLT".
std::string TemplatePath(const std::string& folder, const std::string& name);

}  // namespace quillo
