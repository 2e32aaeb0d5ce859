/*
 * Looks up the compiled-in texts by id through a hash map built once from StringTableTexts; an id
 * the table lacks gives nullptr or an empty string.
 */
#include "base/StringTable.h"

#include <unordered_map>

namespace quillo {

namespace {

// The texts by id, indexed once on first use.
const std::unordered_map<int, const char*>& Table() {
    // A function-local static is initialised once, even with threads; where two entries share an
    // id, emplace keeps the first.
    static const std::unordered_map<int, const char*> table = [] {
        std::unordered_map<int, const char*> t;
        t.reserve(StringTableTextCount);
        for (size_t i = 0; i < StringTableTextCount; ++i) t.emplace(StringTableTexts[i].id, StringTableTexts[i].text);
        return t;
    }();
    return table;
}

}  // namespace

const char* LoadStringText(StringId id) {
    const auto& t = Table();
    auto it = t.find(static_cast<int>(id));
    return it == t.end() ? nullptr : it->second;
}

std::string StringText(StringId id) {
    const char* t = LoadStringText(id);
    return t ? t : "";
}

}  // namespace quillo
