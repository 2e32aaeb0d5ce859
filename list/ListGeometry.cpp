/*
 * Checks that a list's pages fit a sheet's rows; if they do not, the user is told how many records
 * would fit.
 */
#include "list/ListGeometry.h"

#include <cstdio>

#include "base/Messenger.h"

namespace quillo {

bool ListFitsSheet(const TemplateLayout& t, int64_t pages, Messenger& messenger, QObject* owner, int64_t recordsThatFit) {
    const ListGeometry g = ListGeometry::Of(t);
    if (g.RowsOf(pages) <= codes::MaxRows) return true;
    char prefix[48];
    // A negative recordsThatFit falls back to the layout's own count.
    std::snprintf(prefix, sizeof prefix, "%lld件\n", static_cast<long long>(recordsThatFit >= 0 ? recordsThatFit : g.RecordsThatFit()));
    messenger.ShowMessage(owner, prefix, StringId::ListTooLong, StyleStop);
    return false;
}

}  // namespace quillo
