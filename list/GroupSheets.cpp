/*
 * Splits a grouped list into one sheet section per group, so that each group's value can stand in
 * the header or footer of its own pages. SheetNamesOf makes distinct sheet names from the groups'
 * key values. WithGroupName adds a value to one header or footer part, within the length the three
 * parts share. AddGroupSheets walks the groups and gives each section the rows of its pages and
 * the model's six texts with the group's value added at one place.
 */
#include "list/GroupSheets.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "base/Settings.h"
#include "base/Utf8.h"
#include "list/ModelText.h"
#include "workbook/CellFormatCodes.h"

namespace quillo {

namespace {

constexpr size_t MaxSheetNameLength = 31;

// Sheet names differ regardless of the case of their letters.
std::string Folded(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

std::string WithGroupName(const std::array<std::string, 6>& texts, int part, const std::string& name) {
    // Parts 0-2 are the header and parts 3-5 the footer; only the three parts of the same one
    // share the length limit.
    const int first = part < 3 ? 0 : 3;
    size_t others = 0;
    for (int k = first; k < first + 3; ++k)
        if (k != part && !texts[k].empty()) others += 2 + utf8::CharacterCount(texts[k]);
    const std::string& own = texts[part];
    // The own part counts its 2 even when empty, since it will hold the name, plus 1 for the space
    // before the name when it has text.
    const size_t used = others + 2 + utf8::CharacterCount(own) + (own.empty() ? 0 : 1);
    const size_t room = used < static_cast<size_t>(codes::MaxHeaderFooterLength)
                            ? codes::MaxHeaderFooterLength - used : 0;
    std::string escaped;
    size_t characters = 0;
    for (size_t i = 0; i < name.size();) {
        size_t len = 1;
        while (i + len < name.size() && (static_cast<unsigned char>(name[i + len]) & 0xC0) == 0x80) ++len;
        // The loop steps over a whole UTF-8 character (lead byte plus continuation bytes), which
        // counts as one character toward the room.
        const size_t width = name[i] == '&' ? 2 : 1;  // a code mark is written twice
        // For example, with a room of 3, "A&B" gives "A" (1) and then "&&" (2); "B" would need 4
        // and is dropped.
        if (characters + width > room) break;
        escaped += name[i] == '&' ? std::string("&&") : name.substr(i, len);
        characters += width;
        i += len;
    }
    // With no room for even one character, the part is left as it was.
    if (escaped.empty()) return own;
    return own.empty() ? escaped : own + " " + escaped;
}

std::vector<std::string> SheetNamesOf(const std::vector<std::string>& values) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (size_t k = 0; k < values.size(); ++k) {
        std::string name;
        for (char c : values[k]) name += std::string("[]:*?/\\").find(c) == std::string::npos ? c : '_';
        // A name may not begin or end with a quote, which the file uses to quote it.
        while (!name.empty() && name.front() == '\'') name.erase(0, 1);
        // Leading quotes are stripped before the cut to 31 characters and trailing ones after it,
        // so the cut cannot leave a quote at the end.
        name = std::string(utf8::FirstCharacters(name, MaxSheetNameLength));
        while (!name.empty() && name.back() == '\'') name.pop_back();
        // Comparison folds ASCII letters only, so "Tokyo" followed by "tokyo" gives "Tokyo" and
        // "2".
        if (name.empty() || taken.count(Folded(name))) name = std::to_string(k + 1);
        // If the number itself is already taken, suffixes _2, _3 and so on are tried until one is
        // free.
        for (int more = 2; taken.count(Folded(name)); ++more) name = std::to_string(k + 1) + "_" + std::to_string(more);
        taken.insert(Folded(name));
        names.push_back(std::move(name));
    }
    return names;
}

void AddGroupSheets(WorkbookModel& model, const ListGeometry& g, const ListGroups& groups, const RecordTable& records,
                    int tiersPerPage, int position) {
    model.sections.clear();
    // Sections are cleared first, so an ungrouped list or an invalid position leaves the model
    // with no sections.
    if (groups.firsts.empty() || position < 0 || position >= PositionCount || groups.keySlot < 0) return;
    const int count = records.RecordCount();
    std::vector<std::string> values;
    for (int first : groups.firsts) values.push_back(ModelText(records.Slot(first, groups.keySlot)));
    const std::vector<std::string> names = SheetNamesOf(values);
    int page = 0;
    for (size_t k = 0; k < groups.firsts.size(); ++k) {
        const int end = k + 1 < groups.firsts.size() ? groups.firsts[k + 1] : count;
        // The pages are rounded up per group: 5 records at 2 tiers give 4/2+1 = 3 pages.
        const int pages = std::max(1, (end - groups.firsts[k] - 1) / tiersPerPage + 1);
        SheetSection s;
        s.name = names[k];
        s.firstRow = static_cast<int>(g.RowsOf(page));
        // The end row is the first row of the next group's pages, so the sections are back to
        // back.
        s.endRow = static_cast<int>(g.RowsOf(page + pages));
        s.headerFooter = model.page.headerFooter;
        // The raw group value is added, not the sheet name, so characters that were replaced or
        // cut in the name still appear here.
        s.headerFooter[position] = WithGroupName(model.page.headerFooter, position, values[k]);
        model.sections.push_back(std::move(s));
        page += pages;
    }
}

}  // namespace quillo
