#pragma once
// The in-process spreadsheet: an ExcelSession over a WorkbookModel, through which the capture
// reads a sample. Ranges, values and formats work on the model; SaveAs writes .xlsx; printing and
// showing go to the injected WorkbookDelivery. (The list is built on the model itself, through
// SheetBuilder.)
//
// Strings across the ExcelSession surface are CP932; the model holds UTF-8. Getters on a range
// of several cells answer for its top-left cell (borders: for the cell on that edge), where the
// spreadsheet would give no value for mixed formats.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "workbook/ExcelSession.h"
#include "workbook/WorkbookDelivery.h"
#include "workbook/SampleConverter.h"
#include "workbook/WorkbookModel.h"

namespace quillo {

class WorkbookEngine : public ExcelSession {
public:
    // delivery: prints and shows the workbook (none: PrintOut and showing fail); converter: opens
    // .xls and .ods samples (none: only .xlsx opens).
    explicit WorkbookEngine(std::shared_ptr<WorkbookDelivery> delivery = nullptr,
                            std::shared_ptr<SampleConverter> converter = nullptr);
    ~WorkbookEngine() override;

    // Application
    std::string Version() override;  // "16.0"
    void SetVisible(bool visible) override;
    void Quit() override;

    // Workbooks / Workbook
    void AddWorkbook() override;                       // a new workbook, standard font ＭＳ Ｐゴシック 11
    void OpenWorkbook(const std::string& path) override;  // through ReadWorkbookFile and the converter
    void SetSaved(bool saved) override;
    void SaveAs(const std::string& path) override;
    void SetTitle(const std::string& title) override;
    void PrintOut(int fromPage, int toPage, int copies, bool collate) override;
    void ExportPdf(const std::string& path) override;
    bool CanExportPdf() override;

    // Worksheet
    CellRange Range(const std::string& a1, const std::string& a2) override;
    CellRange UsedRange() override;

    // Range
    void SetValue(const CellRange& r, const std::string& text) override;
    std::string Text(const CellRange& r) override;
    void Merge(const CellRange& r) override;
    CellRange MergeArea(const CellRange& r) override;
    bool MergeCells(const CellRange& r) override;
    double Width(const CellRange& r) override;
    double Height(const CellRange& r) override;
    double ColumnWidth(const CellRange& r) override;
    void SetColumnWidth(const CellRange& r, double width) override;
    double RowHeight(const CellRange& r) override;
    void SetRowHeight(const CellRange& r, double height) override;
    int HorizontalAlignment(const CellRange& r) override;
    void SetHorizontalAlignment(const CellRange& r, int align) override;
    int VerticalAlignment(const CellRange& r) override;
    void SetVerticalAlignment(const CellRange& r, int align) override;
    bool WrapText(const CellRange& r) override;
    void SetWrapText(const CellRange& r, bool on) override;
    bool ShrinkToFit(const CellRange& r) override;
    void SetShrinkToFit(const CellRange& r, bool on) override;
    int InteriorColorIndex(const CellRange& r) override;
    void SetInteriorColorIndex(const CellRange& r, int index) override;
    bool FontBold(const CellRange& r) override;
    void SetFontBold(const CellRange& r, bool bold) override;
    double FontSize(const CellRange& r) override;
    void SetFontSize(const CellRange& r, int size) override;
    std::string FontName(const CellRange& r) override;
    void SetFontName(const CellRange& r, const std::string& name) override;
    int FontColorIndex(const CellRange& r) override;
    int BorderLineStyle(const CellRange& r, int index) override;
    int BorderWeight(const CellRange& r, int index) override;
    void SetBorderWeight(const CellRange& r, int index, int weight) override;

    // PageSetup
    double PageNumber(PageMember m) override;
    void SetPageNumber(PageMember m, double value) override;
    std::string PageText(PageMember m) override;
    void SetPageText(PageMember m, const std::string& text) override;
    void SetRowBreaks(const std::vector<int>& afterRows) override;

    void Release() override;

    // Direct access for the capture (a model its reader filled) and for tests.
    void LoadModel(WorkbookModel model);
    const WorkbookModel& Model() const { return model_; }
    bool HasWorkbook() const { return hasWorkbook_; }
    bool Visible() const { return visible_; }
    bool Saved() const { return saved_; }
    bool QuitCalled() const { return quit_; }
    const std::string& Title() const { return title_; }  // UTF-8

private:
    struct StyleHash {
        size_t operator()(const CellStyle& s) const;
    };

    void RequireWorkbook() const;
    SheetCell* CellAt(int row, int column);              // null when never written
    SheetCell& CellRef(int row, int column);             // grows the sheet
    const CellStyle& StyleAt(int row, int column) const;
    uint32_t Intern(const CellStyle& style);
    // Applies `change` to the style of every cell of r.
    template <class F> void ChangeStyle(const CellRange& r, F change);
    void RemoveMergesIn(const CellRange& r);
    // The line a range shows at border `index` (1-10).
    BorderLine ShownBorder(const CellRange& r, int index);
    int MaxDigitWidth() const;

    std::shared_ptr<WorkbookDelivery> delivery_;
    std::shared_ptr<SampleConverter> converter_;
    WorkbookModel model_;
    std::unordered_map<CellStyle, uint32_t, StyleHash> styleIndex_;  // style -> its index in the model
    int mergeBottom_ = -1;  // no merged area reaches below this row
    bool hasWorkbook_ = false;
    bool visible_ = false;
    bool saved_ = false;
    bool quit_ = false;
    bool released_ = false;
    std::string title_;
};

// A new engine session.
std::unique_ptr<ExcelSession> StartWorkbookEngine(std::shared_ptr<WorkbookDelivery> delivery = nullptr,
                                                  std::shared_ptr<SampleConverter> converter = nullptr);

}  // namespace quillo
