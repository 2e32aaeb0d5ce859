#include "template/TemplateName.h"

#include <QString>

#include "base/Cp932.h"

namespace quillo {

TemplateNameProblem CheckTemplateName(const std::string& name) {
    if (QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).trimmed().isEmpty())
        return TemplateNameProblem::Empty;
    if (name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return TemplateNameProblem::NotOneFileName;
    if (!cp932::FromUtf8(name)) return TemplateNameProblem::NoCp932Form;
    return TemplateNameProblem::None;
}

}  // namespace quillo
