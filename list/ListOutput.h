#pragma once
// What the settings say about the way a list leaves the program: the output method, the copies
// to print and the header and footer. The batch run reads them when it hands the list over.
#include "base/Settings.h"

namespace quillo {

struct ListOutput {
    OutputMethod method = OutputMethod::SaveAsFile;  // OutHouhou
    int copies = 1;              // PrintSuu: its low 16 bits, as a signed 16-bit count
    bool headerFooter = false;   // HeaderFooter: the program sets the header and footer
    bool printDate = false;      // InsatuNichijiSet
    bool printPages = false;     // InsatuPageSet
    int datePosition = 1;        // InsatuNichijiPos: a header/footer position code
    int pagePosition = 1;        // InsatuPagePos
    int groupNamePosition = -1;  // GroupMeiPos: where a grouped list names its group; -1 nowhere
};

// The settings as they stand now, with the list's defaults.
ListOutput ReadListOutput();

}  // namespace quillo
