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
    columns_ = std::min<int>(static_cast<int>(headings_.size()), SlotsPerRecord);
    for (int c = 0; c < columns_; ++c) maxHeadingLength_ = std::max(maxHeadingLength_, headings_[c].size());
    marks_.assign(static_cast<size_t>(rows_), 1);
    onCount_ = rows_;
}

const std::string& RecordSelection::Cell(int r, int c) const { return table_.Slot(r, c); }

void RecordSelection::Flip(int r) {
    marks_[r] = marks_[r] ? 0 : 1;
    onCount_ += marks_[r] ? 1 : -1;
}

void RecordSelection::SetAll(bool on) {
    std::fill(marks_.begin(), marks_.end(), on ? 1 : 0);
    onCount_ = on ? rows_ : 0;
}

void RecordSelection::InvertAll() {
    for (auto& m : marks_) m = m ? 0 : 1;
    onCount_ = rows_ - onCount_;
}

void RecordSelection::Swap(int a, int b) {
    for (int c = 0; c < columns_; ++c) std::swap(table_.Slot(a, c), table_.Slot(b, c));
    std::swap(marks_[a], marks_[b]);
}

bool RecordSelection::MoveUp(int r) {
    if (r <= 0 || r >= rows_) return false;
    Swap(r, r - 1);
    return true;
}

bool RecordSelection::MoveDown(int r) {
    if (r < 0 || r >= rows_ - 1) return false;
    Swap(r, r + 1);
    return true;
}

std::string RecordSelection::ColumnZeroTitle() const {
    const std::string h = columns_ > 0 ? cp932::ToUtf8Lossy(headings_[0]) : std::string();
    char counts[64];
    std::snprintf(counts, sizeof counts, " (%d-%d件)", OnCount(), OffCount());
    return h + counts;
}

std::string RecordSelection::RecordBoxText(int r) const {
    std::string out;
    for (int c = 0; c < columns_; ++c) {
        out += headings_[c];
        out.append(maxHeadingLength_ - headings_[c].size(), ' ');
        out += "\x81\x46";  // "：" in CP932
        out += table_.Slot(r, c);
        out += "\r\n";
    }
    return out;
}

RecordSelection::Outcome RecordSelection::Apply() {
    if (onCount_ == rows_) return Outcome::KeptAll;
    if (onCount_ == 0) return Outcome::NoneMarked;
    std::vector<int> order;
    order.reserve(static_cast<size_t>(onCount_));
    for (int r = 0; r < rows_; ++r)
        if (marks_[r]) order.push_back(r);
    table_.Reorder(order);
    return Outcome::Filtered;
}

SelectionLayout OpeningLayout(const QRect& list, int listHeight, int clientHeight) {
    SelectionLayout l;
    l.list = QRect(list.left(), list.top(), list.width(), listHeight);
    const int boxTop = l.list.top() + listHeight + 2;
    l.box = QRect(list.left(), boxTop, list.width(), clientHeight + 2 - boxTop);
    return l;
}

SelectionLayout ResizeLayout(const QRect& list, int clientWidth, int clientHeight) {
    SelectionLayout l;
    const int width = clientWidth - 8;
    const int bottom = list.top() + list.height();  // one past the last row, as a window rectangle
    if (bottom > clientHeight - 80) {
        l.list = QRect(list.left(), list.top(), width, clientHeight - 80 - list.top());
        l.box = QRect(list.left(), clientHeight - 80 + 2, width, 80);
    } else {
        l.list = QRect(list.left(), list.top(), width, list.height());
        l.box = QRect(list.left(), bottom + 2, width, clientHeight - (bottom + 2));
    }
    return l;
}

SelectionLayout SplitterLayout(const SelectionLayout& now, int startY, int releaseY) {
    int y = std::max(releaseY, now.list.top() + 100);
    y = std::min(y, now.box.top() + now.box.height() - 80);
    const int d = y - startY;
    SelectionLayout l = now;
    l.list.setHeight(now.list.height() + d);
    l.box.setTop(now.box.top() + d);  // the bottom stays
    return l;
}

}  // namespace quillo
