#pragma once
// The sheet rows and columns one list page takes, from the template.
#include <string>

#include "excel/ColumnName.h"
#include "template/TemplateModel.h"

namespace quillo {

struct ListGeometry {
    int headingRows = 0, tiersPerPage = 0, rowsPerTier = 0;
    int rowsPerPage = 0;  // heading rows + tiers per page x rows per tier
    int columnCount = 0;
    std::string lastColumn;  // letters of the last column

    static ListGeometry Of(const TemplateLayout& t) {
        ListGeometry g;
        g.headingRows = t.headingRows;
        g.tiersPerPage = t.tiersPerPage;
        g.rowsPerTier = t.rowsPerTier;
        g.rowsPerPage = g.headingRows + g.tiersPerPage * g.rowsPerTier;
        g.columnCount = t.columnCount;
        g.lastColumn = ColumnName(g.columnCount - 1);
        return g;
    }
};

}  // namespace quillo
