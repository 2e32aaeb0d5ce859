#pragma once
// The last steps of a list: saved next to the input files, printed, made a PDF or shown, as the
// job's output method says.
#include "list/GenerateList.h"
#include "workbook/WorkbookModel.h"
#include "workbook/WorkbookWriter.h"  // SaveRefusal

namespace quillo {

// Delivers the finished workbook. Printing, the PDF and showing go through job.delivery; a job
// without one that must print or show is a broken contract (InternalFault).
void DeliverList(ListJob& job, WorkbookModel& model);

// The file name a list is saved under: folder + heading + ".xlsx".
std::string ListFileName(const std::string& outputFolder, const std::string& heading);

// The file name a list is saved under as a PDF: folder + heading + ".pdf".
std::string PdfFileName(const std::string& outputFolder, const std::string& heading);

// True when the heading can name one file in the output folder.
bool UsableFileName(const std::string& heading);

}  // namespace quillo
