#include "manage/TemplateList.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>

#include "base/Cp932.h"
#include "template/TemplatePath.h"

namespace quillo {

namespace {

// A file name that is text the program's character set can hold: valid UTF-8 with a CP932 form.
bool UsableName(const std::string& name) {
    const QString decoded = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return decoded.toUtf8().toStdString() == name && cp932::FromUtf8(name).has_value();
}

}  // namespace

std::vector<std::string> ListTemplateNames(const std::string& folder) {
    std::vector<std::string> names;
    const std::string dirPath = folder.empty() ? std::string(".") : folder;
    DIR* dir = ::opendir(dirPath.c_str());
    if (!dir) return names;
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // Folders (".", ".." among them) are never templates; a link counts as what it leads to.
        struct stat st;
        if (::stat((prefix + name).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        if (!UsableName(name)) continue;
        const std::string upper = UpperCaseName(name);
        const size_t dot = upper.find('.');
        if (dot == std::string::npos || upper.compare(dot + 1, std::string::npos, "TLT") != 0) continue;
        names.push_back(upper.substr(0, dot));
    }
    ::closedir(dir);
    return names;
}

bool DeleteTemplateFile(const std::string& path) {
    // Removing an entry needs only the folder's permission; a file the user marked read-only is
    // kept all the same, as the user asked of it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    const bool readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
    return !readOnly && ::unlink(path.c_str()) == 0;
}

}  // namespace quillo
