#include "template/TemplateModel.h"

namespace quillo {

// The heading of each field cell is the text of the record N places before the first field cell
// (N = number of field cells): the row of headings above the first tier, read in record order.
// When fewer than N records precede the first field cell, the missing headings are empty
// strings; records before the table are never read.
std::vector<std::string> TemplateModel::FieldHeadings() const {
    const int n = FieldCellCount();
    std::vector<std::string> headings;
    if (n == 0) return headings;
    int first = 0;
    while (first < layout.cellCount && cells[first].isFieldCell != 1) ++first;
    headings.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int k = first - n + i;
        headings.push_back(k < 0 ? std::string() : FixedString(cells[k].text));
    }
    return headings;
}

}  // namespace quillo
