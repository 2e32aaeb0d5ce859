#pragma once
// The sheet rows and columns one list page takes, from the template. Sums and products of the
// template's 16-bit counts are taken in 64 bits, so that no file value can overflow them.
#include <cstdint>
#include <string>

#include "workbook/ColumnName.h"
#include "workbook/CellFormatCodes.h"
#include "template/TemplateModel.h"

class QObject;

namespace quillo {

class Messenger;

struct ListGeometry {
    int headingRows = 0, tiersPerPage = 0, rowsPerTier = 0;
    int64_t rowsPerPage = 0;  // heading rows + tiers per page x rows per tier
    int columnCount = 0;
    std::string lastColumn;  // letters of the last column

    static ListGeometry Of(const TemplateLayout& t) {
        ListGeometry g;
        g.headingRows = t.headingRows;
        g.tiersPerPage = t.tiersPerPage;
        g.rowsPerTier = t.rowsPerTier;
        g.rowsPerPage = int64_t{t.headingRows} + int64_t{t.tiersPerPage} * t.rowsPerTier;
        g.columnCount = t.columnCount;
        g.lastColumn = ColumnName(g.columnCount - 1);
        return g;
    }

    // The sheet rows of a list of `pages` pages.
    int64_t RowsOf(int64_t pages) const { return pages * rowsPerPage; }

    // The most records one sheet holds in whole pages of this layout; 0 when not even one page
    // fits.
    int64_t RecordsThatFit() const {
        if (rowsPerPage <= 0) return INT64_MAX;
        return PagesThatFit() * tiersPerPage;
    }
    // The most whole pages of this layout one sheet holds.
    int64_t PagesThatFit() const { return rowsPerPage <= 0 ? INT64_MAX : codes::MaxRows / rowsPerPage; }
};

// True when a list of `pages` pages in this layout stays within the sheet's rows. Otherwise shows
// ListTooLong, with the number of records that fit as prefix ("%lld件\n"), and returns false:
// `recordsThatFit` when the caller knows it (a list with a new page for each group holds fewer
// than whole pages of records), else the layout's RecordsThatFit.
bool ListFitsSheet(const TemplateLayout& t, int64_t pages, Messenger& messenger, QObject* owner,
                   int64_t recordsThatFit = -1);

}  // namespace quillo
