#include "capture/CaptureSample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "base/Cp932.h"
#include "base/Failure.h"
#include "base/FileNames.h"
#include "base/Messenger.h"
#include "base/WaitCursor.h"
#include "office/SampleConversion.h"
#include "template/TemplateModel.h"
#include "workbook/SheetQuery.h"
#include "workbook/XlsxReader.h"

namespace quillo {

namespace {

// Canvas pixels per point (96 dpi, with the four-digit factor the templates were always drawn with).
constexpr double kPixelsPerPoint = 1.3333;

struct Rect {
    int left, top, right, bottom;
};

bool Intersects(const Rect& a, const Rect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The last row of a print area such as "$A$1:$K$40" or "A1:K40" (some writers store it without
// '$'): the row number that ends it; 0 when there is none (no print area, or whole columns).
long PrintAreaLastRow(const std::string& area) {
    size_t digits = area.size();
    while (digits > 0 && area[digits - 1] >= '0' && area[digits - 1] <= '9') --digits;
    if (digits == area.size() || area.size() - digits > 7) return 0;
    return std::stol(area.substr(digits));
}

// One capture of the first sheet of a read sample into the template model.
class Capture {
public:
    Capture(const WorkbookModel& workbook, const std::string& samplePath, TemplateModel& model)
        : workbook_(workbook), sheet_(workbook), samplePath_(samplePath), model_(model), layout_(model.layout) {}

    // Throws a Failure for a sample that does not fit (a limit, a layout: no detail) and for a
    // text the template cannot hold.
    void Run() {
        ReadPageSetup();
        ReadSize();
        Walk();
        SetTier();
        ReadColumnWidths();
        ReadRowHeights();
    }

private:
    // What the walk over the rows found.
    struct WalkResult {
        int records = 0;
        int redCount = 0;
        std::optional<int> firstRed, lastRed;
        std::optional<int> tierEndedAt;  // the row without text that ended the walk
    };

    // A sheet text as the template holds it. A character without a CP932 form stops the capture
    // rather than vanish from the template.
    std::string Cp932(const std::string& utf8) const {
        if (auto s = cp932::FromUtf8(utf8)) return *s;
        throw Failure(StringId::SampleTextNotCp932, DisplayName(samplePath_));
    }

    int BorderValue(int row, int column, int index) const {
        const BorderLine line = sheet_.ShownBorder(row, column, index);
        return line.lineStyle == codes::None ? 0 : line.weight;
    }

    // Paper, margins, zoom, centring, the print area's last row and the six header and footer
    // texts.
    void ReadPageSetup() {
        const PageSetupModel& page = workbook_.page;
        layout_.paperSize = static_cast<int32_t>(page.paperSize);
        layout_.orientation = static_cast<int32_t>(page.orientation);
        layout_.leftMargin = page.leftMargin;
        layout_.rightMargin = page.rightMargin;
        layout_.topMargin = page.topMargin;
        layout_.bottomMargin = page.bottomMargin;
        layout_.zoom = static_cast<int16_t>(page.zoom);
        layout_.headerMargin = page.headerMargin;
        layout_.footerMargin = page.footerMargin;
        layout_.centerHorizontally = page.centerHorizontally ? 1 : 0;
        layout_.centerVertically = page.centerVertically ? 1 : 0;

        printLastRow_ = PrintAreaLastRow(page.printArea);

        // Left, centre and right header, then the footer's three.
        std::array<std::array<char, TemplateTextSize>*, 6> parts{&layout_.leftHeader, &layout_.centerHeader, &layout_.rightHeader,
                                        &layout_.leftFooter, &layout_.centerFooter, &layout_.rightFooter};
        for (size_t i = 0; i < parts.size(); ++i) SetFixedString(*parts[i], Cp932(page.headerFooter[i]));
    }

    // The walk starts at A1, so the rows and columns it has to take run from the first row and
    // column to the used range's last ones, even when the used range starts further in.
    void ReadSize() {
        const CellRange used = sheet_.UsedRange();
        rowCount_ = used.lastRow + 1;
        if (rowCount_ > MaxGridSize) throw Failure(StringId::TooManyRows);
        columnCount_ = used.lastColumn + 1;
        if (columnCount_ > MaxGridSize) throw Failure(StringId::TooManyColumns);
        layout_.rowCount = static_cast<uint16_t>(rowCount_);
        layout_.columnCount = static_cast<uint16_t>(columnCount_);
    }

    // Row by row, left to right: one record per cell or merged area, until the first row without
    // text after the first red cell, or until the table is full.
    void Walk() {
        rects_.clear();
        rects_.reserve(CellTableCapacity);
        double y = 0;
        for (int r = 0; r < rowCount_; ++r) {
            bool textMark = false;
            int rowRecords = 0;
            if (!WalkRow(r, y, textMark, rowRecords)) return;  // the table is full
            if (!textMark && walk_.firstRed) {
                // A row without text after the tier began: the tier ended in the row above.
                walk_.records -= rowRecords;
                walk_.tierEndedAt = r;
                return;
            }
            y += sheet_.Height(r, r) * kPixelsPerPoint;
        }
    }

    // The positions of row r; false when the table became full.
    bool WalkRow(int r, double y, bool& textMark, int& rowRecords) {
        double x = 0;
        for (int c = 0; c < columnCount_;) {
            TemplateCell& rec = model_.cells[static_cast<size_t>(walk_.records)];
            if (ReadCell(r, c, rec)) textMark = true;

            const CellRange area = sheet_.MergeArea(r, c);
            const double w = sheet_.Width(area.firstColumn, area.lastColumn) * kPixelsPerPoint;
            const double h = sheet_.Height(area.firstRow, area.lastRow) * kPixelsPerPoint;
            const Rect probe{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w), static_cast<int>(y + h)};
            bool covered = false;
            for (int k = 0; k < walk_.records && !covered; ++k) covered = Intersects(probe, rects_[static_cast<size_t>(k)]);
            if (covered) {
                // Under a merged area taken in an earlier row: no record of its own.
                x += w;
                c += std::max(1, area.ColumnCount());
                continue;
            }
            const int columnSpan = TakeRecord(rec, area, probe, r, c);
            ++rowRecords;
            x += w;
            c += columnSpan;
            if (walk_.records >= CellTableCapacity) return false;
        }
        return true;
    }

    // Texts and formats of the cell at (r, c) into rec; true when it shows a text.
    bool ReadCell(int r, int c, TemplateCell& rec) {
        const std::string text = Cp932(sheet_.Text(r, c));
        const CellStyle& style = sheet_.Style(r, c);
        rec.wrapText = style.wrapText ? 1 : 0;
        rec.shrinkToFit = style.shrinkToFit ? 1 : 0;
        rec.interiorColor = static_cast<int16_t>(style.interiorColorIndex);
        for (int n = codes::BorderLeft; n <= codes::BorderDiagonalUp; ++n)
            rec.border[static_cast<size_t>(n - codes::BorderLeft)] = static_cast<int16_t>(BorderValue(r, c, n));
        rec.bold = style.bold ? 1 : 0;
        rec.fontSize = static_cast<uint16_t>(std::trunc(style.fontSize));
        SetFixedString(rec.fontName, Cp932(style.fontName));

        if (style.fontColorIndex == codes::ColorIndexRed) {
            rec.isFieldCell = 1;
            ++walk_.redCount;
            if (!walk_.firstRed) walk_.firstRed = r;
            walk_.lastRed = r;
            if (walk_.redCount > MaxFieldCells) throw Failure(StringId::TooManyFieldCells);
        } else {
            rec.isFieldCell = 0;
        }

        rec.fieldNumber = 0;
        rec.codeFilePath.fill('\0');
        rec.codeConversion = 0;
        SetFixedString(rec.text, text);

        const int h = style.horizontalAlignment;
        const int v = style.verticalAlignment;
        uint16_t format = h == codes::HAlignCenter ? FormatCenter : h == codes::HAlignRight ? FormatRight : 0;
        format |= v == codes::VAlignTop ? 0 : v == codes::VAlignBottom ? FormatBottom : FormatVCenter;
        if (FixedString(rec.text).find('\n') == std::string::npos) format |= FormatSingleLine;
        rec.textFormat = format;
        return !text.empty();
    }

    // The cell at (r, c) starts a record of its own: spans, rectangle (inset from the grid lines)
    // and place. Returns the columns it takes.
    int TakeRecord(TemplateCell& rec, const CellRange& area, const Rect& probe, int r, int c) {
        int columnSpan = 1, rowSpan = 1;
        if (sheet_.IsMerged(r, c)) {
            columnSpan = std::max(1, area.ColumnCount());
            rowSpan = std::max(1, area.RowCount());
            // The bottom line of a merged area is the bottom-left cell's.
            rec.border[static_cast<size_t>(codes::BorderBottom - codes::BorderLeft)] =
                static_cast<int16_t>(BorderValue(r + rowSpan - 1, c, codes::BorderBottom));
        }
        rec.columnSpan = columnSpan;
        rec.rowSpan = rowSpan;
        rec.left = probe.left + columnSpan;
        rec.right = probe.right - columnSpan;
        rec.top = probe.top + rowSpan;
        rec.bottom = probe.bottom - rowSpan;
        rec.column = c;
        rec.row = r;
        const auto j = static_cast<size_t>(walk_.records);
        if (rects_.size() <= j) rects_.resize(j + 1);
        rects_[j] = Rect{rec.left, rec.top, rec.right, rec.bottom};
        ++walk_.records;
        return columnSpan;
    }

    // Heading rows, rows per tier and tiers per page from what the walk found.
    void SetTier() {
        if (!walk_.firstRed) throw Failure(StringId::NoRedCell);
        const int firstRed = *walk_.firstRed;
        const int tierLastRow = walk_.tierEndedAt ? *walk_.tierEndedAt - 1 : *walk_.lastRed;
        const int rowsPerTier = tierLastRow - firstRed + 1;
        if (rowsPerTier > MaxRowsPerTier) throw Failure(StringId::TooManyFieldCells);
        // The first red row has no text, so the walk ended there: the tier holds no row.
        if (rowsPerTier < 1) throw Failure(StringId::FirstRedRowWithoutText);
        layout_.rowsPerTier = static_cast<uint16_t>(rowsPerTier);
        layout_.headingRows = static_cast<uint16_t>(firstRed);
        layout_.cellCount = static_cast<uint16_t>(walk_.records);
        const long tiers = (printLastRow_ - firstRed) / rowsPerTier;
        if (printLastRow_ - firstRed < rowsPerTier) throw Failure(StringId::NoTierInPrintArea);
        layout_.tiersPerPage = static_cast<uint16_t>(std::min<long>(tiers, 65535));
    }

    // Column widths and their right edges.
    void ReadColumnWidths() {
        double edge = 0;
        for (int i = 0; i < columnCount_; ++i) {
            layout_.columnWidth[static_cast<size_t>(i)] = sheet_.ColumnWidth(i);
            edge += sheet_.Width(i, i) * kPixelsPerPoint;
            layout_.columnEdge[static_cast<size_t>(i)] = edge;
        }
    }

    // Row heights and their bottom edges.
    void ReadRowHeights() {
        double edge = 0;
        for (int i = 0; i < rowCount_; ++i) {
            layout_.rowHeight[static_cast<size_t>(i)] = sheet_.RowHeight(i);
            edge += sheet_.Height(i, i) * kPixelsPerPoint;
            layout_.rowEdge[static_cast<size_t>(i)] = edge;
        }
    }

    const WorkbookModel& workbook_;
    const SheetQuery sheet_;
    const std::string& samplePath_;
    TemplateModel& model_;
    TemplateLayout& layout_;
    long printLastRow_ = 0;
    int rowCount_ = 0, columnCount_ = 0;
    WalkResult walk_;
    std::vector<Rect> rects_;
};

}  // namespace

bool CaptureWorkbook(QObject* owner, const WorkbookModel& workbook, const std::string& samplePath,
                     Messenger& messenger, TemplateModel& model) {
    try {
        Capture(workbook, samplePath, model).Run();
    } catch (const Failure& f) {
        // A sample that was read but gives no template (a limit, a layout), or a text the
        // template cannot hold.
        Tell(messenger, owner, f, StyleStop);
        return false;
    }
    return true;
}

bool CaptureSample(QObject* owner, const std::string& samplePath, Messenger& messenger, TemplateModel& model,
                   SampleConverter* converter) {
    WaitCursor wait;
    WorkbookModel workbook;
    try {
        workbook = ReadWorkbookFile(samplePath, converter);
    } catch (const Failure& f) {
        // The user stopped the conversion of the sample: no failure, only what was done.
        Tell(messenger, owner, f, f.id == StringId::SampleConversionStopped ? StyleInformation : StyleStop);
        return false;
    } catch (const std::exception&) {
        // Anything else the reader met in a hostile file (a part too large to hold, ...).
        Tell(messenger, owner, Failure(StringId::SampleNotReadable, DisplayName(samplePath)), StyleStop);
        return false;
    }
    return CaptureWorkbook(owner, workbook, samplePath, messenger, model);
}

}  // namespace quillo
