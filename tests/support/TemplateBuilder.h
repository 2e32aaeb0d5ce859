#pragma once
// Templates for tests, put together cell by cell.
#include <cstdint>
#include <string>

#include "support/Sjis.h"
#include "template/TemplateModel.h"

namespace quillo::test {

// Builds a template cell by cell, in the order capture would visit them.
struct TemplateBuilder {
    TemplateModel tpl;

    TemplateCell& Cell(int column, int row, int columnSpan = 1, int rowSpan = 1) {
        TemplateCell& c = tpl.cells[tpl.layout.cellCount++];
        c = TemplateCell{};
        c.column = column;
        c.row = row;
        c.columnSpan = columnSpan;
        c.rowSpan = rowSpan;
        c.fontSize = 11;
        SetFixedString(c.fontName, Sjis("ＭＳ Ｐゴシック"));
        return c;
    }
    TemplateCell& Text(int column, int row, const std::string& utf8, int columnSpan = 1, int rowSpan = 1) {
        TemplateCell& c = Cell(column, row, columnSpan, rowSpan);
        SetFixedString(c.text, Sjis(utf8));
        return c;
    }
    TemplateCell& Field(int column, int row, uint16_t field, int columnSpan = 1, int rowSpan = 1) {
        TemplateCell& c = Cell(column, row, columnSpan, rowSpan);
        c.isFieldCell = 1;
        c.fieldNumber = field;
        SetFixedString(c.text, "F" + std::to_string(field));
        return c;
    }
};

}  // namespace quillo::test
