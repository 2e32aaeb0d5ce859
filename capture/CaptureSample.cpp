#include "capture/CaptureSample.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/AppName.h"
#include "base/Messenger.h"
#include "excel/ColumnName.h"
#include "office/DesktopSession.h"
#include "template/TemplateModel.h"

namespace quillo {

namespace {

// Canvas pixels per point (96 dpi, with the four-digit factor the templates were always drawn with).
constexpr double kPixelsPerPoint = 1.3333;
constexpr int kRedColorIndex = 3;
constexpr int kMaxFieldPositions = 100;
constexpr int kMaxRowsPerTier = 30;

struct Rect {
    int left, top, right, bottom;
};

bool Intersects(const Rect& a, const Rect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The wait cursor for as long as the capture runs (only where there is a screen to show it on).
class WaitCursor {
public:
    WaitCursor() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (on_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() {
        if (on_) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool on_;
};

// A limit or layout refusal: the message has been chosen, the session still has to be quit.
struct Refusal {
    StringId id;
};

class Capture {
public:
    Capture(ExcelSession& session, TemplateModel& model) : x_(session), m_(model) {}

    // Steps 2-12 of a capture; throws ExcelCallFailed / ExcelCallRejected from the session and
    // Refusal for a sample that does not fit.
    void Run(const std::string& samplePath) {
        TemplateLayout& L = m_.layout;
        x_.OpenWorkbook(samplePath);

        // Page setup.
        L.paperSize = static_cast<int32_t>(x_.PageNumber(PageMember::PaperSize));
        L.orientation = static_cast<int32_t>(x_.PageNumber(PageMember::Orientation));
        L.leftMargin = x_.PageNumber(PageMember::LeftMargin);
        L.rightMargin = x_.PageNumber(PageMember::RightMargin);
        L.topMargin = x_.PageNumber(PageMember::TopMargin);
        L.bottomMargin = x_.PageNumber(PageMember::BottomMargin);
        L.zoom = static_cast<int16_t>(x_.PageNumber(PageMember::Zoom));
        L.headerMargin = x_.PageNumber(PageMember::HeaderMargin);
        L.footerMargin = x_.PageNumber(PageMember::FooterMargin);
        L.centerHorizontally = x_.PageNumber(PageMember::CenterHorizontally) != 0 ? 1 : 0;
        L.centerVertically = x_.PageNumber(PageMember::CenterVertically) != 0 ? 1 : 0;

        const long printLastRow = PrintAreaLastRow(x_.PageText(PageMember::PrintArea));

        SetFixedString(L.leftHeader, x_.PageText(PageMember::LeftHeader));
        SetFixedString(L.centerHeader, x_.PageText(PageMember::CenterHeader));
        SetFixedString(L.rightHeader, x_.PageText(PageMember::RightHeader));
        SetFixedString(L.leftFooter, x_.PageText(PageMember::LeftFooter));
        SetFixedString(L.centerFooter, x_.PageText(PageMember::CenterFooter));
        SetFixedString(L.rightFooter, x_.PageText(PageMember::RightFooter));

        // Size. The walk starts at A1, so the rows and columns it has to take run from the first
        // row and column to the used range's last ones, even when the used range starts further in.
        const CellRange used = x_.UsedRange();
        const int rowCount = used.lastRow + 1;
        if (rowCount > MaxGridSize) throw Refusal{StringId::TooManyRows};
        const int columnCount = used.lastColumn + 1;
        if (columnCount > MaxGridSize) throw Refusal{StringId::TooManyColumns};
        L.rowCount = static_cast<uint16_t>(rowCount);
        L.columnCount = static_cast<uint16_t>(columnCount);

        // The walk.
        int j = 0;
        int redCount = 0;
        std::optional<int> firstRed, lastRed;
        std::optional<int> tierEndedAt;  // the row without text that ended the walk
        double y = 0;
        std::vector<Rect> rects;
        rects.reserve(CellTableCapacity);
        bool full = false;
        for (int r = 0; r < rowCount && !full; ++r) {
            bool textMark = false;
            int rowRecords = 0;
            double x = 0;
            for (int c = 0; c < columnCount;) {
                const CellRange cell = Cell(c, r);
                TemplateCell& rec = m_.cells[static_cast<size_t>(j)];

                const std::string text = x_.Text(cell);
                if (!text.empty()) textMark = true;
                rec.wrapText = x_.WrapText(cell) ? 1 : 0;
                rec.shrinkToFit = x_.ShrinkToFit(cell) ? 1 : 0;
                rec.interiorColor = static_cast<int16_t>(x_.InteriorColorIndex(cell));
                for (int n = 1; n <= 6; ++n) rec.border[n - 1] = static_cast<int16_t>(BorderValue(cell, n));
                rec.bold = x_.FontBold(cell) ? 1 : 0;
                rec.fontSize = static_cast<uint16_t>(std::trunc(x_.FontSize(cell)));
                SetFixedString(rec.fontName, x_.FontName(cell));

                if (x_.FontColorIndex(cell) == kRedColorIndex) {
                    rec.isFieldCell = 1;
                    ++redCount;
                    if (!firstRed) firstRed = r;
                    lastRed = r;
                    if (redCount > kMaxFieldPositions) throw Refusal{StringId::TooManyFieldCells};
                } else {
                    rec.isFieldCell = 0;
                }

                rec.fieldNumber = 0;
                rec.codeFilePath.fill('\0');
                rec.codeConversion = 0;
                SetFixedString(rec.text, text);

                const int h = x_.HorizontalAlignment(cell);
                const int v = x_.VerticalAlignment(cell);
                uint16_t format = h == xl::HAlignCenter ? FormatCenter : h == xl::HAlignRight ? FormatRight : 0;
                format |= v == xl::VAlignTop ? 0 : v == xl::VAlignBottom ? FormatBottom : FormatVCenter;
                if (FixedString(rec.text).find('\n') == std::string::npos) format |= FormatSingleLine;
                rec.textFormat = format;

                const CellRange area = x_.MergeArea(cell);
                const double w = x_.Width(area) * kPixelsPerPoint;
                const double hgt = x_.Height(area) * kPixelsPerPoint;
                const Rect probe{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w),
                                 static_cast<int>(y + hgt)};

                bool covered = false;
                for (int k = 0; k < j && !covered; ++k) covered = Intersects(probe, rects[static_cast<size_t>(k)]);
                if (covered) {
                    // Under a merged area taken in an earlier row: no record of its own.
                    x += w;
                    c += std::max(1, area.ColumnCount());
                    continue;
                }

                int columnSpan = 1, rowSpan = 1;
                if (x_.MergeCells(cell)) {
                    columnSpan = std::max(1, area.ColumnCount());
                    rowSpan = std::max(1, area.RowCount());
                    // The bottom line of a merged area is the bottom-left cell's.
                    rec.border[3] = static_cast<int16_t>(BorderValue(Cell(c, r + rowSpan - 1), 4));
                }
                rec.columnSpan = columnSpan;
                rec.rowSpan = rowSpan;
                rec.left = probe.left + columnSpan;
                rec.right = probe.right - columnSpan;
                rec.top = probe.top + rowSpan;
                rec.bottom = probe.bottom - rowSpan;
                rec.column = c;
                rec.row = r;
                if (static_cast<int>(rects.size()) <= j) rects.resize(static_cast<size_t>(j + 1));
                rects[static_cast<size_t>(j)] = Rect{rec.left, rec.top, rec.right, rec.bottom};
                ++j;
                ++rowRecords;
                x += w;
                c += columnSpan;
                if (j >= CellTableCapacity) {
                    full = true;
                    break;
                }
            }
            if (full) break;
            if (!textMark && firstRed) {
                // A row without text after the first tier began: the tier ended in the row above.
                j -= rowRecords;
                tierEndedAt = r;
                break;
            }
            y += x_.Height(Cell(columnCount, r)) * kPixelsPerPoint;
        }

        if (!firstRed) throw Refusal{StringId::NoRedCell};
        const int tierLastRow = tierEndedAt ? *tierEndedAt - 1 : *lastRed;
        const int rowsPerTier = tierLastRow - *firstRed + 1;
        if (rowsPerTier > kMaxRowsPerTier) throw Refusal{StringId::TooManyFieldCells};
        // The only red cells stood in the row that ended the walk: the tier holds no field cell.
        if (rowsPerTier < 1) throw Refusal{StringId::NoRedCell};
        L.rowsPerTier = static_cast<uint16_t>(rowsPerTier);
        L.headingRows = static_cast<uint16_t>(*firstRed);
        L.cellCount = static_cast<uint16_t>(j);
        const long tiers = (printLastRow - *firstRed) / rowsPerTier;
        if (printLastRow - *firstRed < rowsPerTier) throw Refusal{StringId::NoTierInPrintArea};
        L.tiersPerPage = static_cast<uint16_t>(std::min<long>(tiers, 65535));

        // Column widths from the row below the used range, where no merged area widens a cell.
        double edge = 0;
        for (int i = 0; i < columnCount; ++i) {
            const CellRange cell = Cell(i, rowCount);
            L.columnWidth[static_cast<size_t>(i)] = x_.ColumnWidth(cell);
            edge += x_.Width(cell) * kPixelsPerPoint;
            L.columnEdge[static_cast<size_t>(i)] = edge;
        }
        // Row heights from the column right of the used range.
        edge = 0;
        for (int i = 0; i < rowCount; ++i) {
            const CellRange cell = Cell(columnCount, i);
            L.rowHeight[static_cast<size_t>(i)] = x_.RowHeight(cell);
            edge += x_.Height(cell) * kPixelsPerPoint;
            L.rowEdge[static_cast<size_t>(i)] = edge;
        }
    }

    // The last row of a print area such as "$A$1:$K$40": the number after its last '$'; 0 when
    // there is no '$' (no print area).
    static long PrintAreaLastRow(const std::string& area) {
        const size_t dollar = area.rfind('$');
        if (dollar == std::string::npos) return 0;
        long n = 0;
        for (size_t i = dollar + 1; i < area.size() && area[i] >= '0' && area[i] <= '9' && n < 10000000; ++i)
            n = n * 10 + (area[i] - '0');
        return n;
    }

private:
    CellRange Cell(int column, int row) {
        const std::string a = ColumnName(column) + std::to_string(row + 1);
        return x_.Range(a, a);
    }

    int BorderValue(const CellRange& cell, int index) {
        return x_.BorderLineStyle(cell, index) == xl::None ? 0 : x_.BorderWeight(cell, index);
    }

    ExcelSession& x_;
    TemplateModel& m_;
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
    const std::string caption = ApplicationName().toStdString();
    std::optional<StringId> refusal;
    const char* automationFailure = nullptr;
    try {
        Capture(session, model).Run(samplePath);
    } catch (const Refusal& r) {
        refusal = r.id;
    } catch (const ExcelCallRejected&) {
        // Also a sheet text with a character that CP932 cannot hold: the session refuses to hand
        // it over, and the capture stops rather than keep a text with the character gone.
        automationFailure = "COleDispatchException";
    } catch (const std::exception&) {
        // ExcelCallFailed, and anything else that stopped a call from being made.
        automationFailure = "COleException";
    }
    if (automationFailure) {
        messenger.ShowText(owner, automationFailure, caption, StyleStop);
        EndSession(session);
        return false;
    }
    if (refusal) {
        messenger.ShowMessage(owner, "", *refusal, StyleStop);
        EndSession(session);
        return false;
    }
    EndSession(session);
    return true;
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
    return CaptureSample(owner, samplePath, messenger, CurrentTemplate(),
                         SessionMaker(&StartDesktopSession));
}

}  // namespace quillo
