/*
 * Edits the borrowed WorkbookModel directly: row and cell vectors grow on demand, styles are
 * deduplicated through index_, which is kept in step with model.styles, and merged areas live in a
 * flat list. Two caches make repeated page copies cheap. mergeBottom_ lets RemoveMergesIn skip its
 * scan when a target lies wholly below every merge. lastBlock_ keeps the relative merges of the
 * last copied block, and it is rebuilt when removals_ shows that a merge was deleted since.
 */
#include "workbook/SheetBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/Failure.h"
#include "workbook/ColumnUnits.h"

namespace quillo {

namespace {

// Inclusive bounds on both axes: ranges that share only an edge row, such as rows 0–2 and 2–5,
// count as overlapping.
bool Overlaps(const CellRange& a, const CellRange& b) {
    return a.firstRow <= b.lastRow && b.firstRow <= a.lastRow && a.firstColumn <= b.lastColumn &&
           b.firstColumn <= a.lastColumn;
}

// Inclusive too, so a range equal to outer counts as inside.
bool Inside(const CellRange& inner, const CellRange& outer) {
    return inner.firstRow >= outer.firstRow && inner.lastRow <= outer.lastRow &&
           inner.firstColumn >= outer.firstColumn && inner.lastColumn <= outer.lastColumn;
}

// Indices are 0-based, so MaxRows and MaxColumns themselves are already outside.
void CheckCell(int row, int column) {
    if (row < 0 || row >= codes::MaxRows || column < 0 || column >= codes::MaxColumns)
        throw InternalFault("sheet builder: cell (" + std::to_string(row) + ", " + std::to_string(column) +
                            ") is outside the sheet");
}

// Both corners are checked against the sheet first; only then is an inverted range refused as
// empty.
void CheckArea(const CellRange& r) {
    CheckCell(r.firstRow, r.firstColumn);
    CheckCell(r.lastRow, r.lastColumn);
    if (r.lastRow < r.firstRow || r.lastColumn < r.firstColumn) throw InternalFault("sheet builder: empty area");
}

template <class T>
void HashIn(size_t& h, const T& v) {
    // Mixes one field's hash into the running value h; the shifts make the result depend on the
    // order in which fields are fed.
    h ^= std::hash<T>{}(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

}  // namespace

// Starts from the font name's hash, then folds in size, weight, colour indices, alignment, wrap
// and shrink, and every border's line style and weight, in a fixed order.
size_t SheetBuilder::StyleHash::operator()(const CellStyle& s) const {
    size_t h = std::hash<std::string>{}(s.fontName);
    HashIn(h, s.fontSize);
    HashIn(h, s.bold);
    HashIn(h, s.fontColorIndex);
    HashIn(h, s.horizontalAlignment);
    HashIn(h, s.verticalAlignment);
    HashIn(h, s.wrapText);
    HashIn(h, s.shrinkToFit);
    HashIn(h, s.interiorColorIndex);
    for (const BorderLine& b : s.borders) {
        HashIn(h, b.lineStyle);
        HashIn(h, b.weight);
    }
    return h;
}

// Style 0 has to exist, because unwritten cells read as style 0. Existing styles are indexed so
// that AddStyle reuses their ids; where the model holds equal styles twice, emplace keeps the
// lower id. mergeBottom_ starts at the lowest row any existing merge reaches.
SheetBuilder::SheetBuilder(WorkbookModel& model) : model_(model) {
    if (model_.styles.empty()) model_.styles.push_back(CellStyle{});
    for (StyleId i = 0; i < model_.styles.size(); ++i) index_.emplace(model_.styles[i], i);
    for (const CellRange& m : model_.merges) mergeBottom_ = std::max(mergeBottom_, m.lastRow);
}

// ---- styles ----

StyleId SheetBuilder::AddStyle(const CellStyle& style) {
    // Written as a negated range test, so a NaN font size is refused as well.
    if (style.fontName.empty() || !(style.fontSize >= codes::MinFontSize && style.fontSize <= codes::MaxFontSize))
        throw InternalFault("sheet builder: a style without a usable font");
    const auto it = index_.find(style);
    if (it != index_.end()) return it->second;
    // A new id is the style's position in model.styles, which keeps index_ and the vector in step.
    const auto id = static_cast<StyleId>(model_.styles.size());
    model_.styles.push_back(style);
    index_.emplace(style, id);
    return id;
}

const CellStyle& SheetBuilder::Style(StyleId id) const {
    if (id >= model_.styles.size()) throw InternalFault("sheet builder: unknown style " + std::to_string(id));
    return model_.styles[id];
}

// Reads without growing anything: a row or cell never made answers style 0.
StyleId SheetBuilder::StyleAt(int row, int column) const {
    CheckCell(row, column);
    const auto r = static_cast<size_t>(row), c = static_cast<size_t>(column);
    if (r < model_.rows.size() && c < model_.rows[r].size()) return model_.rows[r][c].style;
    return 0;
}

// ---- cells ----

SheetCell& SheetBuilder::CellRef(int row, int column) {
    // Does no range check of its own; callers check the cell first, because a negative index would
    // turn into a huge size_t.
    if (static_cast<size_t>(row) >= model_.rows.size()) model_.rows.resize(static_cast<size_t>(row) + 1);
    auto& cells = model_.rows[row];
    if (static_cast<size_t>(column) >= cells.size()) cells.resize(static_cast<size_t>(column) + 1);
    return cells[column];
}

void SheetBuilder::SetText(int row, int column, std::string text) {
    CheckCell(row, column);
    CellRef(row, column).text = std::move(text);
}

void SheetBuilder::SetStyle(const CellRange& area, StyleId style) {
    CheckArea(area);
    // Called only for its throw on an unknown id.
    Style(style);
    // Every cell of the area is created if missing, so a large area allocates all of its cells.
    for (int row = area.firstRow; row <= area.lastRow; ++row)
        for (int column = area.firstColumn; column <= area.lastColumn; ++column) CellRef(row, column).style = style;
}

// ---- merged areas ----

void SheetBuilder::RemoveMergesIn(const CellRange& area) {
    // Blocks are copied below everything merged so far: nothing to look through then.
    if (area.firstRow > mergeBottom_) return;
    auto& m = model_.merges;
    const size_t before = m.size();
    m.erase(std::remove_if(m.begin(), m.end(), [&](const CellRange& x) { return Overlaps(x, area); }), m.end());
    // Counted only when something was actually removed; a change here makes MergesInside rebuild
    // its cache.
    if (m.size() != before) ++removals_;
}

void SheetBuilder::Merge(const CellRange& area) {
    CheckArea(area);
    // A single cell is not merged and is left untouched, even when it lies inside an existing
    // merged area.
    if (area.RowCount() == 1 && area.ColumnCount() == 1) return;
    // Areas it touches become part of the new one, as the spreadsheet does.
    CellRange whole = area;
    // The result is the bounding box of area and of each existing merge that overlaps area.
    for (const CellRange& x : model_.merges)
        if (Overlaps(x, area)) {
            whole.firstRow = std::min(whole.firstRow, x.firstRow);
            whole.firstColumn = std::min(whole.firstColumn, x.firstColumn);
            whole.lastRow = std::max(whole.lastRow, x.lastRow);
            whole.lastColumn = std::max(whole.lastColumn, x.lastColumn);
        }
    // Drops the absorbed merges, and any others overlapping the grown area, before it is added
    // back as one.
    RemoveMergesIn(whole);
    mergeBottom_ = std::max(mergeBottom_, whole.lastRow);
    // Clears the text of every cell but the top-left, and styles stay. Only cells already made are
    // visited, so nothing grows. Merging rows 2–3, columns 1–2 keeps (2,1) and clears (2,2), (3,1)
    // and (3,2).
    for (int row = whole.firstRow; row <= whole.lastRow && static_cast<size_t>(row) < model_.rows.size(); ++row) {
        auto& cells = model_.rows[row];
        for (int column = whole.firstColumn; column <= whole.lastColumn && static_cast<size_t>(column) < cells.size(); ++column)
            if (row != whole.firstRow || column != whole.firstColumn) cells[column].text.clear();
    }
    model_.merges.push_back(whole);
}

const std::vector<CellRange>& SheetBuilder::MergesInside(const CellRange& block) {
    BlockMerges& b = lastBlock_;
    // Starts over when the block differs or a merge was removed since, because removal shifts the
    // positions that seen counts. Otherwise only merges appended since the last call are scanned.
    if (!(b.block == block) || b.removals != removals_) b = BlockMerges{block, {}, 0, removals_};
    const auto& merges = model_.merges;
    for (; b.seen < merges.size(); ++b.seen) {
        const CellRange& m = merges[b.seen];
        // Only merges wholly inside the block are taken. For block rows 10–19, a merge at rows
        // 12–13, columns 0–2 is stored as rows 2–3, columns 0–2.
        if (Inside(m, block))
            b.relative.push_back(CellRange{m.firstRow - block.firstRow, m.firstColumn - block.firstColumn,
                                           m.lastRow - block.firstRow, m.lastColumn - block.firstColumn});
    }
    return b.relative;
}

// ---- sizes ----

void SheetBuilder::SetColumnWidth(int column, double width) {
    CheckCell(0, column);
    // The negated test also refuses NaN.
    if (!(width >= 0 && width <= codes::MaxColumnWidth)) throw InternalFault("sheet builder: column width out of range");
    // Columns between the old end and this one are padded with NAN, which the size readers take as
    // the default width.
    if (model_.columnWidths.size() <= static_cast<size_t>(column)) model_.columnWidths.resize(static_cast<size_t>(column) + 1, NAN);
    model_.columnWidths[column] = width;
}

void SheetBuilder::SetRowHeight(int row, double height) {
    CheckCell(row, 0);
    if (!(height >= 0 && height <= codes::MaxRowHeight)) throw InternalFault("sheet builder: row height out of range");
    if (model_.rowHeights.size() <= static_cast<size_t>(row)) model_.rowHeights.resize(static_cast<size_t>(row) + 1, NAN);
    model_.rowHeights[row] = height;
}

double SheetBuilder::WidthInPoints(int firstColumn, int lastColumn) const {
    CheckArea(CellRange{0, firstColumn, 0, lastColumn});
    // Each column adds a whole number of pixels measured in the standard font's digit width, and
    // only the total is turned into points, so the result follows the sheet's pixel layout.
    const int mdw = columnunits::MaxDigitWidth(model_.standardFontName, model_.standardFontSize);
    int pixels = 0;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const auto i = static_cast<size_t>(c);
        // A missing or NAN width falls back to defaultColumnWidth.
        const double w = i < model_.columnWidths.size() && !std::isnan(model_.columnWidths[i]) ? model_.columnWidths[i]
                                                                                             : model_.defaultColumnWidth;
        pixels += columnunits::PixelsFromChars(w, mdw);
    }
    return columnunits::PointsFromPixels(pixels);
}

double SheetBuilder::HeightInPoints(int firstRow, int lastRow) const {
    CheckArea(CellRange{firstRow, 0, lastRow, 0});
    // Heights are summed in points, with no rounding; NAN or missing rows use defaultRowHeight.
    double points = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        const auto i = static_cast<size_t>(row);
        points += i < model_.rowHeights.size() && !std::isnan(model_.rowHeights[i]) ? model_.rowHeights[i]
                                                                                   : model_.defaultRowHeight;
    }
    return points;
}

// ---- copying a block of rows ----

void SheetBuilder::Reserve(int rows, size_t merges) {
    // rows equal to MaxRows is allowed, since it is a count, not an index.
    if (rows < 0 || rows > codes::MaxRows) throw InternalFault("sheet builder: room for rows outside the sheet");
    model_.rows.reserve(static_cast<size_t>(rows));
    model_.rowHeights.reserve(static_cast<size_t>(rows));
    model_.merges.reserve(merges);
}

void SheetBuilder::CopyRows(int fromFirstRow, int rowCount, int toFirstRow, int columnCount, RowHeights heights) {
    if (rowCount <= 0 || columnCount <= 0) throw InternalFault("sheet builder: an empty block to copy");
    const CellRange source{fromFirstRow, 0, fromFirstRow + rowCount - 1, columnCount - 1};
    const CellRange target{toFirstRow, 0, toFirstRow + rowCount - 1, columnCount - 1};
    CheckArea(source);
    CheckArea(target);
    // A target overlapping its source would read rows that were already overwritten, so the copy
    // is refused.
    if (Overlaps(source, target)) throw InternalFault("sheet builder: a block copied onto itself");

    // Taken before the target's merges are removed. A merge inside the source cannot overlap the
    // target, so the removal cannot drop any of them.
    const std::vector<CellRange>& merges = MergesInside(source);
    RemoveMergesIn(target);
    auto& rows = model_.rows;
    // Grown once before the loop, so the src and dst references taken inside it stay valid.
    if (rows.size() <= static_cast<size_t>(target.lastRow)) rows.resize(static_cast<size_t>(target.lastRow) + 1);
    // An empty row, used when the source row was never made.
    static const std::vector<SheetCell> noCells;
    for (int i = 0; i < rowCount; ++i) {
        const size_t from = static_cast<size_t>(fromFirstRow + i);
        const std::vector<SheetCell>& src = from < rows.size() ? rows[from] : noCells;
        std::vector<SheetCell>& dst = rows[static_cast<size_t>(toFirstRow + i)];
        // The row's extent: up to its last cell with text or a format of its own.
        size_t extent = std::min(src.size(), static_cast<size_t>(columnCount));
        while (extent > 0 && src[extent - 1].text.empty() && src[extent - 1].style == 0) --extent;
        // With a source row of 5 cells whose last two are empty and style 0, and columnCount 10,
        // extent is 3. A new target row gets just those 3 cells.
        if (dst.empty()) {
            // A new row (every page copy): its cells are made as copies in one pass.
            dst.assign(src.begin(), src.begin() + static_cast<std::ptrdiff_t>(extent));
            continue;
        }
        // An existing row keeps its length when it is longer. Each of its cells below columnCount
        // is overwritten from the source, or blanked past the source's end, so old content of the
        // target is cleared; cells from columnCount on are left as they were.
        if (dst.size() < extent) dst.resize(extent);
        const size_t end = std::min(dst.size(), static_cast<size_t>(columnCount));
        for (size_t c = 0; c < end; ++c) {
            if (c < src.size()) {
                dst[c].text = src[c].text;
                dst[c].style = src[c].style;
            } else {
                dst[c].text.clear();
                dst[c].style = 0;
            }
        }
    }

    auto& all = model_.merges;
    // Grows capacity at least twofold, because reserving the exact size on every page copy would
    // reallocate each time.
    if (all.capacity() < all.size() + merges.size()) all.reserve(std::max(all.size() + merges.size(), all.capacity() * 2));
    for (const CellRange& m : merges) {
        // Rows shift by toFirstRow, while columns stay as they are, since blocks start at column
        // 0.
        all.push_back(CellRange{m.firstRow + toFirstRow, m.firstColumn, m.lastRow + toFirstRow, m.lastColumn});
        // Keeps mergeBottom_ at or below the lowest merged row, so RemoveMergesIn's early return
        // stays correct.
        mergeBottom_ = std::max(mergeBottom_, m.lastRow + toFirstRow);
    }

    if (heights == RowHeights::Copied) {
        const auto& h = model_.rowHeights;
        for (int i = 0; i < rowCount; ++i) {
            const size_t from = static_cast<size_t>(fromFirstRow + i);
            // Only heights the source set are copied; the other target rows keep theirs.
            if (from < h.size() && !std::isnan(h[from])) SetRowHeight(toFirstRow + i, h[from]);
        }
    }

    // Breaks inside the source move by the row offset, and the list is then sorted and
    // deduplicated. Copying rows 0–39 to row 40 turns a break at 39 into 79.
    auto& breaks = model_.page.rowBreaks;
    std::vector<int> added;
    for (int b : breaks)
        if (b >= source.firstRow && b <= source.lastRow) added.push_back(b - fromFirstRow + toFirstRow);
    if (!added.empty()) {
        breaks.insert(breaks.end(), added.begin(), added.end());
        std::sort(breaks.begin(), breaks.end());
        breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    }
}

WorkbookModel NewWorkbookModel() {
    WorkbookModel m;
    m.standardFontName = "ＭＳ Ｐゴシック";
    m.standardFontSize = 11;
    // Style 0 takes the standard font, so unformatted cells match the font that sets the
    // column-width unit.
    m.styles[0].fontName = m.standardFontName;
    m.styles[0].fontSize = m.standardFontSize;
    m.styles[0].verticalAlignment = codes::VAlignCenter;
    m.defaultColumnWidth = 8.38;
    m.defaultRowHeight = 13.5;
    m.page.leftMargin = m.page.rightMargin = 50.4;
    m.page.topMargin = m.page.bottomMargin = 54;
    m.page.headerMargin = m.page.footerMargin = 21.6;
    return m;
}

}  // namespace quillo
