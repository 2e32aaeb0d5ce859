#pragma once
// A grouped list written with each group on a sheet of its own, so that the group's name can
// stand in the header or footer of its pages: a sheet carries one header and one footer for all
// its pages. The pages keep their numbers over the whole workbook.
#include <array>
#include <string>
#include <vector>

#include "data/RecordTable.h"
#include "list/ListGeometry.h"
#include "list/ListGroups.h"
#include "workbook/WorkbookModel.h"

namespace quillo {

// Makes one sheet section for each group of `groups` (none when the list is not grouped or
// `position` is outside the six header and footer places), named after the group's value in the
// key slot and with that value added at `position` to the model's header and footer texts.
void AddGroupSheets(WorkbookModel& model, const ListGeometry& g, const ListGroups& groups, const RecordTable& records,
                    int tiersPerPage, int position);

// The group's value as a header or footer text ('&' doubled) added to `text` after a space, cut
// where the three parts `texts[first..first+2]` would pass the length a header can hold.
std::string WithGroupName(const std::array<std::string, 6>& texts, int part, const std::string& name);

// Sheet names for the values in order: the characters a sheet name cannot hold become '_', at
// most 31 characters; an empty or repeated name becomes the group's number.
std::vector<std::string> SheetNamesOf(const std::vector<std::string>& values);

}  // namespace quillo
