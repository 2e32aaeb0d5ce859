#pragma once
// What the parts of a written workbook need to know of the model, worked out once before any
// part is printed: the cell formats in use, the shared strings, and for every cell the number
// of its format and of its text. The sheet and the shared strings are then printed in pieces
// that any thread may print (PieceDeflate), straight from the model: nothing is copied.
#include <cstdint>
#include <string>
#include <vector>

#include "workbook/PieceDeflate.h"
#include "workbook/SharedStrings.h"
#include "workbook/WorkbookModel.h"

namespace quillo {

class XlsxSheetPlan {
public:
    // Throws Failure(SaveError) for a model the file cannot hold (a header or footer that is too
    // long), InternalFault for a print area that is no range.
    explicit XlsxSheetPlan(const WorkbookModel& model);

    // Formats 1.. of the styles part (format 0 is the file's default).
    const std::vector<CellStyle>& Formats() const { return formats_; }
    const SharedStrings& Strings() const { return strings_; }
    size_t MergeCount() const { return model_.merges.size(); }

    // The sheets written: one, or one for each of the model's sections.
    size_t SheetCount() const { return sheets_.size(); }
    std::vector<PiecePrinter> SheetPieces(size_t sheet = 0) const;
    std::vector<PiecePrinter> StringPieces() const;
    // The print area of a sheet as the workbook's defined name states it ("$A$1:$D$16"), or empty.
    const std::string& PrintAreaRef(size_t sheet = 0) const { return sheets_[sheet].printArea; }

    // "&Lleft&Ccentre&Rright" of three header (or footer) parts, empty parts left out and
    // picture codes dropped: the list has no picture to show there.
    static std::string HeaderFooterText(const std::string& left, const std::string& center, const std::string& right);

private:
    // What one written sheet takes of the model: its rows (written from row 1 on), texts, breaks
    // and merged areas.
    struct Sheet {
        int firstRow = 0, endRow = 0;
        std::string header, footer, printArea;
        std::vector<int> breaks;          // rows of the sheet after which a page starts
        bool allMerges = true;            // every merged area of the model, else `merges`
        std::vector<size_t> merges;
        size_t MergeCount(const WorkbookModel& m) const { return allMerges ? m.merges.size() : merges.size(); }
    };

    static constexpr uint32_t NoText = UINT32_MAX;
    static constexpr uint32_t NotWritten = 0;  // a cell without text or format of its own

    // The steps of the plan, in order.
    void CheckPageTexts();
    void PlanSheets();
    void NumberCells();
    void AddMergeCorners();

    uint32_t FormatOfStyle(uint32_t style);
    uint32_t StyleAt(int row, int column) const;
    size_t CellIndex(int row, int column) const { return rowStart_[row] + static_cast<size_t>(column); }

    // The printing steps of the sheet, each one piece or a run of pieces.
    void PrintHead(XmlOut& x, const Sheet& sheet, bool selected) const;
    void PrintColumns(XmlOut& x) const;
    void PrintRows(XmlOut& x, const Sheet& sheet, int firstRow, int endRow) const;
    void PrintMerges(XmlOut& x, const Sheet& sheet, size_t first, size_t end) const;
    void PrintPageSetup(XmlOut& x) const;
    void PrintHeaderFooter(XmlOut& x, const Sheet& sheet) const;
    void PrintRowBreaks(XmlOut& x, const Sheet& sheet) const;
    // The height a row is written with (NAN: none of its own).
    double RowHeight(size_t row) const;

    const WorkbookModel& model_;
    std::vector<CellStyle> formats_;
    std::vector<uint32_t> formatOfStyle_;  // model style -> format number, 0 until used
    SharedStrings strings_;
    std::vector<size_t> rowStart_;         // first cell of each row in the arrays below
    std::vector<uint32_t> cellFormat_;     // NotWritten, or the format number
    std::vector<uint32_t> cellText_;       // NoText, or the shared-string number
    int firstColumn_ = -1, lastColumn_ = -1;  // of the cells written
    std::vector<Sheet> sheets_;
};

}  // namespace quillo
