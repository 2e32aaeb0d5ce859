#pragma once
// The page setup of a finished list: the template's paper, margins, zoom and centring, the print
// area over every page with a break after each, and the header and footer as the job asks.
#include "list/GenerateList.h"
#include "list/ListGeometry.h"

namespace quillo {

// One guarded block: the first call that fails ends it with the automation message (caption
// "クイロ"); the list is delivered all the same.
void SetUpListPages(ListJob& job, ExcelSession& xl, const ListGeometry& g);

}  // namespace quillo
