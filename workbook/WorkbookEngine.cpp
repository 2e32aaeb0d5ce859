/*
 * Implements the ExcelSession calls on an in-memory WorkbookModel. Texts arrive as CP932 and go
 * through ToModel into the model's UTF-8, and come back out through FromModel. Each cell holds an
 * index into model_.styles. Every format setter goes through ChangeStyle, which copies a cell's
 * style, applies one change and interns the result, so cells with equal formats share one index
 * through styleIndex_. A model must be loaded (AddWorkbook, OpenWorkbook or LoadModel) before the
 * workbook calls; RequireWorkbook throws until then. Release ends the session and, when the
 * workbook was made visible and Quit was never called, hands it to the delivery to be shown.
 */
#include "workbook/WorkbookEngine.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "base/Cp932.h"
#include "workbook/ColumnUnits.h"
#include "workbook/ColumnName.h"
#include "workbook/SheetBuilder.h"
#include "workbook/WorkbookOutput.h"
#include "workbook/WorkbookWriter.h"
#include "workbook/XlsxReader.h"

namespace quillo {

namespace {

// Counts code points rather than bytes by skipping UTF-8 continuation bytes (10xxxxxx). Example:
// "aé" is 3 bytes, of which 2 are counted.
size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// CP932 from the session's callers -> UTF-8 of the model. Stray bytes (outside data) show as
// U+FFFD in the cell rather than vanishing.
std::string ToModel(std::string_view cp932) {
    // The strict conversion is tried first; only input it rejects falls back to the lossy one.
    if (auto s = cp932::ToUtf8(cp932)) return *s;
    return cp932::ToUtf8Lossy(cp932);
}

// UTF-8 of the model -> CP932 for the callers; a character without a CP932 form is an error
// the caller sees, never a silent loss.
std::string FromModel(std::string_view utf8) {
    // Getters call this, so reading a cell or font name that CP932 cannot hold throws instead of
    // returning text.
    if (auto s = cp932::FromUtf8(utf8)) return *s;
    throw ExcelCallRejected("text has a character that CP932 cannot hold: " + std::string(utf8));
}

// Only the listed constants pass; the setters throw ExcelCallRejected for any other value before
// touching the workbook.
bool IsHAlign(int a) {
    return a == xl::HAlignGeneral || a == xl::HAlignLeft || a == xl::HAlignCenter || a == xl::HAlignRight ||
           a == xl::HAlignFill || a == xl::HAlignJustify || a == xl::HAlignCenterAcrossSelection ||
           a == xl::HAlignDistributed;
}
bool IsVAlign(int a) {
    return a == xl::VAlignTop || a == xl::VAlignCenter || a == xl::VAlignBottom || a == xl::VAlignJustify ||
           a == xl::VAlignDistributed;
}
bool IsWeight(int w) {
    return w == xl::WeightHairline || w == xl::WeightThin || w == xl::WeightMedium || w == xl::WeightThick;
}

// Ranges are inclusive on all four sides, so two ranges sharing even one cell overlap, while
// side-by-side ranges (a.lastRow + 1 == b.firstRow) do not.
bool Overlaps(const CellRange& a, const CellRange& b) {
    return a.firstRow <= b.lastRow && b.firstRow <= a.lastRow && a.firstColumn <= b.lastColumn &&
           b.firstColumn <= a.lastColumn;
}
bool Contains(const CellRange& a, int row, int column) {
    return row >= a.firstRow && row <= a.lastRow && column >= a.firstColumn && column <= a.lastColumn;
}

// Rejects negative starts, reversed bounds and anything past the sheet limits. Each range method
// calls this before CellRef, whose size_t casts therefore never see a negative index.
void CheckRange(const CellRange& r) {
    if (r.firstRow < 0 || r.firstColumn < 0 || r.lastRow < r.firstRow || r.lastColumn < r.firstColumn ||
        r.lastRow >= xl::MaxRows || r.lastColumn >= xl::MaxColumns)
        throw ExcelCallRejected("invalid range");
}

// Old style -> new style of the cells of one range whose format changes. A range holds a few
// styles, so a short list searched in place does; a range of very many styles goes on in a map.
class StyleRemap {
public:
    // The fixed slots are searched before the map. Only the first count_ slots are compared, so
    // unused zero-filled slots are never matched.
    const uint32_t* Find(uint32_t from) const {
        for (size_t i = 0; i < count_; ++i)
            if (pairs_[i].first == from) return &pairs_[i].second;
        const auto it = more_.find(from);
        return it == more_.end() ? nullptr : &it->second;
    }
    // The first 16 pairs go into the array and any further ones into the map. It returns `to` so
    // the caller can store and record the new style in one expression.
    uint32_t Add(uint32_t from, uint32_t to) {
        if (count_ < pairs_.size()) pairs_[count_++] = {from, to};
        else more_.emplace(from, to);
        return to;
    }

private:
    std::array<std::pair<uint32_t, uint32_t>, 16> pairs_{};
    size_t count_ = 0;
    std::unordered_map<uint32_t, uint32_t> more_;
};

// Folds the hash of v into h. The result depends on the order of the calls, so StyleHash must
// always mix the fields in the same order.
template <class T>
void HashIn(size_t& h, const T& v) {
    h ^= std::hash<T>{}(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

// Headers take slots 0-2 and footers 3-5 of headerFooter; SetPageText relies on this when it
// treats i < 3 as a header. Any other member gives -1, which both callers turn into a rejection.
int PageIndex(PageMember m) {
    switch (m) {
    case PageMember::LeftHeader: return 0;
    case PageMember::CenterHeader: return 1;
    case PageMember::RightHeader: return 2;
    case PageMember::LeftFooter: return 3;
    case PageMember::CenterFooter: return 4;
    case PageMember::RightFooter: return 5;
    default: return -1;
    }
}

}  // namespace

// Either pointer may be null. Printing, PDF export and showing then throw, and OpenWorkbook passes
// the null converter on to ReadWorkbookFile.
WorkbookEngine::WorkbookEngine(std::shared_ptr<WorkbookDelivery> delivery, std::shared_ptr<SampleConverter> converter)
    : delivery_(std::move(delivery)), converter_(std::move(converter)) {}

WorkbookEngine::~WorkbookEngine() = default;

// Hands the caller the engine as a plain ExcelSession.
std::unique_ptr<ExcelSession> StartWorkbookEngine(std::shared_ptr<WorkbookDelivery> delivery,
                                                  std::shared_ptr<SampleConverter> converter) {
    return std::make_unique<WorkbookEngine>(std::move(delivery), std::move(converter));
}

// ---- application and workbook ----

std::string WorkbookEngine::Version() { return "16.0"; }

// Only recorded here; Release reads it to decide whether the workbook is shown.
void WorkbookEngine::SetVisible(bool visible) { visible_ = visible; }

// Stops Release from showing the workbook. The model stays loaded.
void WorkbookEngine::Quit() { quit_ = true; }

// Replaces any workbook already loaded, with no prompt to save it.
void WorkbookEngine::AddWorkbook() { LoadModel(NewWorkbookModel()); }

void WorkbookEngine::OpenWorkbook(const std::string& path) { LoadModel(ReadWorkbookFile(path, converter_.get())); }

// Replaces the model and rebuilds all state derived from it. A model without styles gets a default
// style at index 0, because StyleAt falls back to styles[0] and UsedRange treats style 0 as "no
// format".
void WorkbookEngine::LoadModel(WorkbookModel model) {
    model_ = std::move(model);
    if (model_.styles.empty()) model_.styles.push_back(CellStyle{});
    styleIndex_.clear();
    // When the model lists equal styles twice, emplace keeps the first index, so Intern reuses
    // that one from here on.
    for (uint32_t i = 0; i < model_.styles.size(); ++i) styleIndex_.emplace(model_.styles[i], i);
    mergeBottom_ = -1;
    // Recomputed from the loaded merges, so RemoveMergesIn never skips a merge read from a file.
    for (const auto& m : model_.merges) mergeBottom_ = std::max(mergeBottom_, m.lastRow);
    hasWorkbook_ = true;
    saved_ = false;
}

void WorkbookEngine::SetSaved(bool saved) {
    RequireWorkbook();
    saved_ = saved;
}

// saved_ turns true only after WriteWorkbookFile returns; when the write throws, the flag keeps
// its old value.
void WorkbookEngine::SaveAs(const std::string& path) {
    RequireWorkbook();
    WriteWorkbookFile(model_, path);
    saved_ = true;
}

// Needs no workbook. The converted title is stored and used only when Release shows the workbook.
void WorkbookEngine::SetTitle(const std::string& title) { title_ = ToModel(title); }

void WorkbookEngine::PrintOut(int fromPage, int toPage, int copies, bool collate) {
    RequireWorkbook();
    if (!delivery_) throw ExcelCallFailed("印刷できません: 印刷の仕組みが用意されていません");
    PrintWorkbook(model_, *delivery_, fromPage, toPage, copies, collate);
}

// Needs no workbook and asks the delivery whether its converter exists, as WorkbookDelivery
// requires before any conversion.
bool WorkbookEngine::CanExportPdf() { return delivery_ && delivery_->CanConvertToPdf(); }

void WorkbookEngine::ExportPdf(const std::string& target) {
    RequireWorkbook();
    if (!delivery_) throw ExcelCallFailed("PDFを作成できません: 変換の仕組みが用意されていません");
    ExportWorkbookPdf(model_, *delivery_, target);
}

// Runs at most once. released_ is set before anything can throw, so a failed show is not tried
// again by a second call. A session without a workbook, one that was quit, and one never made
// visible all end here without showing anything.
void WorkbookEngine::Release() {
    if (released_) return;
    released_ = true;
    if (!hasWorkbook_ || quit_ || !visible_) return;
    if (!delivery_) throw ExcelCallFailed("一覧表を表示できません: 表示に使うアプリケーションが用意されていません");
    ShowWorkbook(model_, *delivery_, title_);
}

void WorkbookEngine::RequireWorkbook() const {
    if (!hasWorkbook_) throw ExcelCallFailed("no workbook is open");
}

// ---- cells and styles ----

SheetCell* WorkbookEngine::CellAt(int row, int column) {
    // Never grows the sheet. It returns null for any cell beyond the rows or the row's cells held
    // so far, including negative coordinates.
    if (row < 0 || static_cast<size_t>(row) >= model_.rows.size()) return nullptr;
    auto& r = model_.rows[row];
    if (column < 0 || static_cast<size_t>(column) >= r.size()) return nullptr;
    return &r[column];
}

// Grows the row list and then that row just enough to reach the cell, with new cells
// default-constructed. Example: row 5 on a 3-row sheet resizes rows to 6. It assumes non-negative
// coordinates, which CheckRange ensures.
SheetCell& WorkbookEngine::CellRef(int row, int column) {
    if (static_cast<size_t>(row) >= model_.rows.size()) model_.rows.resize(row + 1);
    auto& r = model_.rows[row];
    if (static_cast<size_t>(column) >= r.size()) r.resize(column + 1);
    return r[column];
}

// A cell the sheet never held reads as styles[0], which LoadModel guarantees to exist.
const CellStyle& WorkbookEngine::StyleAt(int row, int column) const {
    if (row >= 0 && static_cast<size_t>(row) < model_.rows.size()) {
        const auto& r = model_.rows[row];
        if (column >= 0 && static_cast<size_t>(column) < r.size()) return model_.styles[r[column].style];
    }
    return model_.styles[0];
}

// Mixes the font, alignment, wrap, shrink, fill and the style and weight of each border slot.
// Equal styles must hash equally for Intern to find them in styleIndex_.
size_t WorkbookEngine::StyleHash::operator()(const CellStyle& s) const {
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

// Equal formats share one style: cells refer to it by index.
uint32_t WorkbookEngine::Intern(const CellStyle& style) {
    const auto it = styleIndex_.find(style);
    if (it != styleIndex_.end()) return it->second;
    // New styles are appended and none are removed, so every index a cell holds stays valid.
    const auto index = static_cast<uint32_t>(model_.styles.size());
    model_.styles.push_back(style);
    styleIndex_.emplace(style, index);
    return index;
}

template <class F>
void WorkbookEngine::ChangeStyle(const CellRange& r, F change) {
    // Validation comes first, so a rejected range leaves the sheet untouched. Every cell of the
    // range is then created through CellRef, so formatting an empty area grows the sheet.
    RequireWorkbook();
    CheckRange(r);
    // Each old style of the range is changed and interned once.
    StyleRemap done;
    // Example: a 100x10 range whose cells all hold style 0 runs `change` and Intern once; the
    // other 999 cells take the result from StyleRemap.
    for (int row = r.firstRow; row <= r.lastRow; ++row)
        for (int col = r.firstColumn; col <= r.lastColumn; ++col) {
            SheetCell& cell = CellRef(row, col);
            if (const uint32_t* to = done.Find(cell.style)) {
                cell.style = *to;
                continue;
            }
            // A copy rather than a reference: Intern may push_back into model_.styles and
            // reallocate it, and the old style must stay as it is for cells outside the range.
            CellStyle s = model_.styles[cell.style];
            change(s);
            cell.style = done.Add(cell.style, Intern(s));
        }
}

// The two corners may come in either order and are normalised into first/last bounds. Example: C5
// and A2 give rows 1..4, columns 0..2 when ParseA1 counts from 0. The result is not range-checked
// here; the call that receives it checks it.
CellRange WorkbookEngine::Range(const std::string& a1, const std::string& a2) {
    RequireWorkbook();
    CellRange r;
    int r1, c1, r2, c2;
    if (!ParseA1(a1, r1, c1) || !ParseA1(a2, r2, c2)) throw ExcelCallRejected("invalid address: " + a1 + ":" + a2);
    r.firstRow = std::min(r1, r2);
    r.lastRow = std::max(r1, r2);
    r.firstColumn = std::min(c1, c2);
    r.lastColumn = std::max(c1, c2);
    return r;
}

// A cell counts as used when it has text or a style other than 0. left starts at MaxColumns and
// top at -1, so the first used cell sets all four bounds.
CellRange WorkbookEngine::UsedRange() {
    RequireWorkbook();
    int top = -1, bottom = -1, left = xl::MaxColumns, right = -1;
    for (size_t row = 0; row < model_.rows.size(); ++row) {
        const auto& cells = model_.rows[row];
        for (size_t col = 0; col < cells.size(); ++col) {
            if (cells[col].text.empty() && cells[col].style == 0) continue;
            if (top < 0) top = static_cast<int>(row);
            bottom = static_cast<int>(row);
            left = std::min(left, static_cast<int>(col));
            right = std::max(right, static_cast<int>(col));
        }
    }
    // Merged areas and the read file's stated range widen the bounds even where no cell is held;
    // top < 0 still means nothing was found so far.
    auto add = [&](const CellRange& m) {
        top = top < 0 ? m.firstRow : std::min(top, m.firstRow);
        bottom = std::max(bottom, m.lastRow);
        left = std::min(left, m.firstColumn);
        right = std::max(right, m.lastColumn);
    };
    for (const auto& m : model_.merges) add(m);
    // What a read file held beyond the cells kept in the model.
    if (model_.readUsedRange) add(*model_.readUsedRange);
    // Nothing used gives the all-zero range.
    if (top < 0) return CellRange{};
    return CellRange{top, left, bottom, right};
}

void WorkbookEngine::SetValue(const CellRange& r, const std::string& text) {
    RequireWorkbook();
    CheckRange(r);
    // The limit is checked against the CP932 bytes as passed, before conversion.
    if (text.size() > static_cast<size_t>(xl::MaxCellTextLength)) throw ExcelCallRejected("text longer than a cell can hold");
    std::string utf8 = ToModel(text);
    // A single cell takes the converted string by move; a larger range copies it into every cell.
    // Merged areas are left as they are.
    if (r.RowCount() == 1 && r.ColumnCount() == 1) {
        CellRef(r.firstRow, r.firstColumn).text = std::move(utf8);
        return;
    }
    for (int row = r.firstRow; row <= r.lastRow; ++row)
        for (int col = r.firstColumn; col <= r.lastColumn; ++col) CellRef(row, col).text = utf8;
}

// Answers for the top-left cell only; a cell never written gives an empty string.
std::string WorkbookEngine::Text(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    const SheetCell* c = CellAt(r.firstRow, r.firstColumn);
    return c ? FromModel(c->text) : std::string();
}

// ---- merged areas ----

void WorkbookEngine::RemoveMergesIn(const CellRange& r) {
    // Pages are pasted below everything merged so far: nothing to look through then.
    if (r.firstRow > mergeBottom_) return;
    // Removes every merge that overlaps r, not only those inside it. mergeBottom_ is not lowered
    // afterwards, so it can only overstate how far merges reach.
    auto& m = model_.merges;
    m.erase(std::remove_if(m.begin(), m.end(), [&](const CellRange& x) { return Overlaps(x, r); }), m.end());
}

void WorkbookEngine::Merge(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    // A single cell is not a merged area, so the call changes nothing.
    if (r.RowCount() == 1 && r.ColumnCount() == 1) return;
    // Areas it touches become part of the new one, as the spreadsheet does.
    CellRange area = r;
    // One pass over the existing merges: each one overlapping r widens the area. Example: with
    // A1:B1 merged, merging B1:C2 gives A1:C2.
    for (const auto& x : model_.merges)
        if (Overlaps(x, r)) {
            area.firstRow = std::min(area.firstRow, x.firstRow);
            area.firstColumn = std::min(area.firstColumn, x.firstColumn);
            area.lastRow = std::max(area.lastRow, x.lastRow);
            area.lastColumn = std::max(area.lastColumn, x.lastColumn);
        }
    // The widened area covers every merge it absorbed, so this drops all of them before the new
    // one is added.
    RemoveMergesIn(area);
    // Raised before any later paste can test against it, so RemoveMergesIn no longer skips rows
    // this area reaches.
    mergeBottom_ = std::max(mergeBottom_, area.lastRow);
    // Only the top-left value survives a merge.
    for (int row = area.firstRow; row <= area.lastRow; ++row)
        for (int col = area.firstColumn; col <= area.lastColumn; ++col)
            if (row != area.firstRow || col != area.firstColumn)
                if (SheetCell* c = CellAt(row, col)) c->text.clear();
    // Appended last, so MergeArea and MergeCells find older areas first.
    model_.merges.push_back(area);
}

// Looks only at the top-left cell of r; when it is in no merged area, r itself is returned, not
// just that cell.
CellRange WorkbookEngine::MergeArea(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    for (const auto& m : model_.merges)
        if (Contains(m, r.firstRow, r.firstColumn)) return m;
    return r;
}

// True when the top-left cell lies in any merged area, whatever the rest of r covers.
bool WorkbookEngine::MergeCells(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    for (const auto& m : model_.merges)
        if (Contains(m, r.firstRow, r.firstColumn)) return true;
    return false;
}

// ---- sizes ----

int WorkbookEngine::MaxDigitWidth() const {
    // Pixel width of the standard font's widest digit, which turns character-unit widths into
    // pixels in Width.
    return columnunits::MaxDigitWidth(model_.standardFontName, model_.standardFontSize);
}

double WorkbookEngine::ColumnWidth(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    const auto c = static_cast<size_t>(r.firstColumn);
    // NaN marks a column never given a width; it and columns past the list read as the default
    // width.
    if (c < model_.columnWidths.size() && !std::isnan(model_.columnWidths[c])) return model_.columnWidths[c];
    return model_.defaultColumnWidth;
}

void WorkbookEngine::SetColumnWidth(const CellRange& r, double width) {
    RequireWorkbook();
    CheckRange(r);
    // Written as a negated range test, so NaN is rejected too.
    if (!(width >= 0 && width <= xl::MaxColumnWidth)) throw ExcelCallRejected("column width out of range");
    // Columns added by the resize before firstColumn get NaN and keep reading as the default
    // width.
    if (model_.columnWidths.size() <= static_cast<size_t>(r.lastColumn))
        model_.columnWidths.resize(r.lastColumn + 1, NAN);
    for (int c = r.firstColumn; c <= r.lastColumn; ++c) model_.columnWidths[c] = width;
}

double WorkbookEngine::RowHeight(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    const auto row = static_cast<size_t>(r.firstRow);
    // NaN marks a row never given a height, as with column widths.
    if (row < model_.rowHeights.size() && !std::isnan(model_.rowHeights[row])) return model_.rowHeights[row];
    return model_.defaultRowHeight;
}

void WorkbookEngine::SetRowHeight(const CellRange& r, double height) {
    RequireWorkbook();
    CheckRange(r);
    // The negated test rejects NaN heights as well.
    if (!(height >= 0 && height <= xl::MaxRowHeight)) throw ExcelCallRejected("row height out of range");
    if (model_.rowHeights.size() <= static_cast<size_t>(r.lastRow)) model_.rowHeights.resize(r.lastRow + 1, NAN);
    for (int row = r.firstRow; row <= r.lastRow; ++row) model_.rowHeights[row] = height;
}

// Each column is rounded to whole pixels on its own before summing, then pixels become points at
// 0.75 point per pixel. Example: two columns of 64 px give 128 * 0.75 = 96 points.
double WorkbookEngine::Width(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    const int mdw = MaxDigitWidth();
    int pixels = 0;
    for (int c = r.firstColumn; c <= r.lastColumn; ++c) {
        const auto i = static_cast<size_t>(c);
        const double w = i < model_.columnWidths.size() && !std::isnan(model_.columnWidths[i])
                             ? model_.columnWidths[i]
                             : model_.defaultColumnWidth;
        pixels += columnunits::PixelsFromChars(w, mdw);
    }
    return pixels * 0.75;
}

// Unlike Width, heights are already in points and are summed without rounding.
double WorkbookEngine::Height(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    double points = 0;
    for (int row = r.firstRow; row <= r.lastRow; ++row) {
        const auto i = static_cast<size_t>(row);
        points += i < model_.rowHeights.size() && !std::isnan(model_.rowHeights[i]) ? model_.rowHeights[i]
                                                                                   : model_.defaultRowHeight;
    }
    return points;
}

// ---- formats ----

int WorkbookEngine::HorizontalAlignment(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    // This getter and the other format getters below read the top-left cell's style; a cell never
    // written reads as the default style.
    return StyleAt(r.firstRow, r.firstColumn).horizontalAlignment;
}

void WorkbookEngine::SetHorizontalAlignment(const CellRange& r, int align) {
    // The value is validated before ChangeStyle checks for a workbook, so an invalid alignment is
    // rejected even with none open.
    if (!IsHAlign(align)) throw ExcelCallRejected("invalid horizontal alignment");
    ChangeStyle(r, [&](CellStyle& s) { s.horizontalAlignment = align; });
}

int WorkbookEngine::VerticalAlignment(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    return StyleAt(r.firstRow, r.firstColumn).verticalAlignment;
}

void WorkbookEngine::SetVerticalAlignment(const CellRange& r, int align) {
    if (!IsVAlign(align)) throw ExcelCallRejected("invalid vertical alignment");
    ChangeStyle(r, [&](CellStyle& s) { s.verticalAlignment = align; });
}

bool WorkbookEngine::WrapText(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    return StyleAt(r.firstRow, r.firstColumn).wrapText;
}

void WorkbookEngine::SetWrapText(const CellRange& r, bool on) {
    ChangeStyle(r, [&](CellStyle& s) { s.wrapText = on; });
}

bool WorkbookEngine::ShrinkToFit(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    return StyleAt(r.firstRow, r.firstColumn).shrinkToFit;
}

void WorkbookEngine::SetShrinkToFit(const CellRange& r, bool on) {
    ChangeStyle(r, [&](CellStyle& s) { s.shrinkToFit = on; });
}

int WorkbookEngine::InteriorColorIndex(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    return StyleAt(r.firstRow, r.firstColumn).interiorColorIndex;
}

void WorkbookEngine::SetInteriorColorIndex(const CellRange& r, int index) {
    // Only the default palette fills; any other index means no fill.
    const int value = index >= xl::ColorIndexFirst && index <= xl::ColorIndexLast ? index : xl::None;
    ChangeStyle(r, [&](CellStyle& s) { s.interiorColorIndex = value; });
}

bool WorkbookEngine::FontBold(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    return StyleAt(r.firstRow, r.firstColumn).bold;
}

void WorkbookEngine::SetFontBold(const CellRange& r, bool bold) {
    ChangeStyle(r, [&](CellStyle& s) { s.bold = bold; });
}

double WorkbookEngine::FontSize(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    return StyleAt(r.firstRow, r.firstColumn).fontSize;
}

void WorkbookEngine::SetFontSize(const CellRange& r, int size) {
    if (size < xl::MinFontSize || size > xl::MaxFontSize) throw ExcelCallRejected("font size out of range");
    // The setter takes whole sizes, while FontSize returns the stored value as a double.
    ChangeStyle(r, [&](CellStyle& s) { s.fontSize = size; });
}

std::string WorkbookEngine::FontName(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    return FromModel(StyleAt(r.firstRow, r.firstColumn).fontName);
}

void WorkbookEngine::SetFontName(const CellRange& r, const std::string& name) {
    if (name.empty()) throw ExcelCallRejected("empty font name");
    // Converted once, outside the lambda, so each distinct old style receives the same UTF-8 name.
    const std::string utf8 = ToModel(name);
    ChangeStyle(r, [&](CellStyle& s) { s.fontName = utf8; });
}

int WorkbookEngine::FontColorIndex(const CellRange& r) {
    RequireWorkbook();
    CheckRange(r);
    return StyleAt(r.firstRow, r.firstColumn).fontColorIndex;
}

BorderLine WorkbookEngine::ShownBorder(const CellRange& r, int index) {
    RequireWorkbook();
    CheckRange(r);
    // Which cell shows the line: left and top at the first cell, right at the last column,
    // bottom at the last row. A line between two cells may be kept by either of them.
    int row = r.firstRow, col = r.firstColumn, slot = -1, nRow = -1, nCol = -1, nSlot = -1;
    switch (index) {
    // The Edge* indices read exactly like the matching Border* ones, since both look at the
    // range's outer cell on that side.
    case xl::BorderLeft: case xl::EdgeLeft: slot = 0; nRow = row; nCol = col - 1; nSlot = 1; break;
    case xl::BorderRight: case xl::EdgeRight: col = r.lastColumn; slot = 1; nRow = row; nCol = col + 1; nSlot = 0; break;
    case xl::BorderTop: case xl::EdgeTop: slot = 2; nRow = row - 1; nCol = col; nSlot = 3; break;
    case xl::BorderBottom: case xl::EdgeBottom: row = r.lastRow; slot = 3; nRow = row + 1; nCol = col; nSlot = 2; break;
    case xl::BorderDiagonalDown: slot = 4; break;
    case xl::BorderDiagonalUp: slot = 5; break;
    default: throw ExcelCallRejected("invalid border index");
    }
    const BorderLine& own = StyleAt(row, col).borders[slot];
    // The cell's own line wins when it has one. A neighbour above row 0 or left of column 0 does
    // not exist, so the own line, possibly empty, is returned.
    if (own.lineStyle != xl::None || nSlot < 0 || nRow < 0 || nCol < 0) return own;
    // Example: A1 keeps no bottom line and A2 keeps a thin top line, so A1's bottom shows A2's
    // line. A neighbour past the held cells reads as the default style.
    const BorderLine& other = StyleAt(nRow, nCol).borders[nSlot];
    return other.lineStyle != xl::None ? other : own;
}

int WorkbookEngine::BorderLineStyle(const CellRange& r, int index) { return ShownBorder(r, index).lineStyle; }

int WorkbookEngine::BorderWeight(const CellRange& r, int index) { return ShownBorder(r, index).weight; }

void WorkbookEngine::SetBorderWeight(const CellRange& r, int index, int weight) {
    if (!IsWeight(weight)) throw ExcelCallRejected("invalid border weight");
    // Giving a weight to a side with no line also gives it a continuous line, so a weight alone
    // makes the border appear.
    auto set = [weight](BorderLine& b) {
        b.weight = weight;
        if (b.lineStyle == xl::None) b.lineStyle = xl::LineContinuous;
    };
    // Formats one strip of cells on one slot; an empty strip, as in the inside cases of a
    // one-column or one-row range, is skipped.
    auto sub = [&](int r1, int c1, int r2, int c2, int slot) {
        if (r1 > r2 || c1 > c2) return;
        ChangeStyle(CellRange{r1, c1, r2, c2}, [&](CellStyle& s) { set(s.borders[slot]); });
    };
    RequireWorkbook();
    CheckRange(r);
    switch (index) {
    case xl::BorderLeft: case xl::BorderRight: case xl::BorderTop: case xl::BorderBottom:
    case xl::BorderDiagonalDown: case xl::BorderDiagonalUp:
        // Maps the index to a slot by its offset from BorderLeft, which relies on
        // BorderLeft..BorderDiagonalUp running in slot order 0-5. Every cell of r gets that side.
        ChangeStyle(r, [&](CellStyle& s) { set(s.borders[index - xl::BorderLeft]); });
        break;
    case xl::EdgeLeft: sub(r.firstRow, r.firstColumn, r.lastRow, r.firstColumn, 0); break;
    case xl::EdgeTop: sub(r.firstRow, r.firstColumn, r.firstRow, r.lastColumn, 2); break;
    case xl::EdgeBottom: sub(r.lastRow, r.firstColumn, r.lastRow, r.lastColumn, 3); break;
    case xl::EdgeRight: sub(r.firstRow, r.lastColumn, r.lastRow, r.lastColumn, 1); break;
    // Only one side of each inner edge is written: the right slot of every column but the last.
    // Example: A1:C2 sets the right side of A1:B2. ShownBorder finds the line from the cell on the
    // other side.
    case xl::InsideVertical: sub(r.firstRow, r.firstColumn, r.lastRow, r.lastColumn - 1, 1); break;
    // Likewise, the bottom slot of every row but the last.
    case xl::InsideHorizontal: sub(r.firstRow, r.firstColumn, r.lastRow - 1, r.lastColumn, 3); break;
    default: throw ExcelCallRejected("invalid border index");
    }
}

// ---- page setup ----

double WorkbookEngine::PageNumber(PageMember m) {
    RequireWorkbook();
    const auto& p = model_.page;
    // Booleans come back as 1 or 0; header and footer texts and the print area belong to PageText.
    switch (m) {
    case PageMember::PaperSize: return p.paperSize;
    case PageMember::Orientation: return p.orientation;
    case PageMember::LeftMargin: return p.leftMargin;
    case PageMember::RightMargin: return p.rightMargin;
    case PageMember::TopMargin: return p.topMargin;
    case PageMember::BottomMargin: return p.bottomMargin;
    case PageMember::HeaderMargin: return p.headerMargin;
    case PageMember::FooterMargin: return p.footerMargin;
    case PageMember::Zoom: return p.zoom;
    case PageMember::CenterHorizontally: return p.centerHorizontally ? 1 : 0;
    case PageMember::CenterVertically: return p.centerVertically ? 1 : 0;
    case PageMember::FitToPagesWide: return p.fitToWidth;
    case PageMember::FitToPagesTall: return p.fitToHeight;
    default: throw ExcelCallRejected("not a numeric page-setup member");
    }
}

// Each member has its own bound. The negated tests reject NaN, and the int casts truncate, e.g. a
// paper size of 9.7 is stored as 9.
void WorkbookEngine::SetPageNumber(PageMember m, double value) {
    RequireWorkbook();
    auto& p = model_.page;
    // The upper margin bound is exclusive, unlike the other bounds here.
    auto margin = [&](double& field) {
        if (!(value >= 0 && value < xl::MaxMargin)) throw ExcelCallRejected("margin out of range");
        field = value;
    };
    switch (m) {
    case PageMember::PaperSize:
        if (!(value >= xl::MinPaperSize && value <= xl::MaxPaperSize)) throw ExcelCallRejected("paper size out of range");
        p.paperSize = static_cast<int>(value);
        break;
    case PageMember::Orientation:
        if (value != xl::OrientationPortrait && value != xl::OrientationLandscape) throw ExcelCallRejected("invalid orientation");
        p.orientation = static_cast<int>(value);
        break;
    case PageMember::LeftMargin: margin(p.leftMargin); break;
    case PageMember::RightMargin: margin(p.rightMargin); break;
    case PageMember::TopMargin: margin(p.topMargin); break;
    case PageMember::BottomMargin: margin(p.bottomMargin); break;
    case PageMember::HeaderMargin: margin(p.headerMargin); break;
    case PageMember::FooterMargin: margin(p.footerMargin); break;
    case PageMember::Zoom:
        // 0 stands for "fitted to pages" (FitToPagesWide / FitToPagesTall).
        if (value != 0 && !(value >= xl::MinZoom && value <= xl::MaxZoom)) throw ExcelCallRejected("zoom out of range");
        p.zoom = static_cast<int>(value);
        break;
    case PageMember::CenterHorizontally: p.centerHorizontally = value != 0; break;
    case PageMember::CenterVertically: p.centerVertically = value != 0; break;
    case PageMember::FitToPagesWide:
    case PageMember::FitToPagesTall:
        // Width and height share one bound; 0 is allowed.
        if (!(value >= 0 && value <= xl::MaxFitToPages)) throw ExcelCallRejected("page count out of range");
        (m == PageMember::FitToPagesWide ? p.fitToWidth : p.fitToHeight) = static_cast<int>(value);
        break;
    default: throw ExcelCallRejected("not a numeric page-setup member");
    }
}

std::string WorkbookEngine::PageText(PageMember m) {
    RequireWorkbook();
    // The print area is stored as column letters and digits only, so it is returned without
    // FromModel.
    if (m == PageMember::PrintArea) return model_.page.printArea;
    const int i = PageIndex(m);
    if (i < 0) throw ExcelCallRejected("not a text page-setup member");
    return FromModel(model_.page.headerFooter[i]);
}

void WorkbookEngine::SetPageText(PageMember m, const std::string& text) {
    RequireWorkbook();
    auto& p = model_.page;
    if (m == PageMember::PrintArea) {
        // An empty text clears the print area.
        if (text.empty()) {
            p.printArea.clear();
            return;
        }
        std::string area = text;
        // Absolute markers are dropped so ParseA1 sees plain addresses. Example: "$C$5:$A$1" is
        // stored as "A1:C5".
        area.erase(std::remove(area.begin(), area.end(), '$'), area.end());
        const auto colon = area.find(':');
        int r1, c1, r2, c2;
        // Without a colon, substr(0, npos) is the whole text and b repeats it, so a single cell
        // becomes a one-cell area.
        const std::string a = area.substr(0, colon), b = colon == std::string::npos ? a : area.substr(colon + 1);
        if (!ParseA1(a, r1, c1) || !ParseA1(b, r2, c2)) throw ExcelCallRejected("invalid print area: " + text);
        p.printArea = ColumnName(std::min(c1, c2)) + std::to_string(std::min(r1, r2) + 1) + ":" +
                      ColumnName(std::max(c1, c2)) + std::to_string(std::max(r1, r2) + 1);
        return;
    }
    const int i = PageIndex(m);
    if (i < 0) throw ExcelCallRejected("not a text page-setup member");
    std::string utf8 = ToModel(text);
    // The three parts of a header (or footer) are stored as one text of limited length.
    const int first = i < 3 ? 0 : 3;
    size_t total = 0;
    for (int k = first; k < first + 3; ++k) {
        const std::string& part = k == i ? utf8 : p.headerFooter[k];
        // The new text stands in for slot i, and each non-empty part adds 2 to its character
        // count. Example: "abc" and "de" give 5 + 4 = 9. A text over the limit throws before
        // anything is stored, so the old one stays.
        if (!part.empty()) total += 2 + Utf8Length(part);
    }
    if (total > static_cast<size_t>(xl::MaxHeaderFooterLength)) throw ExcelCallRejected("header or footer text too long");
    p.headerFooter[i] = std::move(utf8);
}

void WorkbookEngine::SetRowBreaks(const std::vector<int>& afterRows) {
    RequireWorkbook();
    // Sorted and deduplicated before the checks, so the count limit applies to distinct rows; an
    // empty list clears every break.
    std::vector<int> breaks = afterRows;
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    // A break after the sheet's last row is refused as well as a negative one.
    if (!breaks.empty() && (breaks.front() < 0 || breaks.back() >= xl::MaxRows - 1))
        throw ExcelCallRejected("page break outside the sheet");
    if (breaks.size() > static_cast<size_t>(xl::MaxRowBreaks)) throw ExcelCallRejected("too many page breaks");
    model_.page.rowBreaks = std::move(breaks);
}

}  // namespace quillo
