#pragma once
// A finished workbook handed to a WorkbookDelivery: printed, made into a PDF or shown, each
// time from a private temporary .xlsx of it. The copy that is printed or made a PDF carries the
// date and time of its printing in its header and footer (PrintStamp.h); the model keeps the
// codes, so that a later save prints the date of its own printing.
#include <string>

#include <QDateTime>

#include "workbook/WorkbookDelivery.h"
#include "workbook/WorkbookModel.h"

namespace quillo {

// Pages fromPage..toPage, `copies` copies. Throws as the delivery does. `printTime` is the time
// the pages carry (invalid: now); a list printed after its preview carries the preview's.
void PrintWorkbook(WorkbookModel& model, WorkbookDelivery& delivery, int fromPage, int toPage, int copies, bool collate,
                   const QDateTime& printTime = {});

// The PDF that printing would send, at `target`, replaced only by a complete new one. The place
// is taken before the conversion starts: a Failure with the save's message and errno
// (SaveRefusal) when the system refuses it; a failed conversion throws as the delivery does.
void ExportWorkbookPdf(WorkbookModel& model, WorkbookDelivery& delivery, const std::string& target,
                       const QDateTime& printTime = {});

// The PDF that printing would send, with the pages carrying `printTime` and numbered as pages of
// a list of `pageTotal` pages (0: of this workbook), written at `pdfPath` (a private temporary
// file of the caller). The preview's conversion; throws as the delivery does.
void ConvertWorkbookPdf(WorkbookModel& model, WorkbookDelivery& delivery, const QDateTime& printTime, int pageTotal,
                        const std::string& pdfPath);

// Opens the workbook in the spreadsheet application under `title` (UTF-8; empty: "list"). The
// copy it is shown from stays in its private folder for the application to read.
void ShowWorkbook(const WorkbookModel& model, WorkbookDelivery& delivery, const std::string& title);

}  // namespace quillo
