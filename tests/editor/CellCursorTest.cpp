// The cell cursor's moves over a template with merged cells and gaps.
#include <gtest/gtest.h>

#include "editor/CellCursor.h"
#include "support/TemplateBuilder.h"

namespace quillo::test {
namespace {

// A1:C1 merged title; A2 B2 C2 headings; A3 red, B3:C3 merged red; A5 alone two rows lower.
struct Sheet : TemplateBuilder {
    int title, a2, b2, c2, a3, b3, a5;
    Sheet() {
        title = Index(Text(0, 0, "名簿", 3));
        a2 = Index(Text(0, 1, "氏名"));
        b2 = Index(Text(1, 1, "住所"));
        c2 = Index(Text(2, 1, "電話"));
        a3 = Index(Field(0, 2, 0));
        b3 = Index(Field(1, 2, 0, 2));
        a5 = Index(Text(0, 4, "計"));
    }
    int Index(const TemplateCell& c) const { return static_cast<int>(&c - tpl.cells.data()); }
};

TEST(CellCursorTest, StartsOnTheFirstRedCell) {
    Sheet s;
    EXPECT_EQ(FirstCursorCell(s.tpl), s.a3);
    TemplateBuilder plain;
    plain.Text(0, 0, "a");
    EXPECT_EQ(FirstCursorCell(plain.tpl), 0);
    EXPECT_EQ(FirstCursorCell(TemplateBuilder{}.tpl), -1);
}

TEST(CellCursorTest, MovesToTheNearestNeighbourSharingARowOrColumn) {
    Sheet s;
    struct Case {
        int from;
        CursorMove move;
        int to;
    };
    const Case cases[] = {
        {s.a3, CursorMove::Right, s.b3},    // onto a merged cell
        {s.b3, CursorMove::Right, s.b3},    // the last of its row: stays
        {s.b3, CursorMove::Left, s.a3},
        {s.b3, CursorMove::Up, s.b2},       // of the two above it, the one in its own column
        {s.c2, CursorMove::Down, s.b3},     // into a merged cell from its second column
        {s.b2, CursorMove::Up, s.title},
        {s.title, CursorMove::Down, s.a2},  // from a merged cell: its first column
        {s.a3, CursorMove::Down, s.a5},     // over the empty row
        {s.a5, CursorMove::Right, s.a5},
        {s.a2, CursorMove::Left, s.a2},
    };
    for (const Case& c : cases) EXPECT_EQ(MoveCursor(s.tpl, c.from, c.move), c.to) << "from " << c.from;
    EXPECT_EQ(MoveCursor(s.tpl, -1, CursorMove::Right), s.a3);  // no cursor yet: it starts
}

}  // namespace
}  // namespace quillo::test
