#pragma once
// Writes the first sheet of a WorkbookModel by row and column: styles are added once and given
// by id, a cell's text and its look are each one call, and a block of rows is copied as a whole
// (cells, merged areas, row heights and page breaks). Rows and columns are 0-based. A call
// outside the sheet, a style id never handed out or a value the sheet cannot hold is a bug of
// the caller: InternalFault.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "workbook/WorkbookModel.h"

namespace quillo {

using StyleId = uint32_t;  // index into WorkbookModel::styles

// Whether a copy of rows carries their heights.
enum class RowHeights { Copied, Kept };

class SheetBuilder {
public:
    // Builds on `model`, which must outlive the builder; its styles and merged areas are taken
    // as they are.
    explicit SheetBuilder(WorkbookModel& model);

    // The id of `style`: equal styles share one id.
    StyleId AddStyle(const CellStyle& style);
    const CellStyle& Style(StyleId id) const;
    // The style of a cell (the default style 0 for one never written).
    StyleId StyleAt(int row, int column) const;

    // `text` is UTF-8.
    void SetText(int row, int column, std::string text);
    // Gives every cell of `area` the style.
    void SetStyle(const CellRange& area, StyleId style);
    // Merges the area with every merged area it touches; only the top-left text is kept.
    void Merge(const CellRange& area);
    void SetColumnWidth(int column, double width);  // character units
    void SetRowHeight(int row, double height);      // points

    // Copies columns 0..columnCount-1 of rows fromFirstRow.. (rowCount rows) to the rows from
    // toFirstRow: texts and styles, the merged areas inside the block (those already at the
    // target are removed first), the page breaks inside it and, unless kept, the row heights
    // the block has. Cells the block leaves empty and unformatted are made only where the
    // target row already has cells. The two blocks must not overlap.
    void CopyRows(int fromFirstRow, int rowCount, int toFirstRow, int columnCount,
                  RowHeights heights = RowHeights::Copied);

    // Makes room for `rows` rows and `merges` merged areas at once, so that a sheet built up by
    // copies does not move what it holds as it grows.
    void Reserve(int rows, size_t merges);
    size_t MergeCount() const { return model_.merges.size(); }

    // Points across columns first..last and down rows first..last, as the sheet lays them out.
    double WidthInPoints(int firstColumn, int lastColumn) const;
    double HeightInPoints(int firstRow, int lastRow) const;

private:
    struct StyleHash {
        size_t operator()(const CellStyle& s) const;
    };
    // The merged areas of the last block copied, relative to its top-left, so that copying the
    // same block again looks only at the areas added since.
    struct BlockMerges {
        CellRange block{-1, -1, -1, -1};
        std::vector<CellRange> relative;
        size_t seen = 0;        // merges looked at, while none has been removed
        uint64_t removals = 0;  // removals_ when it was taken
    };

    SheetCell& CellRef(int row, int column);
    void RemoveMergesIn(const CellRange& area);
    const std::vector<CellRange>& MergesInside(const CellRange& block);

    WorkbookModel& model_;
    std::unordered_map<CellStyle, StyleId, StyleHash> index_;
    int mergeBottom_ = -1;  // no merged area reaches below this row
    uint64_t removals_ = 0;  // times merged areas were removed
    BlockMerges lastBlock_;
};

// A new workbook of a Japanese installation: its standard font (ＭＳ Ｐゴシック 11) sets the
// unit of the column widths; cells are centred vertically.
WorkbookModel NewWorkbookModel();

}  // namespace quillo
