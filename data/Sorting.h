#pragma once
// Ordering the records of a run by one or two key slots, textually by CP932 character codes.
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

class Messenger;
class Progress;
class RecordTable;
struct TemplateModel;

// Character-wise CP932 comparison: a double-byte character counts as lead * 256 + trail, a
// single byte as its value; a shorter prefix is smaller. <0, 0, >0.
int CompareCp932(std::string_view a, std::string_view b);

// The sort key of a row: the first key slot alone, or with a second key the first key slot
// padded with blanks to width bytes followed by the second key slot. A slot outside 0-99 reads as
// empty.
std::string BuildSortKey(const RecordTable& table, int row, int first, int second, size_t width);

// Sorts the first RecordCount rows in place by slot `first` and, when second >= 0, slot `second`;
// ascending unless descending. Records with equal keys come out in the reverse of their current
// order, in both directions. A first key below 0 names no slot: the rows keep their order. A
// second key below 0 means no second key. Advances progress once per placed row (position
// 1..n). Fails only when memory runs out (OutOfMemory), leaving the table unchanged.
bool SortRecords(RecordTable& table, int first, int second, bool descending, Progress& progress,
                 Messenger& messenger);

// The key description of the status line, UTF-8:
// "第１キー：<name>，第２キー：<name or 【設定しない】>". headings are CP932.
std::string SortKeyDescription(const std::vector<std::string>& headings, int first, int second);

// The sort step of a run: key1Cmb, key2Cmb and sortJun as stored in the settings (first =
// key1Cmb, second = key2Cmb - 1, descending when sortJun is nonzero). Sets the status line to
// StatusSorting + "[" + description + "]", the position to 0, sorts, then StatusSortDone +
// "[...]".
bool SortStep(RecordTable& table, const std::vector<std::string>& headings, int key1Cmb, int key2Cmb,
              int sortJun, Progress& progress, Messenger& messenger);

// The same, reading Key1Cmb, Key2Cmb and SortJun (section Setting, default 0) and the headings
// of model.
bool SortStepFromSettings(RecordTable& table, const TemplateModel& model, Progress& progress,
                          Messenger& messenger);

}  // namespace quillo
