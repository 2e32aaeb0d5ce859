#include "list/GenerateList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "base/StringTable.h"
#include "list/ListDelivery.h"
#include "list/ListGeometry.h"
#include "list/ListGroups.h"
#include "list/ListPageSetup.h"
#include "list/ModelText.h"
#include "workbook/ColumnName.h"
#include "workbook/SheetBuilder.h"

namespace quillo {

namespace {

bool IsBorderWeight(int w) {
    return w == codes::WeightHairline || w == codes::WeightThin || w == codes::WeightMedium || w == codes::WeightThick;
}

// A template value the sheet cannot take; `where` names its cell, column or row.
[[noreturn]] void Unusable(const std::string& where) { throw Failure(StringId::TemplateValueUnusable, where); }

// A cell's text, within what one cell holds.
std::string CellText(const std::string& cp932, int row, int column) {
    if (cp932.size() > static_cast<size_t>(codes::MaxCellTextLength))
        throw Failure(StringId::CellTextTooLong, CellAddress(column, row));
    return ModelText(cp932);
}

// The look of a template cell laid over a cell's style: its alignment, wrapping, fill, font
// and the border lines it draws (the lines it leaves out stay as they were).
class CellLook {
public:
    explicit CellLook(const TemplateCell& c) : c_(c), fontName_(ModelText(FixedString(c.fontName))) {
        const std::string where = CellAddress(c.column, c.row);
        if (c.fontSize < codes::MinFontSize || c.fontSize > codes::MaxFontSize || fontName_.empty()) Unusable(where);
        for (int16_t w : c.border)
            if (w != 0 && !IsBorderWeight(w)) Unusable(where);
    }

    CellStyle Over(CellStyle s) const {
        s.horizontalAlignment = (c_.textFormat & FormatRight)    ? codes::HAlignRight
                                : (c_.textFormat & FormatCenter) ? codes::HAlignCenter
                                                                 : codes::HAlignLeft;
        s.verticalAlignment = (c_.textFormat & FormatBottom) ? codes::VAlignBottom : codes::VAlignCenter;
        s.wrapText = c_.wrapText != 0;
        s.shrinkToFit = c_.shrinkToFit != 0;
        // Only the default palette fills; any other index means no fill.
        const int fill = c_.interiorColor;
        s.interiorColorIndex = fill >= codes::ColorIndexFirst && fill <= codes::ColorIndexLast ? fill : codes::None;
        s.bold = c_.bold != 0;
        s.fontSize = c_.fontSize;
        s.fontName = fontName_;
        for (size_t n = 0; n < s.borders.size(); ++n)
            if (c_.border[n] != 0) DrawLine(s.borders[n], c_.border[n]);
        return s;
    }

    static void DrawLine(BorderLine& b, int weight) {
        b.weight = weight;
        if (b.lineStyle == codes::None) b.lineStyle = codes::LineContinuous;
    }

private:
    const TemplateCell& c_;
    std::string fontName_;
};

// The building steps of one list on one model, in the order they run.
class ListBuilder {
public:
    ListBuilder(ListJob& job, WorkbookModel& model)
        : job_(job), sheet_(model), tpl_(job.tpl), g_(ListGeometry::Of(job.tpl.layout)),
          cellCount_(std::min<int>(job.tpl.layout.cellCount, static_cast<int>(job.tpl.cells.size()))) {}

    void Build() {
        job_.progress.SetStatus(StringText(StringId::StatusBuildingFirstPage));
        BuildFirstPage();
        CopyTiers();
        SetFirstPageHeights();
        CopyPages();
        ProbeBrokenContract("the list's records");
        FillRecords();
    }

private:
    // Page 1 as the template describes it: fixed texts (the sample's red texts never reach the
    // list), column widths and every cell's format; its row heights follow the tiers' copies.
    void BuildFirstPage() {
        const TemplateLayout& t = tpl_.layout;
        for (int i = 0; i < cellCount_; ++i) {
            const TemplateCell& c = tpl_.cells[i];
            if (c.isFieldCell == 0) {
                CheckCell(c.row, c.column);
                sheet_.SetText(c.row, c.column, CellText(FixedString(c.text), c.row, c.column));
            }
        }
        for (int i = 0; i < std::min(g_.columnCount, MaxGridSize); ++i) {
            if (!(t.columnWidth[i] >= 0 && t.columnWidth[i] <= codes::MaxColumnWidth)) Unusable(ColumnName(i));
            sheet_.SetColumnWidth(i, t.columnWidth[i]);
        }
        for (int i = 0; i < cellCount_; ++i) FormatCell(tpl_.cells[i]);
    }

    static void CheckCell(int row, int column) {
        if (row < 0 || row >= codes::MaxRows || column < 0 || column >= codes::MaxColumns)
            Unusable(std::to_string(row + 1) + ":" + std::to_string(column + 1));
    }

    void FormatCell(const TemplateCell& c) {
        const int lastRow = c.row + c.rowSpan - 1, lastColumn = c.column + c.columnSpan - 1;
        CheckCell(c.row, c.column);
        CheckCell(lastRow, lastColumn);
        const CellRange r{std::min<int>(c.row, lastRow), std::min<int>(c.column, lastColumn),
                          std::max<int>(c.row, lastRow), std::max<int>(c.column, lastColumn)};
        const CellLook look(c);
        if (c.columnSpan != 1 || c.rowSpan != 1) sheet_.Merge(r);
        LayOver(r, [&](const CellStyle& s) { return look.Over(s); });
        // The first top line of the template closes the last tier of a page.
        const int16_t top = c.border[codes::BorderTop - codes::BorderLeft];
        if (closingWeight_ == 0 && top != 0) closingWeight_ = top;
    }

    // Gives every cell of the area its style changed by `change`: one style for the whole area
    // when its cells share one, as they do unless template cells overlap.
    template <class Change>
    void LayOver(const CellRange& r, Change change) {
        const StyleId first = sheet_.StyleAt(r.firstRow, r.firstColumn);
        bool uniform = true;
        for (int row = r.firstRow; row <= r.lastRow && uniform; ++row)
            for (int col = r.firstColumn; col <= r.lastColumn && uniform; ++col)
                uniform = sheet_.StyleAt(row, col) == first;
        if (uniform) {
            sheet_.SetStyle(r, sheet_.AddStyle(change(sheet_.Style(first))));
            return;
        }
        for (int row = r.firstRow; row <= r.lastRow; ++row)
            for (int col = r.firstColumn; col <= r.lastColumn; ++col)
                sheet_.SetStyle(CellRange{row, col, row, col},
                                sheet_.AddStyle(change(sheet_.Style(sheet_.StyleAt(row, col)))));
    }

    // The tiers of page 1 are copies of the first (without its row heights); the last one closes
    // the page with the top line of the template. Without any top line there is no closing line
    // to draw.
    void CopyTiers() {
        if (g_.tiersPerPage <= 1 || g_.rowsPerTier <= 0 || g_.columnCount <= 0) return;
        int lastRow = 0;
        for (int tier = 1; tier < g_.tiersPerPage; ++tier) {
            const int first = g_.headingRows + tier * g_.rowsPerTier;
            sheet_.CopyRows(g_.headingRows, g_.rowsPerTier, first, g_.columnCount, RowHeights::Kept);
            lastRow = first + g_.rowsPerTier - 1;
        }
        if (closingWeight_ == 0) return;
        const int weight = closingWeight_;
        for (int col = 0; col < g_.columnCount; ++col)
            LayOver(CellRange{lastRow, col, lastRow, col}, [weight](CellStyle s) {
                CellLook::DrawLine(s.borders[codes::BorderBottom - codes::BorderLeft], weight);
                return s;
            });
    }

    void SetFirstPageHeights() {
        const TemplateLayout& t = tpl_.layout;
        for (int j = 0; j < std::min<int>(t.rowCount, MaxGridSize); ++j) {
            if (!(t.rowHeight[j] >= 0 && t.rowHeight[j] <= codes::MaxRowHeight)) Unusable(std::to_string(j + 1));
            sheet_.SetRowHeight(j, t.rowHeight[j]);
        }
    }

    // The further pages are copies of page 1 with its row heights; rows the sample did not have
    // keep the default height, as they do on page 1.
    void CopyPages() {
        Progress& progress = job_.progress;
        progress.SetStatus(StringText(StringId::StatusCopyingPages));
        progress.SetRange(0, job_.pageCount - 1);
        progress.SetPosition(0);
        const int rowsPerPage = static_cast<int>(g_.rowsPerPage);  // within the sheet: the whole list was checked
        sheet_.Reserve(static_cast<int>(g_.RowsOf(job_.pageCount)), sheet_.MergeCount() * static_cast<size_t>(job_.pageCount));
        for (int p = 1; p < job_.pageCount && rowsPerPage > 0 && g_.columnCount > 0; ++p) {
            sheet_.CopyRows(0, rowsPerPage, static_cast<int>(g_.RowsOf(p)), g_.columnCount);
            progress.SetPosition(p);
        }
    }

    // Record by record into the tiers of the pages, each group from the first tier of a new page;
    // the stop button is read before every record.
    void FillRecords() {
        Progress& progress = job_.progress;
        const RecordTable& records = job_.records;
        const int recordCount = records.RecordCount();
        progress.SetStatus(StringText(StringId::StatusFilling));
        progress.SetRange(0, recordCount);
        progress.SetPosition(0);
        const std::string placeholder = StringText(StringId::SerialNoPlaceholder);
        struct FieldPlace {
            int column, row;
        };
        std::vector<FieldPlace> fields;
        for (int i = 0; i < cellCount_ && static_cast<int>(fields.size()) < SlotsPerRecord; ++i)
            if (tpl_.cells[i].isFieldCell == 1) fields.push_back({tpl_.cells[i].column, tpl_.cells[i].row});
        progress.ClearStopRequest();
        progress.EnableStopButton(true);
        RecordPlacer placer(job_.groups, g_.tiersPerPage);
        for (int k = 0; k < recordCount && !progress.StopRequested(); ++k) {
            const RecordPlacer::Place place = placer.Next();
            if (place.page >= job_.pageCount) break;
            progress.PumpMessages();
            const int64_t offset = g_.RowsOf(place.page) + int64_t{place.tier} * g_.rowsPerTier;
            for (size_t l = 0; l < fields.size(); ++l) {
                const std::string& slot = records.Slot(k, static_cast<int>(l));
                const int64_t row = fields[l].row + offset;
                CheckCell(static_cast<int>(std::min<int64_t>(row, codes::MaxRows)), fields[l].column);
                const int r = static_cast<int>(row);
                if (!placeholder.empty() && slot == placeholder)
                    sheet_.SetText(r, fields[l].column, std::to_string(place.number));
                else
                    sheet_.SetText(r, fields[l].column, CellText(slot, r, fields[l].column));
            }
            progress.SetPosition(k + 1);
        }
    }

    ListJob& job_;
    SheetBuilder sheet_;
    const TemplateModel& tpl_;
    const ListGeometry g_;
    const int cellCount_;
    int closingWeight_ = 0;
};

}  // namespace

bool BuildList(ListJob& job, WorkbookModel& model) {
    job.delivered = ListDelivered::NotBuilt;
    // Every row number below stays within the sheet once the whole list does.
    if (!ListFitsSheet(job.tpl.layout, job.pageCount, job.messenger, job.progress.Owner())) return false;
    model = NewWorkbookModel();
    try {
        ListBuilder(job, model).Build();
    } catch (const Failure& f) {
        Tell(job.messenger, job.progress.Owner(), f, StyleStop);
        return false;
    }
    SetUpListPages(job, model, ListGeometry::Of(job.tpl.layout));
    job.delivered = ListDelivered::Nothing;
    return true;
}

void GenerateList(ListJob& job) {
    WorkbookModel model;
    if (BuildList(job, model)) DeliverList(job, model);
}

}  // namespace quillo
