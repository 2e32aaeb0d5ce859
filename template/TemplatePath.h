#pragma once
// Where a template lives: the template folder + the template's name + ".TLT", and which names
// can be that one file name.
#include <string>

namespace quillo {

// Where the template of name `name` lives: folder (a '/' added when missing) + name + ".TLT".
std::string TemplatePath(const std::string& folder, const std::string& name);

// Why a name typed by the user cannot name a template file.
enum class TemplateNameProblem {
    None,
    Empty,           // nothing but blanks
    NotOneFileName,  // ".", "..", or a name holding '/', '\\' or a NUL: a path, not one file name
    NoCp932Form,     // a character the template list and the settings cannot hold
};

// `name` is UTF-8, taken as typed (blanks around it are kept in the file name).
TemplateNameProblem CheckTemplateName(const std::string& name);

}  // namespace quillo
