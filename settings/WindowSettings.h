#pragma once
// What the settings window shows and stores, without its widgets: the values read when it opens
// (with the window's own defaults and the rules for stored values out of range), the order in
// which saving stores them, the template it preselects, the sort keys a template offers, and the
// window's width with and without the notes panel.
#include <string>
#include <vector>

#include "base/Settings.h"

class QObject;

namespace quillo {

class Messenger;

inline constexpr int CopiesMin = 1;
inline constexpr int CopiesMax = 999;
inline constexpr int RecordLimitMin = 1000;
inline constexpr int RecordLimitMax = 10000;

// The choices of the window, as read at its opening and as saved.
struct WindowChoices {
    std::string templateName;  // UTF-8; empty: none selected
    int key1 = 0;              // index in the first key list, -1 for none
    int key2 = 0;              // index in the second key list (0: no second key), -1 for none
    bool sort = false;
    bool descending = false;
    bool newPagePerGroup = false;  // a new page whenever the first key's value changes
    bool numberPerGroup = false;   // the running number from 1 in each group
    int groupNamePosition = -1;    // where the group's name is printed: position code 0-5, -1 nowhere
    int copies = CopiesMin;
    OutputMethod method = OutputMethod::Show;
    bool headerFooter = false;
    bool dateSet = false;
    bool pageSet = false;
    int datePosition = 1;      // position code 0-5
    int pagePosition = 4;      // position code 0-5
    int recordLimit = RecordLimitMin;
};

// The position a spin control of range low..high takes for a stored value: its low 16 bits as a
// signed number, brought into the range.
int SpinPosition(int32_t stored, int low, int high);

// Every stored choice with the window's defaults: an output method other than 0, 1 and 3 shows
// the list; a position code outside 0-5 is header centre for the date and footer centre for the
// page numbers; copies and the record limit as their spin controls take them.
WindowChoices ReadWindowChoices();

// The last-run line: the stored record and page counts, then the stored duration.
std::string LastRunLine();

enum class SaveResult { NoTemplate, SamePlace, Saved };

// Stores `choices` in this order, each at once: with no template in the list, nothing
// (NoTemplate, information icon); otherwise the template name, the keys, the sort choices (with the
// groups), the copies, the output method and the header/footer switches; then, when the date and the page
// numbers would share a place (whatever the switches say), DateAndPageInOnePlace (information
// icon) and nothing more; else the two positions and the record limit.
SaveResult SaveWindowChoices(const WindowChoices& choices, bool listHasTemplates, Messenger& messenger,
                             QObject* owner);

// The entry of `names` to select for the stored template name: entry 0 when none is stored,
// else the entry equal to it as a whole with letter case ignored, else -1 (none).
int PreselectedTemplate(const std::vector<std::string>& names, const std::string& stored);

// The sort keys of a template: the column headings of its field cells (UTF-8), for the first
// key list; the second list has "no second key" before them.
struct KeyLists {
    std::vector<std::string> first;
    std::vector<std::string> second;
};

// Loads template `name` of `folder` and gives its key lists. False when the file cannot be read
// (the loader has shown why); `lists` is then left as it was.
bool LoadKeyNames(const std::string& folder, const std::string& name, KeyLists& lists, Messenger& messenger,
                  QObject* owner);

// The window's width without the notes panel, from its full width, and back: 0.71 and its
// inverse, each multiplied in single precision and truncated.
int NarrowWidth(int fullWidth);
int WideWidth(int narrowWidth);

}  // namespace quillo
