#include "list/GenerateList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/StringTable.h"
#include "workbook/ColumnName.h"
#include "list/ListDelivery.h"
#include "list/ListGeometry.h"
#include "list/ListPageSetup.h"

namespace quillo {

namespace {

// The building steps of one list in one session, in the order they run.
class ListBuilder {
public:
    ListBuilder(ListJob& job, ExcelSession& xl)
        : job_(job), xl_(xl), tpl_(job.tpl), g_(ListGeometry::Of(job.tpl.layout)),
          cellCount_(std::min<int>(job.tpl.layout.cellCount, static_cast<int>(job.tpl.cells.size()))) {}

    void Build() {
        xl_.AddWorkbook();
        job_.progress.SetStatus(StringText(StringId::StatusBuildingFirstPage));
        BuildFirstPage();
        CopyTiers();
        CopyPages();
        FillRecords();
        SetUpListPages(job_, xl_, g_);
        DeliverList(job_, xl_);
    }

private:
    CellRange Cell(int column, int row) {
        const std::string a = CellAddress(column, row);
        return xl_.Range(a, a);
    }
    CellRange Area(int column1, int row1, int column2, int row2) {
        return xl_.Range(CellAddress(column1, row1), CellAddress(column2, row2));
    }
    // Columns A to the last column of the 0-based rows firstRow..lastRow.
    CellRange Rows(int64_t firstRow, int64_t lastRow) {
        return xl_.Range("A" + std::to_string(firstRow + 1), g_.lastColumn + std::to_string(lastRow + 1));
    }

    // Page 1 as the template describes it: fixed texts (the sample's red texts never reach the
    // list), column widths, row heights and every cell's format.
    void BuildFirstPage() {
        const TemplateLayout& t = tpl_.layout;
        for (int i = 0; i < cellCount_; ++i) {
            const TemplateCell& c = tpl_.cells[i];
            if (c.isFieldCell == 0) xl_.SetValue(Cell(c.column, c.row), FixedString(c.text));
        }
        for (int i = 0; i < g_.columnCount; ++i) xl_.SetColumnWidth(Cell(i, 0), t.columnWidth[i]);
        for (int j = 0; j < t.rowCount; ++j) xl_.SetRowHeight(Cell(0, j), t.rowHeight[j]);
        for (int i = 0; i < cellCount_; ++i) FormatCell(tpl_.cells[i]);
    }

    void FormatCell(const TemplateCell& c) {
        CellRange r;
        if (c.columnSpan == 1 && c.rowSpan == 1) {
            r = Cell(c.column, c.row);
        } else {
            r = Area(c.column, c.row, c.column + c.columnSpan - 1, c.row + c.rowSpan - 1);
            xl_.Merge(r);
        }
        xl_.SetHorizontalAlignment(r, (c.textFormat & FormatRight)    ? xl::HAlignRight
                                      : (c.textFormat & FormatCenter) ? xl::HAlignCenter
                                                                      : xl::HAlignLeft);
        xl_.SetVerticalAlignment(r, (c.textFormat & FormatBottom) ? xl::VAlignBottom : xl::VAlignCenter);
        xl_.SetWrapText(r, c.wrapText != 0);
        xl_.SetShrinkToFit(r, c.shrinkToFit != 0);
        xl_.SetInteriorColorIndex(r, c.interiorColor);
        xl_.SetFontBold(r, c.bold != 0);
        xl_.SetFontSize(r, c.fontSize);
        xl_.SetFontName(r, FixedString(c.fontName));
        for (int n = xl::BorderLeft; n <= xl::BorderDiagonalUp; ++n)
            if (c.border[n - xl::BorderLeft] != 0) xl_.SetBorderWeight(r, n, c.border[n - xl::BorderLeft]);
        // The first top line of the template closes the last tier of a page.
        const int16_t top = c.border[xl::BorderTop - xl::BorderLeft];
        if (closingWeight_ == 0 && top != 0) closingWeight_ = top;
    }

    // The tiers of page 1 are copies of the first; the last one closes the page with the top
    // line of the template. Without any top line there is no closing line to draw.
    void CopyTiers() {
        if (g_.tiersPerPage <= 1) return;
        xl_.Copy(Rows(g_.headingRows, g_.headingRows + g_.rowsPerTier - 1));
        CellRange last{};
        for (int tier = 1; tier < g_.tiersPerPage; ++tier) {
            last = Rows(g_.headingRows + tier * g_.rowsPerTier, g_.headingRows + (tier + 1) * g_.rowsPerTier - 1);
            xl_.Select(last);
            xl_.Paste();
        }
        if (closingWeight_ != 0) xl_.SetBorderWeight(last, xl::EdgeBottom, closingWeight_);
    }

    // The further pages are copies of page 1. Pasting carries no row heights; rows the sample
    // did not have keep the default height, as they do on page 1.
    void CopyPages() {
        Progress& progress = job_.progress;
        progress.SetStatus(StringText(StringId::StatusCopyingPages));
        progress.SetRange(0, job_.pageCount - 1);
        progress.SetPosition(0);
        xl_.Copy(Rows(0, g_.rowsPerPage - 1));
        const TemplateLayout& t = tpl_.layout;
        const int heightRows = static_cast<int>(std::min<int64_t>(g_.rowsPerPage, std::min<int>(t.rowCount, MaxGridSize)));
        for (int p = 1; p < job_.pageCount; ++p) {
            const int64_t first = g_.RowsOf(p);  // within the sheet: the whole list was checked
            xl_.Select(Rows(first, first + g_.rowsPerPage - 1));
            xl_.Paste();
            for (int i = 0; i < heightRows; ++i) xl_.SetRowHeight(Cell(0, static_cast<int>(first + i)), t.rowHeight[i]);
            progress.SetPosition(p);
        }
    }

    // Record by record into the tiers of the pages; the stop button is read before every record.
    void FillRecords() {
        Progress& progress = job_.progress;
        const RecordTable& records = job_.records;
        const int recordCount = records.RecordCount();
        progress.SetStatus(StringText(StringId::StatusFilling));
        progress.SetRange(0, recordCount);
        progress.SetPosition(0);
        const std::string placeholder = StringText(StringId::SerialNoPlaceholder);
        struct FieldPlace {
            std::string column;
            int row;
        };
        std::vector<FieldPlace> fields;
        for (int i = 0; i < cellCount_ && static_cast<int>(fields.size()) < SlotsPerRecord; ++i)
            if (tpl_.cells[i].isFieldCell == 1) fields.push_back({ColumnName(tpl_.cells[i].column), tpl_.cells[i].row});
        progress.ClearStopRequest();
        progress.EnableStopButton(true);
        const long capacity = static_cast<long>(job_.pageCount) * g_.tiersPerPage;
        for (int k = 0; k < recordCount && k < capacity && !progress.StopRequested(); ++k) {
            progress.PumpMessages();
            const int page = k / g_.tiersPerPage, tier = k % g_.tiersPerPage;
            const int64_t offset = g_.RowsOf(page) + int64_t{tier} * g_.rowsPerTier;
            for (size_t l = 0; l < fields.size(); ++l) {
                const std::string& slot = records.Slot(k, static_cast<int>(l));
                const std::string a = fields[l].column + std::to_string(fields[l].row + offset + 1);
                xl_.SetValue(xl_.Range(a, a), !placeholder.empty() && slot == placeholder ? std::to_string(k + 1) : slot);
            }
            progress.SetPosition(k + 1);
        }
    }

    ListJob& job_;
    ExcelSession& xl_;
    const TemplateModel& tpl_;
    const ListGeometry g_;
    const int cellCount_;
    int closingWeight_ = 0;
};

}  // namespace

void GenerateList(ListJob& job) {
    job.delivered = ListDelivered::NotBuilt;
    // Every row number below stays within the sheet once the whole list does.
    if (!ListFitsSheet(job.tpl.layout, job.pageCount, job.messenger, job.progress.Owner())) return;
    std::unique_ptr<ExcelSession> session;
    try {
        if (job.makeSession) session = job.makeSession();
    } catch (const ExcelCallFailed&) {
        session.reset();
    }
    if (!session) {
        job.messenger.ShowMessage(job.progress.Owner(), "", StringId::SpreadsheetNotStarted, StyleStop);
        return;
    }
    job.delivered = ListDelivered::Nothing;
    ListBuilder(job, *session).Build();
}

}  // namespace quillo
