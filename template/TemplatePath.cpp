#include "template/TemplatePath.h"

#include <QString>

#include "base/Cp932.h"

namespace quillo {

std::string TemplatePath(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path + name + ".TLT";
}

TemplateNameProblem CheckTemplateName(const std::string& name) {
    if (QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).trimmed().isEmpty())
        return TemplateNameProblem::Empty;
    if (name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return TemplateNameProblem::NotOneFileName;
    if (!cp932::FromUtf8(name)) return TemplateNameProblem::NoCp932Form;
    return TemplateNameProblem::None;
}

}  // namespace quillo
