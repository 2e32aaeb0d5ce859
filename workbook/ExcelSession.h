#pragma once
// The spreadsheet automation surface the template capture reads a sample through: one workbook,
// its first sheet, ranges of it, and the sheet's page setup. Implemented by the in-process
// workbook engine (WorkbookEngine); tests may give their own. The list no longer uses it: it is
// built on the workbook model through SheetBuilder.
//
// Strings that are cell contents, font names or page-setup texts are CP932 bytes, as the
// template model holds them; file paths are native UTF-8 paths.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "workbook/XlConstants.h"

namespace quillo {

// A call that cannot be made at all (the session has no workbook, the engine is unavailable).
struct ExcelCallFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A call that was made and rejected (a bad address, a value out of range, a file refused).
struct ExcelCallRejected : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A file the system refused to write, with its reason (errno), so that the user can be told the
// cause: no permission, a read-only place, or no room.
struct FileRefused : ExcelCallRejected {
    FileRefused(const std::string& what, int error) : ExcelCallRejected(what), error(error) {}
    int error;
};

// A rectangle of the first sheet, 0-based, inclusive.
struct CellRange {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    int RowCount() const { return lastRow - firstRow + 1; }
    int ColumnCount() const { return lastColumn - firstColumn + 1; }
    bool operator==(const CellRange&) const = default;
};


enum class PageMember {
    PaperSize, Orientation,
    LeftMargin, RightMargin, TopMargin, BottomMargin, HeaderMargin, FooterMargin,
    Zoom,  // percent; 0 when the sheet is fitted to pages
    CenterHorizontally, CenterVertically,
    PrintArea,  // text, "A1:K40"
    LeftHeader, CenterHeader, RightHeader, LeftFooter, CenterFooter, RightFooter,
    // Used when Zoom is 0: the print area is scaled to this many pages wide and tall.
    FitToPagesWide, FitToPagesTall,
};

class ExcelSession {
public:
    virtual ~ExcelSession() = default;

    // Application
    virtual std::string Version() = 0;  // e.g. "16.0"
    virtual void SetVisible(bool visible) = 0;
    virtual void Quit() = 0;

    // Workbooks / Workbook
    virtual void AddWorkbook() = 0;
    virtual void OpenWorkbook(const std::string& path) = 0;
    virtual void SetSaved(bool saved) = 0;
    virtual void SaveAs(const std::string& path) = 0;
    // The name a shown workbook carries (the list heading), CP932.
    virtual void SetTitle(const std::string& title) = 0;

    // Sheets.PrintOut of the workbook.
    virtual void PrintOut(int fromPage, int toPage, int copies, bool collate) = 0;
    // The workbook as a PDF at `path`, its pages exactly as PrintOut prints them. The file is
    // replaced only by a complete new one: FileRefused when it cannot be written there
    // (checked before the conversion starts); a failed conversion throws as PrintOut does.
    virtual void ExportPdf(const std::string& path) {
        (void)path;
        throw ExcelCallFailed("this session cannot make a PDF");
    }
    // Whether ExportPdf can make a PDF at all (its converter is installed).
    virtual bool CanExportPdf() { return false; }

    // Worksheet (always the first sheet)
    virtual CellRange Range(const std::string& a1, const std::string& a2) = 0;
    virtual CellRange UsedRange() = 0;

    // Range
    virtual void SetValue(const CellRange& r, const std::string& text) = 0;
    virtual std::string Text(const CellRange& r) = 0;
    virtual void Merge(const CellRange& r) = 0;
    virtual CellRange MergeArea(const CellRange& r) = 0;
    virtual bool MergeCells(const CellRange& r) = 0;
    virtual double Width(const CellRange& r) = 0;   // points
    virtual double Height(const CellRange& r) = 0;  // points
    virtual double ColumnWidth(const CellRange& r) = 0;  // character units, first column
    virtual void SetColumnWidth(const CellRange& r, double width) = 0;  // EntireColumn
    virtual double RowHeight(const CellRange& r) = 0;    // points, first row
    virtual void SetRowHeight(const CellRange& r, double height) = 0;   // EntireRow
    virtual int HorizontalAlignment(const CellRange& r) = 0;
    virtual void SetHorizontalAlignment(const CellRange& r, int align) = 0;
    virtual int VerticalAlignment(const CellRange& r) = 0;
    virtual void SetVerticalAlignment(const CellRange& r, int align) = 0;
    virtual bool WrapText(const CellRange& r) = 0;
    virtual void SetWrapText(const CellRange& r, bool on) = 0;
    virtual bool ShrinkToFit(const CellRange& r) = 0;
    virtual void SetShrinkToFit(const CellRange& r, bool on) = 0;
    virtual int InteriorColorIndex(const CellRange& r) = 0;
    virtual void SetInteriorColorIndex(const CellRange& r, int index) = 0;
    virtual bool FontBold(const CellRange& r) = 0;
    virtual void SetFontBold(const CellRange& r, bool bold) = 0;
    virtual double FontSize(const CellRange& r) = 0;
    virtual void SetFontSize(const CellRange& r, int size) = 0;
    virtual std::string FontName(const CellRange& r) = 0;
    virtual void SetFontName(const CellRange& r, const std::string& name) = 0;
    virtual int FontColorIndex(const CellRange& r) = 0;
    virtual int BorderLineStyle(const CellRange& r, int index) = 0;
    virtual int BorderWeight(const CellRange& r, int index) = 0;
    virtual void SetBorderWeight(const CellRange& r, int index, int weight) = 0;

    // PageSetup of the sheet
    virtual double PageNumber(PageMember m) = 0;
    virtual void SetPageNumber(PageMember m, double value) = 0;
    virtual std::string PageText(PageMember m) = 0;
    virtual void SetPageText(PageMember m, const std::string& text) = 0;
    // Manual page breaks: a new printed page starts after each of these 0-based rows. Replaces
    // the breaks set before. A session that cannot keep breaks says so.
    virtual void SetRowBreaks(const std::vector<int>& afterRows) {
        (void)afterRows;
        throw ExcelCallFailed("this session cannot set page breaks");
    }

    // Ends the session. A workbook left visible and not quit is handed to the user (the
    // spreadsheet application shows it); anything else is discarded.
    virtual void Release() {}
};

// Starts the session an operation (a list, a capture) works in; returns null, or throws
// ExcelCallFailed, when no session can be started, which the operation reports as "cannot start".
using SessionMaker = std::function<std::unique_ptr<ExcelSession>()>;

}  // namespace quillo
