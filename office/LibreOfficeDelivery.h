#pragma once
// Printing and showing a finished list on this desktop: LibreOffice turns the workbook into a PDF
// that goes to the CUPS destination with `lp`, or opens it in Calc as a new untitled document.
//
// Failures the user can meet (LibreOffice missing, conversion stuck or failed, no default
// printer, CUPS not running or refusing the job, nothing to show the list with) are thrown as
// `Failure`s (base/Failure.h): the string-table text that names the cause, with the suite's exit
// status, the printing system's own reply or the system's reason as the detail; `OutputStopped`
// when the user stopped a wait. The list generator lets them pass and whoever runs the list tells
// them; nothing here talks to the user directly.
//
// Copies: an uncollated job of several copies is made by this class, one PDF holding each page
// `copies` times in a row (1,1,2,2,...), sent as one copy. Printers that make copies themselves
// would do the same, but CUPS queues whose backend ignores the copy count (a PDF writer) lose all
// but one copy of an uncollated job, and the user asked for that many sheets. Collated jobs go to
// CUPS with -n and collate=true, which every queue honours. When poppler's pdfseparate/pdfunite
// are missing, an uncollated job falls back to `-n copies -o collate=false`.
#include <memory>
#include <string>

#include "base/StringTable.h"
#include "workbook/WorkbookDelivery.h"

namespace quillo {

struct DeliveryOptions {
    std::string destination;        // CUPS destination; empty: the default destination
    std::string showFolder;         // where shown lists are kept; empty: per-user cache folder
    std::string showProfileDir;     // Calc profile for showing; empty: LibreOfficeRunner's
    int convertTimeoutMs = 120000;  // one LibreOffice conversion
    int printTimeoutMs = 30000;     // one lp / pdf tool run
    int showTimeoutMs = 60000;      // until the shown list's window is up
    // Shown lists older than this are removed when the next list is shown: by then Calc has long
    // made its untitled copy of them.
    int keepShownSeconds = 3600;
};

class LibreOfficeDelivery : public WorkbookDelivery {
public:
    explicit LibreOfficeDelivery(DeliveryOptions options = {});

    // Converts the workbook to PDF and submits pages fromPage..toPage, `copies` copies (below 1:
    // one copy), to the destination. Returns when CUPS has accepted the job. Every temporary file
    // is removed before it returns.
    void Print(const std::string& xlsxPath, int fromPage, int toPage, int copies, bool collate) override;

    // The PDF that Print would submit (before copies and page ranges), moved to pdfPath.
    void ConvertToPdf(const std::string& xlsxPath, const std::string& pdfPath) override;
    // Whether the office suite that converts is installed.
    bool CanConvertToPdf() override;

    // Takes over the file (moved into the show folder as "<title>.xlsx", WorkbookOutput's emptied
    // private folder removed), opens it in Calc as a new untitled document and returns once its
    // window is up. Without LibreOffice the desktop's default application for .xlsx opens it.
    // When the list cannot be shown (stopped, no window in time, no application) its copy is
    // removed and nothing started for it keeps running.
    void Show(const std::string& xlsxPath, const std::string& title) override;

    // After a successful Print: the CUPS job id ("PDF-12"), and the number of pages sent (all
    // copies counted when the copies were made here).
    const std::string& LastJobId() const { return lastJobId_; }
    int LastSheetsSent() const { return lastSheetsSent_; }
    // After Show: the file Calc was given, and the launcher's process id (0 when the desktop
    // opened it).
    const std::string& LastShownFile() const { return lastShownFile_; }
    long long LastShowPid() const { return lastShowPid_; }

    // The per-user folder of shown lists.
    static std::string DefaultShowFolder();

private:
    // The printed form of the workbook: LibreOffice's PDF of it, made in `folder`; its path.
    // Failures are thrown with the user's text.
    // `noSuite`: what the user is told when the office suite is not installed.
    std::string PrintedPdf(const std::string& xlsxPath, const std::string& folder, StringId noSuite) const;

    DeliveryOptions options_;
    std::string lastJobId_;
    int lastSheetsSent_ = 0;
    std::string lastShownFile_;
    long long lastShowPid_ = 0;
};

}  // namespace quillo
