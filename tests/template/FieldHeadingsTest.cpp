/*
 * Checks TemplateModel::FieldHeadings against a table of small templates. With N field cells among
 * the first cellCount records, the expected headings are the texts of the N records just before
 * the first field cell, one heading per field cell. When fewer records precede that cell, empty
 * texts pad the front, and with no field cell there is no heading.
 */
#include <gtest/gtest.h>

#include "base/Cp932.h"
#include "template/TemplateModel.h"

using namespace quillo;

namespace {

// Builds a model from a compact description: a text per cell, "*" marking a field cell.
TemplateModel Model(const std::vector<std::string>& cells, int cellCount = -1) {
    TemplateModel m;
    for (size_t i = 0; i < cells.size(); ++i) {
        std::string t = cells[i];
        // A leading "*" marks a field cell and is stripped, so "*F1" stores the text "F1".
        if (!t.empty() && t[0] == '*') {
            m.cells[i].isFieldCell = 1;
            t = t.substr(1);
        }
        // Stored as CP932 like a loaded template; the dereference assumes every test text has a
        // CP932 form.
        SetFixedString(m.cells[i].text, *cp932::FromUtf8(t));
    }
    // A count of -1 takes every given cell; a smaller count leaves the later cells filled but
    // outside the template, which the "beyond the count" case relies on.
    m.layout.cellCount = static_cast<uint16_t>(cellCount < 0 ? cells.size() : cellCount);
    return m;
}

std::vector<std::string> Utf8(const std::vector<std::string>& v) {
    std::vector<std::string> out;
    // Headings come back as CP932 and are compared in UTF-8.
    for (const auto& s : v) out.push_back(*cp932::ToUtf8(s));
    return out;
}

}  // namespace

TEST(FieldHeadings, TextsOfTheNRecordsBeforeTheFirstFieldCell) {
    const struct {
        const char* what;
        std::vector<std::string> cells;
        int cellCount;
        std::vector<std::string> expected;
    } cases[] = {
        {"heading row above the tier", {"講習受講希望者一覧表", "氏名", "住所", "電話", "*F1", "*F2", "*F3"}, -1, {"氏名", "住所", "電話"}},
        {"field cells spread over rows: still the N records before the first", {"題", "No", "氏名", "*No", "*F1", "備考", "*F2"}, -1, {"題", "No", "氏名"}},
        {"fewer records before the first field cell", {"見出し", "*F1", "*F2", "*F3"}, -1, {"", "", "見出し"}},
        {"field cell first", {"*F1", "*F2"}, -1, {"", ""}},
        {"no field cell", {"a", "b"}, -1, {}},
        {"field cells beyond the count do not count", {"a", "b", "*F1", "*F2"}, 3, {"b"}},
        {"empty template", {}, 0, {}},
    };
    for (const auto& c : cases) {
        const TemplateModel m = Model(c.cells, c.cellCount);
        const auto headings = m.FieldHeadings();
        // Ties the number of headings to FieldCellCount, for example 3 headings for the three
        // field cells of the first case.
        EXPECT_EQ(static_cast<int>(headings.size()), m.FieldCellCount()) << c.what;
        EXPECT_EQ(Utf8(headings), c.expected) << c.what;
    }
}
