#pragma once
// The last steps of a list: shown, printed or saved next to the input files, as the job's output
// method says, and the session ended.
#include "list/GenerateList.h"

namespace quillo {

void DeliverList(ListJob& job, ExcelSession& xl);

// The file name a list is saved under: folder + heading + ".xlsx".
std::string ListFileName(const std::string& outputFolder, const std::string& heading);

// The file name a list is saved under as a PDF: folder + heading + ".pdf".
std::string PdfFileName(const std::string& outputFolder, const std::string& heading);

// True when the heading can name one file in the output folder.
bool UsableFileName(const std::string& heading);

}  // namespace quillo
