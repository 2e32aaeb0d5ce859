#pragma once
// Helpers for the intake tests: a template built from a list of field cells (and the shared
// private folder for input and code files).
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "template/TemplateModel.h"

namespace quillo::test {

struct FieldCellSource {
    int fieldNumber;
    std::string codeFilePath;  // CP932; non-empty turns conversion on
};

// A template whose valid cells alternate ordinary cells and the given field cells.
inline TemplateModel MakeTemplate(const std::vector<FieldCellSource>& fieldCells) {
    TemplateModel m;
    int n = 0;
    for (const auto& cell : fieldCells) {
        m.cells[n++].isFieldCell = 0;  // an ordinary heading cell between field cells
        TemplateCell& c = m.cells[n++];
        c.isFieldCell = 1;
        c.fieldNumber = static_cast<uint16_t>(cell.fieldNumber);
        if (!cell.codeFilePath.empty()) {
            SetFixedString(c.codeFilePath, cell.codeFilePath);
            c.codeConversion = 1;
        }
    }
    m.layout.cellCount = static_cast<uint16_t>(n);
    return m;
}

}  // namespace quillo::test
