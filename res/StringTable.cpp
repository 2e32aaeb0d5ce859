#include "app/StringTable.h"

#include <unordered_map>

namespace quillo {

namespace {
const std::unordered_map<int, const char*>& Table() {
    static const std::unordered_map<int, const char*> table = {
        {34069, "[Serial No]"},
    };
    return table;
}
}  // namespace

const char* LoadStringText(int id) {
    const auto& t = Table();
    auto it = t.find(id);
    return it == t.end() ? nullptr : it->second;
}

}  // namespace quillo
