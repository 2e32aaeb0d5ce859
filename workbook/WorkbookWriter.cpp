// Saving a WorkbookModel as .xlsx with libxlsxwriter.
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "workbook/ColumnUnits.h"
#include "workbook/Palette.h"
#include "base/FileReplacement.h"
#include "excel/ColumnName.h"
#include "workbook/WorkbookWriter.h"

namespace quillo {

namespace {

uint8_t LxwBorder(const BorderLine& b) {
    if (b.lineStyle == xl::None) return LXW_BORDER_NONE;
    const bool medium = b.weight == xl::WeightMedium || b.weight == xl::WeightThick;
    switch (b.lineStyle) {
    case xl::LineDash:
        return medium ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case xl::LineDot:
        return LXW_BORDER_DOTTED;
    case xl::LineDouble:
        return LXW_BORDER_DOUBLE;
    case xl::LineDashDot:
        return medium ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case xl::LineDashDotDot:
        return medium ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case xl::LineSlantDashDot:
        return LXW_BORDER_SLANT_DASH_DOT;
    default:
        break;
    }
    switch (b.weight) {
    case xl::WeightHairline: return LXW_BORDER_HAIR;
    case xl::WeightMedium: return LXW_BORDER_MEDIUM;
    case xl::WeightThick: return LXW_BORDER_THICK;
    default: return LXW_BORDER_THIN;
    }
}

// A heavier line wins where the file keeps one style for both diagonals.
int BorderRank(uint8_t lxw) {
    switch (lxw) {
    case LXW_BORDER_NONE: return 0;
    case LXW_BORDER_HAIR: return 1;
    case LXW_BORDER_THICK: return 4;
    case LXW_BORDER_MEDIUM: case LXW_BORDER_MEDIUM_DASHED: case LXW_BORDER_MEDIUM_DASH_DOT:
    case LXW_BORDER_MEDIUM_DASH_DOT_DOT: case LXW_BORDER_SLANT_DASH_DOT: case LXW_BORDER_DOUBLE:
        return 3;
    default: return 2;
    }
}

lxw_format* MakeFormat(lxw_workbook* wb, const CellStyle& s) {
    lxw_format* f = workbook_add_format(wb);
    format_set_font_name(f, s.fontName.c_str());
    format_set_font_size(f, s.fontSize);
    if (s.bold) format_set_bold(f);
    const int32_t fontRgb = palette::Rgb(s.fontColorIndex);
    if (fontRgb >= 0) format_set_font_color(f, static_cast<lxw_color_t>(fontRgb));
    switch (s.horizontalAlignment) {
    case xl::HAlignLeft: format_set_align(f, LXW_ALIGN_LEFT); break;
    case xl::HAlignCenter: format_set_align(f, LXW_ALIGN_CENTER); break;
    case xl::HAlignRight: format_set_align(f, LXW_ALIGN_RIGHT); break;
    case xl::HAlignFill: format_set_align(f, LXW_ALIGN_FILL); break;
    case xl::HAlignJustify: format_set_align(f, LXW_ALIGN_JUSTIFY); break;
    case xl::HAlignCenterAcrossSelection: format_set_align(f, LXW_ALIGN_CENTER_ACROSS); break;
    case xl::HAlignDistributed: format_set_align(f, LXW_ALIGN_DISTRIBUTED); break;
    default: break;
    }
    switch (s.verticalAlignment) {
    case xl::VAlignTop: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
    case xl::VAlignCenter: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
    case xl::VAlignBottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
    case xl::VAlignJustify: format_set_align(f, LXW_ALIGN_VERTICAL_JUSTIFY); break;
    case xl::VAlignDistributed: format_set_align(f, LXW_ALIGN_VERTICAL_DISTRIBUTED); break;
    default: break;
    }
    if (s.wrapText) format_set_text_wrap(f);
    if (s.shrinkToFit) format_set_shrink(f);
    const int32_t fillRgb = palette::Rgb(s.interiorColorIndex);
    if (fillRgb >= 0) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, static_cast<lxw_color_t>(fillRgb));
    }
    const auto& b = s.borders;
    if (uint8_t v = LxwBorder(b[0])) format_set_left(f, v);
    if (uint8_t v = LxwBorder(b[1])) format_set_right(f, v);
    if (uint8_t v = LxwBorder(b[2])) format_set_top(f, v);
    if (uint8_t v = LxwBorder(b[3])) format_set_bottom(f, v);
    const uint8_t down = LxwBorder(b[4]), up = LxwBorder(b[5]);
    if (down || up) {
        format_set_diag_type(f, down && up ? LXW_DIAGONAL_BORDER_UP_DOWN
                                : down     ? LXW_DIAGONAL_BORDER_DOWN
                                           : LXW_DIAGONAL_BORDER_UP);
        format_set_diag_border(f, BorderRank(down) >= BorderRank(up) ? down : up);
    }
    return f;
}

// A header part without picture codes: the list has no pictures to put there, and the writer
// refuses a picture code without its picture.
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
            out += text[++i];  // "&&" and every other code stay as they are
        }
    }
    return out;
}

size_t CharacterCount(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// "&Lleft&Ccentre&Rright", leaving out empty parts.
std::string HeaderString(const std::string& l, const std::string& c, const std::string& r) {
    std::string s;
    if (!l.empty()) s += "&L" + WithoutPictures(l);
    if (!c.empty()) s += "&C" + WithoutPictures(c);
    if (!r.empty()) s += "&R" + WithoutPictures(r);
    return s;
}

[[noreturn]] void Refused(const std::string& what, int err) {
    throw ExcelCallRejected(what + ": " + std::strerror(err));
}

void Check(lxw_error e, const char* what) {
    if (e == LXW_NO_ERROR) return;
    throw ExcelCallFailed(std::string(what) + ": " + lxw_strerror(e));
}

// Fills the libxlsxwriter workbook from the model.
void Fill(lxw_workbook* wb, const WorkbookModel& m) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    if (!ws) throw ExcelCallFailed("cannot add a worksheet");

    // Column widths go in pixels: the file's standard font is not the model's, and pixels are
    // what the printed page shows.
    const int mdw = columnunits::MaxDigitWidth(m.standardFontName, m.standardFontSize);
    for (size_t c = 0; c < m.columnWidths.size(); ++c) {
        if (std::isnan(m.columnWidths[c])) continue;
        const int px = columnunits::PixelsFromChars(m.columnWidths[c], mdw);
        if (px == 0) {
            lxw_row_col_options hidden{};
            hidden.hidden = 1;
            Check(worksheet_set_column_pixels_opt(ws, c, c, 0, nullptr, &hidden), "column width");
        } else {
            Check(worksheet_set_column_pixels(ws, c, c, px, nullptr), "column width");
        }
    }
    // Styles of the model, plus those made below for the corners of merged areas.
    std::vector<CellStyle> styles = m.styles;
    std::vector<lxw_format*> formats(styles.size(), nullptr);
    auto format = [&](uint32_t style) {
        if (style >= formats.size()) style = 0;
        if (!formats[style]) formats[style] = MakeFormat(wb, styles[style]);
        return formats[style];
    };
    auto styleAt = [&](int row, int column) -> uint32_t {
        if (static_cast<size_t>(row) >= m.rows.size() || static_cast<size_t>(column) >= m.rows[row].size()) return 0;
        const uint32_t s = m.rows[row][column].style;
        return s < m.styles.size() ? s : 0;
    };

    // Some readers draw a merged area with the borders of its top-left cell alone; that cell
    // also gets the right line of the area's right column and the bottom line of its last row,
    // which the spreadsheet itself shows from those cells anyway.
    std::unordered_map<uint64_t, uint32_t> cornerStyle;   // (row << 16 | column) -> style
    std::map<std::array<uint32_t, 3>, uint32_t> derived;  // (top-left, right, bottom) -> style
    for (const auto& a : m.merges) {
        const uint32_t tl = styleAt(a.firstRow, a.firstColumn);
        const uint32_t right = styleAt(a.firstRow, a.lastColumn), bottom = styleAt(a.lastRow, a.firstColumn);
        const CellStyle& base = styles[tl];
        if (base.borders[1] == m.styles[right].borders[1] && base.borders[3] == m.styles[bottom].borders[3]) continue;
        auto [it, added] = derived.try_emplace({tl, right, bottom}, 0);
        if (added) {
            CellStyle s = base;
            s.borders[1] = m.styles[right].borders[1];
            s.borders[3] = m.styles[bottom].borders[3];
            styles.push_back(s);
            formats.push_back(nullptr);
            it->second = static_cast<uint32_t>(styles.size() - 1);
        }
        cornerStyle[(static_cast<uint64_t>(a.firstRow) << 16) | static_cast<uint64_t>(a.firstColumn)] = it->second;
    }

    // Merged areas go straight into the sheet's list: the library's own call would also write
    // blank cells over every area, which the cells below write anyway. Its counter is 16 bits
    // wide and only tells whether there are any.
    for (const auto& a : m.merges) {
        auto* mr = static_cast<lxw_merged_range*>(calloc(1, sizeof(lxw_merged_range)));
        if (!mr) throw ExcelCallFailed("out of memory");
        mr->first_row = a.firstRow;
        mr->last_row = a.lastRow;
        mr->first_col = static_cast<lxw_col_t>(a.firstColumn);
        mr->last_col = static_cast<lxw_col_t>(a.lastColumn);
        STAILQ_INSERT_TAIL(ws->merged_ranges, mr, list_pointers);
        if (ws->merged_range_count < UINT16_MAX) ++ws->merged_range_count;
    }

    // Rows in order, each with its height first (the writer streams rows to disk as it goes).
    // The file's default row is 15 points and the writer leaves out heights of exactly 15, so
    // rows of the model's own default height are written out when that differs.
    // Every value is written as text, exactly as it stands: never a number, date or formula.
    const size_t rowCount = std::max(m.rows.size(), m.rowHeights.size());
    for (size_t r = 0; r < rowCount; ++r) {
        double height = r < m.rowHeights.size() ? m.rowHeights[r] : NAN;
        if (std::isnan(height) && r < m.rows.size() && !m.rows[r].empty() && m.defaultRowHeight > 0 &&
            m.defaultRowHeight != LXW_DEF_ROW_HEIGHT)
            height = m.defaultRowHeight;
        if (!std::isnan(height)) {
            if (height == 0) {
                lxw_row_col_options hidden{};
                hidden.hidden = 1;
                Check(worksheet_set_row_opt(ws, r, LXW_DEF_ROW_HEIGHT, nullptr, &hidden), "row height");
            } else {
                Check(worksheet_set_row(ws, r, height, nullptr), "row height");
            }
        }
        if (r >= m.rows.size()) continue;
        const auto& cells = m.rows[r];
        for (size_t c = 0; c < cells.size(); ++c) {
            const SheetCell& cell = cells[c];
            uint32_t style = cell.style < m.styles.size() ? cell.style : 0;
            if (!cornerStyle.empty()) {
                auto it = cornerStyle.find((static_cast<uint64_t>(r) << 16) | c);
                if (it != cornerStyle.end()) style = it->second;
            }
            if (cell.text.empty()) {
                if (style != 0) Check(worksheet_write_blank(ws, r, c, format(style)), "cell");
                continue;
            }
            Check(worksheet_write_string(ws, r, c, cell.text.c_str(), format(style)), "cell");
        }
    }

    const auto& p = m.page;
    if (p.paperSize >= xl::MinPaperSize && p.paperSize <= xl::MaxPaperSize) worksheet_set_paper(ws, static_cast<uint8_t>(p.paperSize));
    if (p.orientation == xl::OrientationLandscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    worksheet_set_margins(ws, p.leftMargin / 72.0, p.rightMargin / 72.0, p.topMargin / 72.0, p.bottomMargin / 72.0);
    if (p.zoom == 0)
        worksheet_fit_to_pages(ws, static_cast<uint16_t>(p.fitToWidth), static_cast<uint16_t>(p.fitToHeight));
    else
        worksheet_set_print_scale(ws, static_cast<uint16_t>(p.zoom));
    if (p.centerHorizontally) worksheet_center_horizontally(ws);
    if (p.centerVertically) worksheet_center_vertically(ws);
    if (!p.printArea.empty()) {
        const auto colon = p.printArea.find(':');
        int r1, c1, r2, c2;
        if (colon == std::string::npos || !ParseA1(p.printArea.substr(0, colon), r1, c1) ||
            !ParseA1(p.printArea.substr(colon + 1), r2, c2))
            throw ExcelCallFailed("invalid print area " + p.printArea);
        Check(worksheet_print_area(ws, r1, c1, r2, c2), "print area");
    }
    lxw_header_footer_options hopt{};
    hopt.margin = p.headerMargin / 72.0;
    lxw_header_footer_options fopt{};
    fopt.margin = p.footerMargin / 72.0;
    const auto& hf = p.headerFooter;
    const std::string header = HeaderString(hf[0], hf[1], hf[2]), footer = HeaderString(hf[3], hf[4], hf[5]);
    if (!header.empty()) Check(worksheet_set_header_opt(ws, header.c_str(), &hopt), "header");
    if (!footer.empty()) Check(worksheet_set_footer_opt(ws, footer.c_str(), &fopt), "footer");
    // The header/footer margins are kept even when no text is set.
    ws->margin_header = p.headerMargin / 72.0;
    ws->margin_footer = p.footerMargin / 72.0;
    if (!p.rowBreaks.empty()) {
        std::vector<lxw_row_t> breaks;
        for (int after : p.rowBreaks) {
            if (breaks.size() == LXW_BREAKS_MAX) break;
            breaks.push_back(static_cast<lxw_row_t>(after + 1));  // the row a new page starts with
        }
        breaks.push_back(0);
        Check(worksheet_set_h_pagebreaks(ws, breaks.data()), "page breaks");
    }
}

}  // namespace

void WriteWorkbookFile(const WorkbookModel& model, const std::string& path) {
    if (path.empty() || path.back() == '/') throw ExcelCallRejected("no file name");
    // Texts the writer would refuse are refused before it starts.
    const auto& hf = model.page.headerFooter;
    for (const std::string& s : {HeaderString(hf[0], hf[1], hf[2]), HeaderString(hf[3], hf[4], hf[5])})
        if (CharacterCount(s) > static_cast<size_t>(xl::MaxHeaderFooterLength))
            throw ExcelCallFailed("header or footer longer than a sheet can hold");

    // The new file takes shape under a temporary name beside the target; the target is
    // replaced only by a complete file.
    FileReplacement file(path);
    if (!file.Created()) Refused("cannot create " + path, file.Error());

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(file.TemporaryPath().c_str(), &options);
    if (!wb) throw ExcelCallFailed("cannot start the workbook writer");
    // After a refused call the library cannot be relied on to close the workbook cleanly; such
    // a workbook is abandoned (its memory is lost) rather than closed.
    Fill(wb, model);
    errno = 0;
    const lxw_error e = workbook_close(wb);
    const int closeErrno = errno;
    switch (e) {
    case LXW_NO_ERROR: break;
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        throw ExcelCallRejected("cannot write " + path + ": " + lxw_strerror(e) +
                                (closeErrno ? std::string(" (") + std::strerror(closeErrno) + ")" : ""));
    default:
        throw ExcelCallFailed("cannot produce " + path + ": " + lxw_strerror(e));
    }
    if (!file.Commit()) Refused("cannot write " + path, file.Error());
}

}  // namespace quillo
