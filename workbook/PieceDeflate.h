#pragma once
// The big parts of a workbook file (the sheet, the shared strings) are printed in pieces, and
// each piece is compressed on its own as a run of raw deflate blocks that ends on a byte
// boundary without closing the stream (a sync flush); only the last piece of a part closes it.
// Laid end to end, the pieces of a part are one valid deflate stream, and its CRC follows from
// the pieces' CRCs. So the pieces can be printed and compressed side by side on every core.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "workbook/XmlOut.h"

namespace quillo {

// Appends one piece of a part's text to `out` (which arrives empty).
using PiecePrinter = std::function<void(XmlOut& out)>;

struct PartPlan {
    std::string name;  // the part's name in the package
    std::vector<PiecePrinter> pieces;
};

struct DeflatedPart {
    std::string name;
    std::vector<std::string> blocks;  // the compressed pieces in order: one deflate stream
    uint32_t crc = 0;                 // CRC-32 of the uncompressed text
    uint64_t size = 0;                // bytes of the uncompressed text
    uint64_t compressedSize = 0;
};

// Prints and compresses every piece of every part on up to `threads` threads (the caller's
// included) at zlib's compression `level`. An exception of a printer, or a failure of the
// compressor (a Failure), is passed on once every thread has stopped.
std::vector<DeflatedPart> DeflateParts(const std::vector<PartPlan>& parts, int level, int threads);

// The number of threads worth using here: the machine's cores, at most four.
int CompressionThreads();

}  // namespace quillo
