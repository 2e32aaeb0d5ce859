#pragma once
// How a finished workbook leaves the program other than by saving: printed on the default
// printer, or shown in the spreadsheet application. WorkbookOutput saves the workbook to a private
// temporary .xlsx and hands it here.
#include <string>

#include "base/Failure.h"

namespace quillo {

class WorkbookDelivery {
public:
    virtual ~WorkbookDelivery() = default;
    // Prints pages fromPage..toPage, `copies` copies. Throws a Failure (OutputStopped when the
    // user stopped the wait) when it cannot.
    virtual void Print(const std::string& xlsxPath, int fromPage, int toPage, int copies, bool collate) = 0;
    // Converts the workbook into the PDF that Print would send, written at pdfPath (a private
    // temporary file of the caller). Throws as Print does; called only when CanConvertToPdf.
    virtual void ConvertToPdf(const std::string& xlsxPath, const std::string& pdfPath) {
        (void)xlsxPath;
        (void)pdfPath;
        throw InternalFault("a PDF was asked of a delivery that cannot make one");
    }
    // Whether ConvertToPdf can work at all (its converter is installed): asked before anything
    // else is asked or written.
    virtual bool CanConvertToPdf() { return false; }
    // Opens the workbook as a new untitled document in the spreadsheet application and returns
    // without waiting for it. `title` is UTF-8. The file is taken over: the delivery moves it to
    // where the application can still read it after this returns, so the caller leaves it alone.
    virtual void Show(const std::string& xlsxPath, const std::string& title) = 0;
};

}  // namespace quillo
