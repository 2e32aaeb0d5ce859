#pragma once
// Which names typed by the user can be the name of one template file in the template folder.
#include <string>

namespace quillo {

// Why a name cannot name a template file.
enum class TemplateNameProblem {
    None,
    Empty,           // nothing but blanks
    NotOneFileName,  // ".", "..", or a name holding '/', a backslash or a NUL: a path, not one file name
    NoCp932Form,     // a character the template list and the settings cannot hold
    TooLong,         // its file name, and the temporary one it is written under, too long for the file system
};

// `name` is UTF-8, taken as typed (blanks around it are kept in the file name).
TemplateNameProblem CheckTemplateName(const std::string& name);

}  // namespace quillo
