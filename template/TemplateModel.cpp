/*
 * Counts the field cells among the first cellCount records, never reading past the table's
 * capacity.
 */
#include "template/TemplateModel.h"

namespace quillo {

int TemplateModel::FieldCellCount() const {
    int n = 0;
    for (int i = 0; i < layout.cellCount && i < CellTableCapacity; ++i)
        if (cells[i].isFieldCell == 1) ++n;
    return n;
}

}  // namespace quillo
