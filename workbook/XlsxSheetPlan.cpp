#include "workbook/XlsxSheetPlan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "base/Failure.h"
#include "base/Utf8.h"
#include "workbook/ColumnName.h"
#include "workbook/ColumnUnits.h"
#include "workbook/XlsxStyles.h"

namespace quillo {

namespace {

// About this many cells, merged areas or strings make one piece: large enough that the
// compressor loses next to nothing at the seams, small enough to share the work out evenly.
constexpr size_t CellsPerPiece = 24000;
constexpr size_t MergesPerPiece = 40000;
constexpr size_t StringsPerPiece = 24000;

// A header part without picture codes ("&G", "&[Picture]"); "&&" and every other code stay.
std::string WithoutPictures(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == 'G') {
            ++i;
        } else if (text.compare(i + 1, 9, "[Picture]") == 0) {
            i += 9;
        } else {
            out += text[i];
            out += text[++i];
        }
    }
    return out;
}

// Leading or trailing white space is kept only when the element says so.
bool NeedsPreserve(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return !s.empty() && (space(s.front()) || space(s.back()));
}

void Inches(XmlOut& x, const char* name, double points) {
    x.Char(' ');
    x.Raw(name);
    x.Raw("=\"");
    x.Number(points / 72.0);
    x.Char('"');
}

}  // namespace

std::string XlsxSheetPlan::HeaderFooterText(const std::string& l, const std::string& c, const std::string& r) {
    std::string s;
    if (!l.empty()) s += "&L" + WithoutPictures(l);
    if (!c.empty()) s += "&C" + WithoutPictures(c);
    if (!r.empty()) s += "&R" + WithoutPictures(r);
    return s;
}

XlsxSheetPlan::XlsxSheetPlan(const WorkbookModel& model)
    : model_(model), formatOfStyle_(model.styles.size(), 0) {
    CheckPageTexts();
    PlanSheets();
    NumberCells();
    AddMergeCorners();
}

// ---- the plan ----

namespace {

// "$A$1:$D$16" of a range.
std::string AbsoluteRef(int r1, int c1, int r2, int c2) {
    XmlOut x;
    x.Char('$');
    x.Column(c1);
    x.Char('$');
    x.Int(r1 + 1);
    x.Raw(":$");
    x.Column(c2);
    x.Char('$');
    x.Int(r2 + 1);
    return x.Take();
}

std::string CheckedHeaderFooter(const std::string& l, const std::string& c, const std::string& r) {
    std::string s = XlsxSheetPlan::HeaderFooterText(l, c, r);
    if (utf8::CharacterCount(s) > static_cast<size_t>(codes::MaxHeaderFooterLength))
        throw Failure(StringId::SaveError);  // a read file may carry one
    return s;
}

}  // namespace

void XlsxSheetPlan::CheckPageTexts() {
    const auto& hf = model_.page.headerFooter;
    Sheet whole;
    whole.endRow = static_cast<int>(std::max(model_.rows.size(), model_.rowHeights.size()));
    whole.header = CheckedHeaderFooter(hf[0], hf[1], hf[2]);
    whole.footer = CheckedHeaderFooter(hf[3], hf[4], hf[5]);
    whole.breaks = model_.page.rowBreaks;
    const std::string& area = model_.page.printArea;
    if (!area.empty()) {
        const auto colon = area.find(':');
        int r1, c1, r2, c2;
        if (colon == std::string::npos || !ParseA1(area.substr(0, colon), r1, c1) ||
            !ParseA1(area.substr(colon + 1), r2, c2))
            throw InternalFault("invalid print area " + area);
        whole.printArea = AbsoluteRef(r1, c1, r2, c2);
    }
    sheets_.push_back(std::move(whole));
}

// Each section a sheet of its own, its print area the columns of the whole one's over its rows.
void XlsxSheetPlan::PlanSheets() {
    if (model_.sections.empty()) return;
    const Sheet whole = std::move(sheets_.front());
    sheets_.clear();
    int c1 = 0, c2 = 0;
    const std::string& area = model_.page.printArea;
    if (!area.empty()) {
        int r;
        ParseA1(area.substr(0, area.find(':')), r, c1);
        ParseA1(area.substr(area.find(':') + 1), r, c2);
    }
    // The breaks and the merges by their first row, so that each section takes its own from a
    // search instead of a pass over all of them: a list of 500 groups has 500 sections.
    std::vector<int> breaks = whole.breaks;
    std::sort(breaks.begin(), breaks.end());
    std::vector<size_t> mergesByRow(model_.merges.size());
    std::iota(mergesByRow.begin(), mergesByRow.end(), size_t{0});
    std::stable_sort(mergesByRow.begin(), mergesByRow.end(),
                     [this](size_t a, size_t b) { return model_.merges[a].firstRow < model_.merges[b].firstRow; });
    for (const SheetSection& section : model_.sections) {
        if (section.firstRow < 0 || section.endRow <= section.firstRow)
            throw InternalFault("empty sheet section " + section.name);
        Sheet s;
        s.firstRow = section.firstRow;
        s.endRow = std::min(section.endRow, whole.endRow);
        const auto& hf = section.headerFooter;
        s.header = CheckedHeaderFooter(hf[0], hf[1], hf[2]);
        s.footer = CheckedHeaderFooter(hf[3], hf[4], hf[5]);
        if (!area.empty()) s.printArea = AbsoluteRef(0, c1, section.endRow - section.firstRow - 1, c2);
        for (auto b = std::lower_bound(breaks.begin(), breaks.end(), section.firstRow);
             b != breaks.end() && *b < section.endRow - 1; ++b)
            s.breaks.push_back(*b - section.firstRow);
        s.allMerges = false;
        auto m = std::lower_bound(mergesByRow.begin(), mergesByRow.end(), section.firstRow,
                                  [this](size_t i, int row) { return model_.merges[i].firstRow < row; });
        for (; m != mergesByRow.end() && model_.merges[*m].firstRow < section.endRow; ++m)
            if (model_.merges[*m].lastRow < section.endRow) s.merges.push_back(*m);
        std::sort(s.merges.begin(), s.merges.end());  // in the model's order, as a single sheet writes them
        sheets_.push_back(std::move(s));
    }
}

uint32_t XlsxSheetPlan::FormatOfStyle(uint32_t style) {
    if (style >= formatOfStyle_.size()) style = 0;
    uint32_t& f = formatOfStyle_[style];
    if (f == 0) {
        formats_.push_back(model_.styles[style]);
        f = static_cast<uint32_t>(formats_.size());  // format 0 is the file's default
    }
    return f;
}

uint32_t XlsxSheetPlan::StyleAt(int row, int column) const {
    if (static_cast<size_t>(row) >= model_.rows.size() || static_cast<size_t>(column) >= model_.rows[row].size())
        return 0;
    const uint32_t s = model_.rows[row][column].style;
    return s < model_.styles.size() ? s : 0;
}

// Every cell gets its format and text numbers; a cell with neither text nor a format of its
// own is not written.
void XlsxSheetPlan::NumberCells() {
    const auto& rows = model_.rows;
    rowStart_.resize(rows.size() + 1);
    size_t total = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        rowStart_[r] = total;
        total += rows[r].size();
    }
    rowStart_[rows.size()] = total;
    cellFormat_.assign(total, NotWritten);
    cellText_.assign(total, NoText);
    size_t i = 0;
    for (const auto& cells : rows) {
        for (size_t c = 0; c < cells.size(); ++c, ++i) {
            const SheetCell& cell = cells[c];
            if (!cell.text.empty()) cellText_[i] = strings_.Add(cell.text);
            if (cell.text.empty() && cell.style == 0) continue;
            cellFormat_[i] = FormatOfStyle(cell.style);
            firstColumn_ = firstColumn_ < 0 ? static_cast<int>(c) : std::min(firstColumn_, static_cast<int>(c));
            lastColumn_ = std::max(lastColumn_, static_cast<int>(c));
        }
    }
}

// Some readers draw a merged area with the borders of its top-left cell alone; that cell also
// gets the right line of the area's right column and the bottom line of its last row, which the
// spreadsheet itself shows from those cells anyway.
void XlsxSheetPlan::AddMergeCorners() {
    std::map<std::array<uint32_t, 3>, uint32_t> derived;  // (top-left, right, bottom) -> format
    for (const CellRange& a : model_.merges) {
        if (static_cast<size_t>(a.firstRow) >= model_.rows.size() ||
            static_cast<size_t>(a.firstColumn) >= model_.rows[a.firstRow].size())
            continue;  // no top-left cell to carry the lines
        const uint32_t tl = StyleAt(a.firstRow, a.firstColumn);
        const uint32_t right = StyleAt(a.firstRow, a.lastColumn), bottom = StyleAt(a.lastRow, a.firstColumn);
        const CellStyle& base = model_.styles[tl];
        const BorderLine& rightLine = model_.styles[right].borders[1];
        const BorderLine& bottomLine = model_.styles[bottom].borders[3];
        if (base.borders[1] == rightLine && base.borders[3] == bottomLine) continue;
        auto [it, added] = derived.try_emplace({tl, right, bottom}, 0);
        if (added) {
            CellStyle s = base;
            s.borders[1] = rightLine;
            s.borders[3] = bottomLine;
            formats_.push_back(std::move(s));
            it->second = static_cast<uint32_t>(formats_.size());
        }
        cellFormat_[CellIndex(a.firstRow, a.firstColumn)] = it->second;
        firstColumn_ = firstColumn_ < 0 ? a.firstColumn : std::min(firstColumn_, a.firstColumn);
        lastColumn_ = std::max(lastColumn_, a.firstColumn);
    }
}

// ---- the sheet, piece by piece ----

std::vector<PiecePrinter> XlsxSheetPlan::SheetPieces(size_t sheet) const {
    const Sheet& s = sheets_.at(sheet);
    std::vector<PiecePrinter> pieces;
    pieces.emplace_back([this, &s, sheet](XmlOut& x) {
        PrintHead(x, s, sheet == 0);
        PrintColumns(x);
        x.Raw("<sheetData>");
    });
    size_t first = static_cast<size_t>(s.firstRow), cells = 0;
    const size_t rowCount = static_cast<size_t>(s.endRow);
    for (size_t r = first; r < rowCount; ++r) {
        cells += 1 + (r < model_.rows.size() ? model_.rows[r].size() : 0);
        if (cells >= CellsPerPiece || r + 1 == rowCount) {
            pieces.emplace_back([this, &s, first, r](XmlOut& x) { PrintRows(x, s, static_cast<int>(first), static_cast<int>(r + 1)); });
            first = r + 1;
            cells = 0;
        }
    }
    const size_t merges = s.MergeCount(model_);
    pieces.emplace_back([merges](XmlOut& x) {
        x.Raw("</sheetData>");
        if (merges == 0) return;
        x.Raw("<mergeCells count=\"");
        x.Int(static_cast<long long>(merges));
        x.Raw("\">");
    });
    for (size_t m = 0; m < merges; m += MergesPerPiece)
        pieces.emplace_back([this, &s, m, merges](XmlOut& x) { PrintMerges(x, s, m, std::min(merges, m + MergesPerPiece)); });
    pieces.emplace_back([this, &s, merges](XmlOut& x) {
        if (merges != 0) x.Raw("</mergeCells>");
        PrintPageSetup(x);
        PrintHeaderFooter(x, s);
        PrintRowBreaks(x, s);
        x.Raw("</worksheet>");
    });
    return pieces;
}

double XlsxSheetPlan::RowHeight(size_t r) const {
    const WorkbookModel& m = model_;
    double height = r < m.rowHeights.size() ? m.rowHeights[r] : NAN;
    // The file's default row is its standard font's; rows of the model's own default height
    // are written out when that differs.
    if (std::isnan(height) && r < m.rows.size() && !m.rows[r].empty() && m.defaultRowHeight > 0 &&
        m.defaultRowHeight != xlsxstyles::FileRowHeight)
        height = m.defaultRowHeight;
    return height;
}

void XlsxSheetPlan::PrintHead(XmlOut& x, const Sheet& sheet, bool selected) const {
    x.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">");
    if (model_.page.zoom == 0) x.Raw("<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>");
    // The extent of what is written: rows with a height or a cell, columns with a cell.
    int firstRow = -1, lastRow = -1;
    for (size_t r = static_cast<size_t>(sheet.firstRow); r < static_cast<size_t>(sheet.endRow); ++r) {
        bool written = !std::isnan(RowHeight(r));
        for (size_t i = r < model_.rows.size() ? rowStart_[r] : 0, e = r < model_.rows.size() ? rowStart_[r + 1] : 0;
             !written && i < e; ++i)
            written = cellFormat_[i] != NotWritten;
        if (!written) continue;
        if (firstRow < 0) firstRow = static_cast<int>(r) - sheet.firstRow;
        lastRow = static_cast<int>(r) - sheet.firstRow;
    }
    x.Raw("<dimension ref=\"");
    if (firstRow < 0) {
        x.Raw("A1");
    } else {
        x.Cell(firstRow, std::max(firstColumn_, 0));
        if (lastRow != firstRow || lastColumn_ > std::max(firstColumn_, 0)) {
            x.Char(':');
            x.Cell(lastRow, std::max(lastColumn_, 0));
        }
    }
    x.Raw(selected ? "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
                   : "\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>");
    x.Raw("<sheetFormatPr defaultRowHeight=\"");
    x.Number(xlsxstyles::FileRowHeight);
    x.Raw("\"/>");
}

// Column widths go in pixels: the file's standard font is not the model's, and pixels are what
// the printed page shows.
void XlsxSheetPlan::PrintColumns(XmlOut& x) const {
    const int mdw = columnunits::MaxDigitWidth(model_.standardFontName, model_.standardFontSize);
    bool any = false;
    for (size_t c = 0; c < model_.columnWidths.size(); ++c) {
        const double width = model_.columnWidths[c];
        if (std::isnan(width)) continue;
        if (!any) x.Raw("<cols>");
        any = true;
        const int px = columnunits::PixelsFromChars(width, mdw);
        x.Raw("<col min=\"");
        x.Int(static_cast<long long>(c) + 1);
        x.Raw("\" max=\"");
        x.Int(static_cast<long long>(c) + 1);
        x.Raw("\" width=\"");
        x.Number(columnunits::FileWidthFromPixels(px, xlsxstyles::FileDigitWidth));
        x.Raw(px == 0 ? "\" hidden=\"1\" customWidth=\"1\"/>" : "\" customWidth=\"1\"/>");
    }
    if (any) x.Raw("</cols>");
}

// Every value is written as text, exactly as it stands: never a number, date or formula.
void XlsxSheetPlan::PrintRows(XmlOut& x, const Sheet& sheet, int firstRow, int endRow) const {
    for (int r = firstRow; r < endRow; ++r) {
        const double height = RowHeight(static_cast<size_t>(r));
        const bool held = static_cast<size_t>(r) < model_.rows.size();
        const size_t begin = held ? rowStart_[r] : 0, end = held ? rowStart_[r + 1] : 0;
        bool anyCell = false;
        for (size_t i = begin; i < end && !anyCell; ++i) anyCell = cellFormat_[i] != NotWritten;
        if (std::isnan(height) && !anyCell) continue;
        x.Raw("<row r=\"");
        x.Int(r - sheet.firstRow + 1);
        x.Char('"');
        if (height == 0) {
            x.Raw(" hidden=\"1\"");
        } else if (!std::isnan(height) && height != xlsxstyles::FileRowHeight) {
            x.Raw(" ht=\"");
            x.Number(height);
            x.Raw("\" customHeight=\"1\"");
        }
        if (!anyCell) {
            x.Raw("/>");
            continue;
        }
        x.Char('>');
        for (size_t i = begin; i < end; ++i) {
            const uint32_t format = cellFormat_[i];
            if (format == NotWritten) continue;
            x.Raw("<c r=\"");
            x.Cell(r - sheet.firstRow, static_cast<int>(i - begin));
            x.Raw("\" s=\"");
            x.Int(format);
            if (cellText_[i] == NoText) {
                x.Raw("\"/>");
                continue;
            }
            x.Raw("\" t=\"s\"><v>");
            x.Int(cellText_[i]);
            x.Raw("</v></c>");
        }
        x.Raw("</row>");
    }
}

// Every merged area the model holds; the count before them says as many.
void XlsxSheetPlan::PrintMerges(XmlOut& x, const Sheet& sheet, size_t first, size_t end) const {
    for (size_t i = first; i < end; ++i) {
        const CellRange& a = model_.merges[sheet.allMerges ? i : sheet.merges[i]];
        x.Raw("<mergeCell ref=\"");
        x.Cell(a.firstRow - sheet.firstRow, a.firstColumn);
        x.Char(':');
        x.Cell(a.lastRow - sheet.firstRow, a.lastColumn);
        x.Raw("\"/>");
    }
}

void XlsxSheetPlan::PrintPageSetup(XmlOut& x) const {
    const PageSetupModel& p = model_.page;
    if (p.centerHorizontally || p.centerVertically) {
        x.Raw("<printOptions");
        if (p.centerHorizontally) x.Raw(" horizontalCentered=\"1\"");
        if (p.centerVertically) x.Raw(" verticalCentered=\"1\"");
        x.Raw("/>");
    }
    x.Raw("<pageMargins");
    Inches(x, "left", p.leftMargin);
    Inches(x, "right", p.rightMargin);
    Inches(x, "top", p.topMargin);
    Inches(x, "bottom", p.bottomMargin);
    Inches(x, "header", p.headerMargin);
    Inches(x, "footer", p.footerMargin);
    x.Raw("/><pageSetup");
    if (p.paperSize >= codes::MinPaperSize && p.paperSize <= codes::MaxPaperSize) {
        x.Raw(" paperSize=\"");
        x.Int(p.paperSize);
        x.Char('"');
    }
    if (p.zoom == 0) {
        x.Raw(" fitToWidth=\"");
        x.Int(p.fitToWidth);
        x.Raw("\" fitToHeight=\"");
        x.Int(p.fitToHeight);
        x.Char('"');
    } else {
        x.Raw(" scale=\"");
        x.Int(p.zoom);
        x.Char('"');
    }
    x.Raw(p.orientation == codes::OrientationLandscape ? " orientation=\"landscape\"/>" : " orientation=\"portrait\"/>");
}

void XlsxSheetPlan::PrintHeaderFooter(XmlOut& x, const Sheet& sheet) const {
    const std::string &header = sheet.header, &footer = sheet.footer;
    if (header.empty() && footer.empty()) return;
    x.Raw("<headerFooter>");
    if (!header.empty()) {
        x.Raw("<oddHeader>");
        x.Text(header);
        x.Raw("</oddHeader>");
    }
    if (!footer.empty()) {
        x.Raw("<oddFooter>");
        x.Text(footer);
        x.Raw("</oddFooter>");
    }
    x.Raw("</headerFooter>");
}

// A break after row `after` is stated by the row the new page starts with (1-based: after + 1).
// Every break is written: the office suite keeps them all, and a list of more pages than the
// 1,023 breaks a smaller writer allows would otherwise run its last pages together.
void XlsxSheetPlan::PrintRowBreaks(XmlOut& x, const Sheet& sheet) const {
    const auto& breaks = sheet.breaks;
    if (breaks.empty()) return;
    const size_t n = breaks.size();
    x.Raw("<rowBreaks count=\"");
    x.Int(static_cast<long long>(n));
    x.Raw("\" manualBreakCount=\"");
    x.Int(static_cast<long long>(n));
    x.Raw("\">");
    for (size_t i = 0; i < n; ++i) {
        x.Raw("<brk id=\"");
        x.Int(static_cast<long long>(breaks[i]) + 1);
        x.Raw("\" max=\"16383\" man=\"1\"/>");
    }
    x.Raw("</rowBreaks>");
}

// ---- the shared strings ----

std::vector<PiecePrinter> XlsxSheetPlan::StringPieces() const {
    std::vector<PiecePrinter> pieces;
    const size_t unique = strings_.Unique();
    pieces.emplace_back([this, unique](XmlOut& x) {
        x.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"");
        x.Int(static_cast<long long>(strings_.Uses()));
        x.Raw("\" uniqueCount=\"");
        x.Int(static_cast<long long>(unique));
        x.Raw("\">");
    });
    for (size_t first = 0; first < unique; first += StringsPerPiece) {
        pieces.emplace_back([this, first, unique](XmlOut& x) {
            for (size_t i = first, end = std::min(unique, first + StringsPerPiece); i < end; ++i) {
                const std::string_view t = strings_.Text(static_cast<uint32_t>(i));
                x.Raw(NeedsPreserve(t) ? "<si><t xml:space=\"preserve\">" : "<si><t>");
                x.Text(t);
                x.Raw("</t></si>");
            }
        });
    }
    pieces.emplace_back([](XmlOut& x) { x.Raw("</sst>"); });
    return pieces;
}

}  // namespace quillo
