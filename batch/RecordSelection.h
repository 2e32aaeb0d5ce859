#pragma once
// The record selection's state and rules, without widgets: one mark per record (○ output,
// × no output), moves that carry a record's slots and its mark, the column-0 title, the record
// box text, the final filtering of the record table, and the geometry rules of the window
// (resizing, splitter); the window's placement follows base/WindowPlacement.h.
#include <QRect>
#include <optional>
#include <string>
#include <vector>

namespace quillo {

class RecordTable;

class RecordSelection {
public:
    // headings: the field headings (CP932), one per column; columnCount field cells.
    RecordSelection(RecordTable& table, std::vector<std::string> headings);

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // Text of row r in column c (CP932).
    const std::string& Cell(int r, int c) const;
    const std::string& Heading(int c) const { return headings_[c]; }
    size_t MaxHeadingLength() const { return maxHeadingLength_; }

    bool Mark(int r) const { return marks_[r] != 0; }
    void Flip(int r);
    void SetAll(bool on);
    void InvertAll();
    int OnCount() const { return onCount_; }
    int OffCount() const { return rows_ - onCount_; }

    // Swaps row r with the row above / below: slots 0..Columns()-1 and the marks. False (and
    // nothing changes) at the top / bottom or for a row out of range.
    bool MoveUp(int r);
    bool MoveDown(int r);

    // "%s (%d-%d件)" from heading 0, the ○ count and the × count, UTF-8.
    std::string ColumnZeroTitle() const;

    // One line per column: heading padded with blanks to MaxHeadingLength() bytes, "：", the
    // text of row r in that column, "\r\n". CP932.
    std::string RecordBoxText(int r) const;

    enum class Outcome { KeptAll, Filtered, NoneMarked };
    // Keeps only the ○ records, in the shown order. NoneMarked leaves the table as it is.
    // Throws std::bad_alloc (table unchanged) when the new table cannot be made.
    Outcome Apply();

private:
    void Swap(int a, int b);

    RecordTable& table_;
    std::vector<std::string> headings_;
    int rows_ = 0;
    int columns_ = 0;
    size_t maxHeadingLength_ = 0;
    std::vector<char> marks_;
    int onCount_ = 0;
};

// Layout of the list and the record box when the client area is clientWidth x clientHeight: the
// list from its top down, the box 2 pixels below it, down to 2 pixels beyond the client bottom.
struct SelectionLayout {
    QRect list;
    QRect box;
};
// The splitter never leaves the list less than this, nor the box.
inline constexpr int MinListHeight = 100;
inline constexpr int MinBoxHeight = 80;
// Opening: the list keeps left, top and width. With the height the user last gave it with the
// splitter (chosenListHeight) it gets that, as far as the box keeps its least height; without one
// the list takes the whole window but the box's least height.
SelectionLayout OpeningLayout(const QRect& list, std::optional<int> chosenListHeight, int clientHeight);
// Resizing: both get the client width less 8; the box keeps its height and the list takes the
// change. Where the list would fall below its least height the box gives up height for it, down
// to the box's own least height.
SelectionLayout ResizeLayout(const SelectionLayout& now, int clientWidth, int clientHeight);
// Splitter released at releaseY after starting at startY: the release is clamped to at least
// list top + MinListHeight, then to at most box bottom - MinBoxHeight; the list grows by the
// difference and the box's top moves with it.
SelectionLayout SplitterLayout(const SelectionLayout& now, int startY, int releaseY);

}  // namespace quillo
