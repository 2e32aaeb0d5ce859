#pragma once
// The page setup of a finished list: the template's paper, margins, zoom and centring, the print
// area over every page with a break after each, and the header and footer as the job asks.
#include "list/GenerateList.h"
#include "list/ListGeometry.h"
#include "workbook/WorkbookModel.h"

namespace quillo {

// One guarded block: the first template value the sheet cannot take ends it with
// PageSetupUnusable; the list is delivered all the same.
void SetUpListPages(ListJob& job, WorkbookModel& model, const ListGeometry& g);

}  // namespace quillo
