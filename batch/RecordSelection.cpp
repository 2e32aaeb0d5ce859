/*
 * Keeps one mark per record of a RecordTable and works on that table in place. Row moves swap the
 * table's slots along with the marks, so the shown order is always the table's order, and Apply
 * reorders the table down to the marked rows. onCount_ is adjusted by every mark change, so the
 * counts in the column-0 title need no scan. The three layout functions share Stacked, which
 * splits the height between the list and the record box while keeping both least heights.
 */
#include "batch/RecordSelection.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/Cp932.h"
#include "data/RecordTable.h"

namespace quillo {

RecordSelection::RecordSelection(RecordTable& table, std::vector<std::string> headings)
    : table_(table), headings_(std::move(headings)) {
    rows_ = table_.RecordCount();
    // Headings beyond SlotsPerRecord are dropped, so columns_ never exceeds the slots a record
    // has.
    columns_ = std::min<int>(static_cast<int>(headings_.size()), SlotsPerRecord);
    // The length is in bytes and covers only the kept columns; RecordBoxText pads every heading to
    // it.
    for (int c = 0; c < columns_; ++c) maxHeadingLength_ = std::max(maxHeadingLength_, headings_[c].size());
    // Every record starts marked, so an untouched selection makes Apply return KeptAll.
    marks_.assign(static_cast<size_t>(rows_), 1);
    onCount_ = rows_;
}

const std::string& RecordSelection::Cell(int r, int c) const { return table_.Slot(r, c); }

void RecordSelection::Flip(int r) {
    marks_[r] = marks_[r] ? 0 : 1;
    // r must be in range; there is no check here, and the dialog's FlipRow checks it before
    // calling.
    onCount_ += marks_[r] ? 1 : -1;
}

void RecordSelection::SetAll(bool on) {
    std::fill(marks_.begin(), marks_.end(), on ? 1 : 0);
    onCount_ = on ? rows_ : 0;
}

void RecordSelection::InvertAll() {
    for (auto& m : marks_) m = m ? 0 : 1;
    // The marked count after inverting is the old unmarked count: 10 rows with 3 marked gives 7.
    onCount_ = rows_ - onCount_;
}

void RecordSelection::Swap(int a, int b) {
    // Only slots 0..columns_-1 are exchanged, together with the mark, so a record's shown fields
    // and its mark move as one.
    for (int c = 0; c < columns_; ++c) std::swap(table_.Slot(a, c), table_.Slot(b, c));
    std::swap(marks_[a], marks_[b]);
}

bool RecordSelection::MoveUp(int r) {
    // This is false for row 0, and for any negative row or row at or beyond rows_.
    if (r <= 0 || r >= rows_) return false;
    Swap(r, r - 1);
    return true;
}

bool RecordSelection::MoveDown(int r) {
    // The last row cannot move down; with no rows every r fails because rows_ - 1 is -1.
    if (r < 0 || r >= rows_ - 1) return false;
    Swap(r, r + 1);
    return true;
}

std::string RecordSelection::ColumnZeroTitle() const {
    const std::string h = columns_ > 0 ? cp932::ToUtf8Lossy(headings_[0]) : std::string();
    char counts[64];
    // The ○ count comes first and then the × count: 7 marked of 10 rows gives " (7-3件)" after
    // heading 0.
    std::snprintf(counts, sizeof counts, " (%d-%d件)", OnCount(), OffCount());
    return h + counts;
}

std::string RecordSelection::RecordBoxText(int r) const {
    std::string out;
    for (int c = 0; c < columns_; ++c) {
        out += headings_[c];
        // Padding counts bytes. A 4-byte heading gets 4 blanks when the longest heading is 8
        // bytes, and a double-byte character counts as two.
        out.append(maxHeadingLength_ - headings_[c].size(), ' ');
        out += "\x81\x46";  // "：" in CP932
        out += table_.Slot(r, c);
        out += "\r\n";
    }
    return out;
}

RecordSelection::Outcome RecordSelection::Apply() {
    // All rows are marked, so the table is left untouched and no order is built.
    if (onCount_ == rows_) return Outcome::KeptAll;
    // Returns before Reorder, so the table keeps every record.
    if (onCount_ == 0) return Outcome::NoneMarked;
    std::vector<int> order;
    order.reserve(static_cast<size_t>(onCount_));
    // The order holds the marked rows in their shown order: marks 1,0,1 give {0, 2}.
    for (int r = 0; r < rows_; ++r)
        if (marks_[r]) order.push_back(r);
    table_.Reorder(order);
    return Outcome::Filtered;
}

namespace {

constexpr int kListBoxGap = 2;       // the box's top below the list's bottom
constexpr int kBoxBeyondClient = 2;  // the box's bottom below the client's bottom
constexpr int kSideMargins = 8;      // left and right of the list and the box together

// The list at left, top, width, and the box below it boxHeight high as far as the least heights
// allow: the list keeps its least height while the box has more than its own to give.
SelectionLayout Stacked(int left, int top, int width, int clientHeight, int boxHeight) {
    // This is the height from the list top down to 2 px beyond the client bottom, less the gap.
    // For example, client 400 and top 60 give 402 - 60 - 2 = 340.
    const int bothHeights = clientHeight + kBoxBeyondClient - top - kListBoxGap;
    // The box gets what it asks for, cut so that the list keeps MinListHeight, but never less than
    // MinBoxHeight. With 340 and a request of 300: min(300, 240) = 240, so the list gets 100. With
    // 150 the box still gets 80 and the list only 70.
    const int box = std::max(std::min(boxHeight, bothHeights - MinListHeight), MinBoxHeight);
    const int listHeight = bothHeights - box;
    return {QRect(left, top, width, listHeight), QRect(left, top + listHeight + kListBoxGap, width, box)};
}

}  // namespace

SelectionLayout OpeningLayout(const QRect& list, std::optional<int> chosenListHeight, int clientHeight) {
    // The box gets what a chosen list height leaves: top 60, chosen 200 and client 400 give 402 -
    // 262 = 140. Without a choice the box asks only for its least height, so the list takes the
    // rest.
    const int boxHeight = chosenListHeight
                              ? clientHeight + kBoxBeyondClient - (list.top() + *chosenListHeight + kListBoxGap)
                              : MinBoxHeight;
    return Stacked(list.left(), list.top(), list.width(), clientHeight, boxHeight);
}

SelectionLayout ResizeLayout(const SelectionLayout& now, int clientWidth, int clientHeight) {
    // Passing the box's current height as its request makes the list take the whole change in
    // height.
    return Stacked(now.list.left(), now.list.top(), clientWidth - kSideMargins, clientHeight, now.box.height());
}

SelectionLayout SplitterLayout(const SelectionLayout& now, int startY, int releaseY) {
    // The upper clamp is applied last, so when both limits cannot hold the box's least height
    // wins.
    int y = std::max(releaseY, now.list.top() + MinListHeight);
    y = std::min(y, now.box.top() + now.box.height() - MinBoxHeight);
    // The change is measured from where the drag started, not from the list's current bottom.
    const int d = y - startY;
    SelectionLayout l = now;
    l.list.setHeight(now.list.height() + d);
    l.box.setTop(now.box.top() + d);  // the bottom stays
    return l;
}

}  // namespace quillo
