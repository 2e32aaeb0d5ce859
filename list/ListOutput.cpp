/*
 * Reads the list-output settings into one ListOutput, turning the on/off settings into bools.
 */
#include "list/ListOutput.h"

#include <cstdint>

namespace quillo {

ListOutput ReadListOutput() {
    ListOutput out;
    out.method = static_cast<OutputMethod>(settings::ListOutputMethod.Read());
    // Keeps the low 16 bits as a signed count: 65537 gives 1.
    out.copies = static_cast<int16_t>(settings::PrintCopies.Read() & 0xFFFF);
    out.headerFooter = settings::HeaderFooter.Read() != 0;
    out.printDate = settings::PrintDateOn.Read() != 0;
    out.printPages = settings::PageNumbersOn.Read() != 0;
    out.datePosition = settings::PrintDatePlace.Read();
    out.pagePosition = settings::PageNumberPlace.Read();
    out.groupNamePosition = settings::GroupNamePlace.Read();
    return out;
}

}  // namespace quillo
