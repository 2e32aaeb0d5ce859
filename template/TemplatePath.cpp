/*
 * Builds a template's file path from its folder and name.
 */
#include "template/TemplatePath.h"

namespace quillo {

std::string TemplatePath(const std::string& folder, const std::string& name) {
    std::string path = folder;
    // An empty folder adds no separator, so the result is just name + ".TLT".
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path + name + ".TLT";
}

}  // namespace quillo
