/*
 * Reads the list output settings into one ListOutput value.
 */
#include "excel/ListOutput.h"

#include <cstdint>

namespace quillo {

ListOutput ReadListOutput() {
    ListOutput out;
    // The stored number is cast without a check, so any value outside the enumerators passes
    // through as it is.
    out.method = static_cast<OutputMethod>(settings::OutHouhou.Read());
    // Only the low 16 bits are kept, read as signed: 65537 gives 1, and 65535 gives -1.
    out.copies = static_cast<int16_t>(settings::PrintSuu.Read() & 0xFFFF);
    out.headerFooter = settings::HeaderFooter.Read() != 0;
    out.printDate = settings::InsatuNichijiSet.Read() != 0;
    out.printPages = settings::InsatuPageSet.Read() != 0;
    out.datePosition = settings::InsatuNichijiPos.Read();
    out.pagePosition = settings::InsatuPagePos.Read();
    return out;
}

}  // namespace quillo
