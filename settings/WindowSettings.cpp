/*
 * Converts between the stored settings and the settings window's choices. Reading turns each raw
 * stored integer into a valid choice: flags by non-zero, places by range with fallbacks, spin
 * values by their low 16 bits and a clamp, and unknown output methods into Show. Saving writes
 * them back after two checks. The rest serves the window: finding the stored template in the list,
 * loading a template's field headings as sort-key lists, the last-run line and the narrow and wide
 * widths.
 */
#include "settings/WindowSettings.h"

#include <algorithm>
#include <cstdint>

#include "base/Cp932.h"
#include "base/Messenger.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"
#include "template/TemplatePath.h"

namespace quillo {

namespace {

// Where the date and the page numbers go when their stored code is no place at all.
constexpr int kDateFallback = 1;  // header centre
constexpr int kPageFallback = 4;  // footer centre

// Any code outside 0 to PositionCount-1, negative ones included, gives the fallback: stored -1
// gives it, and stored 0 is kept.
int PositionCode(int32_t stored, int fallback) { return stored >= 0 && stored < PositionCount ? stored : fallback; }

const char* const kLastRunJoin = "、出力時間：";

}  // namespace

int SpinPosition(int32_t stored, int low, int high) {
    // Only the low 16 bits count, read as signed: stored 0x00010005 gives 5, and stored 0xFFFF
    // gives -1, which the clamp raises to `low`.
    const int16_t position = static_cast<int16_t>(static_cast<uint32_t>(stored) & 0xFFFFu);
    return std::clamp<int>(position, low, high);
}

WindowChoices ReadWindowChoices() {
    WindowChoices c;
    c.templateName = settings::TemplateName.Read();
    c.key1 = settings::FirstSortKey.ReadInWindow();
    c.key2 = settings::SecondSortKey.ReadInWindow();
    c.sort = settings::Sort.ReadInWindow() != 0;
    c.descending = settings::SortDescending.ReadInWindow() != 0;
    c.newPagePerGroup = settings::NewPagePerGroup.ReadInWindow() != 0;
    c.numberPerGroup = settings::NumberPerGroup.ReadInWindow() != 0;
    // The fallback here is -1, so a group-name place out of range becomes no place instead of a
    // default one.
    c.groupNamePosition = PositionCode(settings::GroupNamePlace.ReadInWindow(), -1);
    c.copies = SpinPosition(settings::PrintCopies.ReadInWindow(), CopiesMin, CopiesMax);
    const int32_t method = settings::ListOutputMethod.ReadInWindow();
    // Any stored value other than PrintOnly's, SaveAsFile's or SaveAsPdf's gives Show.
    c.method = method == static_cast<int32_t>(OutputMethod::PrintOnly)    ? OutputMethod::PrintOnly
               : method == static_cast<int32_t>(OutputMethod::SaveAsFile) ? OutputMethod::SaveAsFile
               : method == static_cast<int32_t>(OutputMethod::SaveAsPdf)  ? OutputMethod::SaveAsPdf
                                                                           : OutputMethod::Show;
    c.headerFooter = settings::HeaderFooter.ReadInWindow() != 0;
    c.dateSet = settings::PrintDateOn.ReadInWindow() != 0;
    c.pageSet = settings::PageNumbersOn.ReadInWindow() != 0;
    c.datePosition = PositionCode(settings::PrintDatePlace.ReadInWindow(), kDateFallback);
    c.pagePosition = PositionCode(settings::PageNumberPlace.ReadInWindow(), kPageFallback);
    c.recordLimit = SpinPosition(settings::RecordLimit.ReadInWindow(), RecordLimitMin, RecordLimitMax);
    return c;
}

// Joins the stored count-and-pages text and the run time with kLastRunJoin, both as stored.
std::string LastRunLine() { return settings::LastCountAndPages.Read() + kLastRunJoin + settings::LastRunTime.Read(); }

SaveResult SaveWindowChoices(const WindowChoices& c, bool listHasTemplates, Messenger& messenger, QObject* owner) {
    // Without any template in the list, nothing at all is written.
    if (!listHasTemplates) {
        messenger.ShowMessage(owner, "", StringId::NoTemplate, StyleInformation);
        return SaveResult::NoTemplate;
    }
    settings::TemplateName.Write(c.templateName);
    settings::FirstSortKey.Write(c.key1);
    settings::SecondSortKey.Write(c.key2);
    settings::Sort.Write(c.sort ? 1 : 0);
    settings::SortDescending.Write(c.descending ? 1 : 0);
    settings::NewPagePerGroup.Write(c.newPagePerGroup ? 1 : 0);
    settings::NumberPerGroup.Write(c.numberPerGroup ? 1 : 0);
    settings::GroupNamePlace.Write(c.groupNamePosition);
    settings::PrintCopies.Write(c.copies);
    settings::ListOutputMethod.Write(static_cast<int32_t>(c.method));
    settings::HeaderFooter.Write(c.headerFooter ? 1 : 0);
    settings::PrintDateOn.Write(c.dateSet ? 1 : 0);
    settings::PageNumbersOn.Write(c.pageSet ? 1 : 0);
    // Compared whatever the switches say: the refused pair stays refused when they are turned on.
    if (c.datePosition == c.pagePosition) {
        messenger.ShowMessage(owner, "", StringId::DateAndPageInOnePlace, StyleInformation);
        // On SamePlace the settings above are already written, but the two places and the record
        // limit keep their stored values.
        return SaveResult::SamePlace;
    }
    settings::PrintDatePlace.Write(c.datePosition);
    settings::PageNumberPlace.Write(c.pagePosition);
    settings::RecordLimit.Write(c.recordLimit);
    return SaveResult::Saved;
}

int PreselectedTemplate(const std::vector<std::string>& names, const std::string& stored) {
    // With no stored name, the first template is taken, or -1 for an empty list.
    if (stored.empty()) return names.empty() ? -1 : 0;
    // Both sides go through UpperCaseName before comparing, and the first match wins.
    const std::string wanted = UpperCaseName(stored);
    for (size_t i = 0; i < names.size(); ++i)
        if (UpperCaseName(names[i]) == wanted) return static_cast<int>(i);
    // A stored name no longer in the list gives -1, not the first entry.
    return -1;
}

bool LoadKeyNames(const std::string& folder, const std::string& name, KeyLists& lists, Messenger& messenger,
                  QObject* owner) {
    TemplateModel model;
    // On failure `lists` is left untouched, because the new lists are built apart and moved in
    // only at the end.
    if (!LoadTemplate(TemplatePath(folder, name), model, messenger, owner)) return false;
    KeyLists loaded;
    // The second list starts with the no-second-key entry, so heading i sits at index i in the
    // first list and at i+1 in the second.
    loaded.second.push_back(StringText(StringId::NoSecondKey));
    for (const std::string& heading : model.FieldHeadings()) {
        // Headings are held as CP932 in the template and are listed as UTF-8.
        std::string text = cp932::ToUtf8Lossy(heading);
        loaded.second.push_back(text);
        loaded.first.push_back(std::move(text));
    }
    lists = std::move(loaded);
    return true;
}

// The float product is truncated toward zero, so any fraction of a pixel is dropped.
int NarrowWidth(int fullWidth) { return static_cast<int>(static_cast<float>(fullWidth) * 0.71f); }

// 1.4084507 is about 1/0.71, so this roughly reverses NarrowWidth; with truncation in both steps,
// the round trip need not give back the original width.
int WideWidth(int narrowWidth) { return static_cast<int>(static_cast<float>(narrowWidth) * 1.4084507f); }

}  // namespace quillo
