#include "capture/CaptureSample.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/AppName.h"
#include "base/Messenger.h"
#include "base/WaitCursor.h"
#include "capture/AutomationFailure.h"
#include "workbook/ColumnName.h"
#include "office/DesktopSession.h"
#include "template/TemplateModel.h"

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

// A limit or layout refusal: the message has been chosen, the session still has to be quit.
struct Refusal {
    StringId id;
};

// The last row of a print area such as "$A$1:$K$40" or "A1:K40" (some writers store it without
// '$'): the row number that ends it; 0 when there is none (no print area, or whole columns).
long PrintAreaLastRow(const std::string& area) {
    size_t digits = area.size();
    while (digits > 0 && area[digits - 1] >= '0' && area[digits - 1] <= '9') --digits;
    if (digits == area.size() || area.size() - digits > 7) return 0;
    return std::stol(area.substr(digits));
}

// One capture of the first sheet of a sample into the template model.
class Capture {
public:
    Capture(ExcelSession& session, TemplateModel& model) : session_(session), model_(model), layout_(model.layout) {}

    // Throws ExcelCallFailed / ExcelCallRejected from the session and Refusal for a sample that
    // does not fit.
    void Run(const std::string& samplePath) {
        session_.OpenWorkbook(samplePath);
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

    CellRange Cell(int column, int row) {
        const std::string a = CellAddress(column, row);
        return session_.Range(a, a);
    }

    int BorderValue(const CellRange& cell, int index) {
        return session_.BorderLineStyle(cell, index) == xl::None ? 0 : session_.BorderWeight(cell, index);
    }

    // Paper, margins, zoom, centring, the print area's last row and the six header and footer
    // texts.
    void ReadPageSetup() {
        layout_.paperSize = static_cast<int32_t>(session_.PageNumber(PageMember::PaperSize));
        layout_.orientation = static_cast<int32_t>(session_.PageNumber(PageMember::Orientation));
        layout_.leftMargin = session_.PageNumber(PageMember::LeftMargin);
        layout_.rightMargin = session_.PageNumber(PageMember::RightMargin);
        layout_.topMargin = session_.PageNumber(PageMember::TopMargin);
        layout_.bottomMargin = session_.PageNumber(PageMember::BottomMargin);
        layout_.zoom = static_cast<int16_t>(session_.PageNumber(PageMember::Zoom));
        layout_.headerMargin = session_.PageNumber(PageMember::HeaderMargin);
        layout_.footerMargin = session_.PageNumber(PageMember::FooterMargin);
        layout_.centerHorizontally = session_.PageNumber(PageMember::CenterHorizontally) != 0 ? 1 : 0;
        layout_.centerVertically = session_.PageNumber(PageMember::CenterVertically) != 0 ? 1 : 0;

        printLastRow_ = PrintAreaLastRow(session_.PageText(PageMember::PrintArea));

        SetFixedString(layout_.leftHeader, session_.PageText(PageMember::LeftHeader));
        SetFixedString(layout_.centerHeader, session_.PageText(PageMember::CenterHeader));
        SetFixedString(layout_.rightHeader, session_.PageText(PageMember::RightHeader));
        SetFixedString(layout_.leftFooter, session_.PageText(PageMember::LeftFooter));
        SetFixedString(layout_.centerFooter, session_.PageText(PageMember::CenterFooter));
        SetFixedString(layout_.rightFooter, session_.PageText(PageMember::RightFooter));
    }

    // The walk starts at A1, so the rows and columns it has to take run from the first row and
    // column to the used range's last ones, even when the used range starts further in.
    void ReadSize() {
        const CellRange used = session_.UsedRange();
        rowCount_ = used.lastRow + 1;
        if (rowCount_ > MaxGridSize) throw Refusal{StringId::TooManyRows};
        columnCount_ = used.lastColumn + 1;
        if (columnCount_ > MaxGridSize) throw Refusal{StringId::TooManyColumns};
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
            y += session_.Height(Cell(columnCount_, r)) * kPixelsPerPoint;
        }
    }

    // The positions of row r; false when the table became full.
    bool WalkRow(int r, double y, bool& textMark, int& rowRecords) {
        double x = 0;
        for (int c = 0; c < columnCount_;) {
            const CellRange cell = Cell(c, r);
            TemplateCell& rec = model_.cells[static_cast<size_t>(walk_.records)];
            if (ReadCell(cell, rec, r)) textMark = true;

            const CellRange area = session_.MergeArea(cell);
            const double w = session_.Width(area) * kPixelsPerPoint;
            const double h = session_.Height(area) * kPixelsPerPoint;
            const Rect probe{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w), static_cast<int>(y + h)};
            bool covered = false;
            for (int k = 0; k < walk_.records && !covered; ++k) covered = Intersects(probe, rects_[static_cast<size_t>(k)]);
            if (covered) {
                // Under a merged area taken in an earlier row: no record of its own.
                x += w;
                c += std::max(1, area.ColumnCount());
                continue;
            }
            const int columnSpan = TakeRecord(rec, cell, area, probe, c, r);
            ++rowRecords;
            x += w;
            c += columnSpan;
            if (walk_.records >= CellTableCapacity) return false;
        }
        return true;
    }

    // Texts and formats of one position into rec; true when the position shows a text.
    bool ReadCell(const CellRange& cell, TemplateCell& rec, int r) {
        const std::string text = session_.Text(cell);
        rec.wrapText = session_.WrapText(cell) ? 1 : 0;
        rec.shrinkToFit = session_.ShrinkToFit(cell) ? 1 : 0;
        rec.interiorColor = static_cast<int16_t>(session_.InteriorColorIndex(cell));
        for (int n = xl::BorderLeft; n <= xl::BorderDiagonalUp; ++n)
            rec.border[n - xl::BorderLeft] = static_cast<int16_t>(BorderValue(cell, n));
        rec.bold = session_.FontBold(cell) ? 1 : 0;
        rec.fontSize = static_cast<uint16_t>(std::trunc(session_.FontSize(cell)));
        SetFixedString(rec.fontName, session_.FontName(cell));

        if (session_.FontColorIndex(cell) == xl::ColorIndexRed) {
            rec.isFieldCell = 1;
            ++walk_.redCount;
            if (!walk_.firstRed) walk_.firstRed = r;
            walk_.lastRed = r;
            if (walk_.redCount > MaxFieldCells) throw Refusal{StringId::TooManyFieldCells};
        } else {
            rec.isFieldCell = 0;
        }

        rec.fieldNumber = 0;
        rec.codeFilePath.fill('\0');
        rec.codeConversion = 0;
        SetFixedString(rec.text, text);

        const int h = session_.HorizontalAlignment(cell);
        const int v = session_.VerticalAlignment(cell);
        uint16_t format = h == xl::HAlignCenter ? FormatCenter : h == xl::HAlignRight ? FormatRight : 0;
        format |= v == xl::VAlignTop ? 0 : v == xl::VAlignBottom ? FormatBottom : FormatVCenter;
        if (FixedString(rec.text).find('\n') == std::string::npos) format |= FormatSingleLine;
        rec.textFormat = format;
        return !text.empty();
    }

    // The position starts a record of its own: spans, rectangle (inset from the grid lines) and
    // place. Returns the columns it takes.
    int TakeRecord(TemplateCell& rec, const CellRange& cell, const CellRange& area, const Rect& probe, int c, int r) {
        int columnSpan = 1, rowSpan = 1;
        if (session_.MergeCells(cell)) {
            columnSpan = std::max(1, area.ColumnCount());
            rowSpan = std::max(1, area.RowCount());
            // The bottom line of a merged area is the bottom-left cell's.
            rec.border[xl::BorderBottom - xl::BorderLeft] =
                static_cast<int16_t>(BorderValue(Cell(c, r + rowSpan - 1), xl::BorderBottom));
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
        if (!walk_.firstRed) throw Refusal{StringId::NoRedCell};
        const int firstRed = *walk_.firstRed;
        const int tierLastRow = walk_.tierEndedAt ? *walk_.tierEndedAt - 1 : *walk_.lastRed;
        const int rowsPerTier = tierLastRow - firstRed + 1;
        if (rowsPerTier > MaxRowsPerTier) throw Refusal{StringId::TooManyFieldCells};
        // The first red row has no text, so the walk ended there: the tier holds no row.
        if (rowsPerTier < 1) throw Refusal{StringId::FirstRedRowWithoutText};
        layout_.rowsPerTier = static_cast<uint16_t>(rowsPerTier);
        layout_.headingRows = static_cast<uint16_t>(firstRed);
        layout_.cellCount = static_cast<uint16_t>(walk_.records);
        const long tiers = (printLastRow_ - firstRed) / rowsPerTier;
        if (printLastRow_ - firstRed < rowsPerTier) throw Refusal{StringId::NoTierInPrintArea};
        layout_.tiersPerPage = static_cast<uint16_t>(std::min<long>(tiers, 65535));
    }

    // Column widths from the row below the used range, where no merged area widens a cell.
    void ReadColumnWidths() {
        double edge = 0;
        for (int i = 0; i < columnCount_; ++i) {
            const CellRange cell = Cell(i, rowCount_);
            layout_.columnWidth[static_cast<size_t>(i)] = session_.ColumnWidth(cell);
            edge += session_.Width(cell) * kPixelsPerPoint;
            layout_.columnEdge[static_cast<size_t>(i)] = edge;
        }
    }

    // Row heights from the column right of the used range.
    void ReadRowHeights() {
        double edge = 0;
        for (int i = 0; i < rowCount_; ++i) {
            const CellRange cell = Cell(columnCount_, i);
            layout_.rowHeight[static_cast<size_t>(i)] = session_.RowHeight(cell);
            edge += session_.Height(cell) * kPixelsPerPoint;
            layout_.rowEdge[static_cast<size_t>(i)] = edge;
        }
    }

    ExcelSession& session_;
    TemplateModel& model_;
    TemplateLayout& layout_;
    long printLastRow_ = 0;
    int rowCount_ = 0, columnCount_ = 0;
    WalkResult walk_;
    std::vector<Rect> rects_;
};

void EndSession(ExcelSession& session) {
    try {
        session.Quit();
    } catch (const std::exception&) {
        // Nothing more can be done about a session that will not quit; it is released below.
    }
    try {
        session.Release();
    } catch (const std::exception&) {
    }
}

}  // namespace

bool CaptureSample(QObject* owner, const std::string& samplePath, Messenger& messenger, TemplateModel& model,
                   ExcelSession& session) {
    WaitCursor wait;
    std::optional<StringId> refusal;
    std::optional<AutomationFailure> failure;
    try {
        Capture(session, model).Run(samplePath);
    } catch (const Refusal& r) {
        refusal = r.id;
    } catch (const OutputStopped&) {
        // The user stopped the conversion of the sample: no failure, only what was done.
        messenger.ShowMessage(owner, "", StringId::SampleConversionStopped, StyleInformation);
        EndSession(session);
        return false;
    } catch (const ExcelCallRejected&) {
        // Also a sheet text with a character that CP932 cannot hold: the session refuses to hand
        // it over, and the capture stops rather than keep a text with the character gone.
        failure = AutomationFailure::CallRejected;
    } catch (const std::exception&) {
        // ExcelCallFailed, and anything else that stopped a call from being made.
        failure = AutomationFailure::CallNotMade;
    }
    if (failure) ReportAutomationFailure(messenger, owner, ApplicationName().toStdString(), *failure);
    if (refusal) messenger.ShowMessage(owner, "", *refusal, StyleStop);
    EndSession(session);
    return !failure && !refusal;
}

bool CaptureSample(QObject* owner, const std::string& samplePath, Messenger& messenger, TemplateModel& model,
                   const SessionMaker& makeSession) {
    std::unique_ptr<ExcelSession> session;
    try {
        session = makeSession ? makeSession() : nullptr;
    } catch (const std::exception&) {
        session.reset();
    }
    if (!session) {
        messenger.ShowMessage(owner, "", StringId::SpreadsheetNotStarted, StyleStop);
        return false;
    }
    return CaptureSample(owner, samplePath, messenger, model, *session);
}

bool CaptureSample(QObject* owner, const std::string& samplePath, Messenger& messenger) {
    return CaptureSample(owner, samplePath, messenger, CurrentTemplate(), SessionMaker(&StartDesktopSession));
}

}  // namespace quillo
