#include "template/TemplateName.h"

#include <QString>

#include <climits>

#include "base/Cp932.h"
#include "base/FileReplacement.h"

namespace quillo {

TemplateNameProblem CheckTemplateName(const std::string& name) {
    if (QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).trimmed().isEmpty())
        return TemplateNameProblem::Empty;
    if (name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return TemplateNameProblem::NotOneFileName;
    if (!cp932::FromUtf8(name)) return TemplateNameProblem::NoCp932Form;
    // The file is name + ".TLT", written first under a longer temporary name beside it.
    if (name.size() + sizeof(".TLT") - 1 + FileReplacement::TemporaryNameExtra > NAME_MAX)
        return TemplateNameProblem::TooLong;
    return TemplateNameProblem::None;
}

}  // namespace quillo
