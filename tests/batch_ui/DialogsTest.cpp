// The heading and record-selection dialogs, driven offscreen through their controls.
#include <gmock/gmock.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "gui/DragSaveBuffer.h"
#include "base/Settings.h"
#include "base/StringTable.h"
#include "base/WindowPlacement.h"
#include "batch/BatchFixture.h"
#include "batch/BatchRun.h"
#include "batch/HeadingDlg.h"
#include "batch/RecordSelectionDlg.h"
#include "data/RecordTable.h"
#include "gui/Images.h"
#include "support/Controls.h"

namespace quillo::test {
namespace {

// Saves a PNG of the widget only when QUILLO_SHOT_DIR is set; otherwise it does nothing.
void SaveShot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("QUILLO_SHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// ---- heading confirmation ----

TEST(HeadingDialog, ShowsCountAndHeadingAndAnswers) {
    // Each case pairs a button id with the result the dialog must end with.
    struct Case {
        int button;
        int result;
    } cases[] = {{HeadingDialog::IdSelectRecords, HeadingSelectRecords}, {HeadingDialog::IdGoOn, HeadingGoOn}, {HeadingDialog::IdCancel, HeadingCancel}};
    for (const auto& c : cases) {
        ScriptedMessenger m;
        HeadingDialog dlg(m, "会員名簿", 1234);
        dlg.show();
        // The count is shown as decimal text and the heading as it was given.
        EXPECT_EQ(Control<QLineEdit>(&dlg, HeadingDialog::IdCount)->text(), "1234");
        EXPECT_EQ(Control<QLineEdit>(&dlg, HeadingDialog::IdHeading)->text(), "会員名簿");
        Control<QLineEdit>(&dlg, HeadingDialog::IdHeading)->setText("新しい見出し");
        Control(&dlg, c.button)->click();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), c.result) << c.button;
        // Select-records and go-on return the edited heading, but cancel returns the one the
        // dialog opened with.
        EXPECT_EQ(dlg.heading(), c.result == HeadingCancel ? "会員名簿" : "新しい見出し");
        EXPECT_TRUE(m.shown.empty());
    }
}

// An empty heading makes both select-records and go-on show message 34029 with stop style, owned
// by the dialog, and the dialog stays open; a heading of only blanks is accepted and returned
// untrimmed.
TEST(HeadingDialog, EmptyHeadingRefusedBlanksAccepted) {
    ScriptedMessenger m;
    HeadingDialog dlg(m, "", 3);
    dlg.show();
    Control(&dlg, HeadingDialog::IdSelectRecords)->click();
    Control(&dlg, HeadingDialog::IdGoOn)->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_THAT(m.Ids(), ::testing::ElementsAre(34029, 34029));
    EXPECT_EQ(m.shown[0].style, StyleStop);
    EXPECT_EQ(m.shown[0].owner, &dlg);
    Control<QLineEdit>(&dlg, HeadingDialog::IdHeading)->setText("  ");
    Control(&dlg, HeadingDialog::IdGoOn)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), HeadingGoOn);
    EXPECT_EQ(dlg.heading(), "  ");
}

// Escape and closing the window both end with HeadingCancel.
TEST(HeadingDialog, EscapeAndCloseBoxCancel) {
    ScriptedMessenger m;
    {
        HeadingDialog dlg(m, "a", 1);
        dlg.show();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dlg, &esc);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), HeadingCancel);
    }
    {
        HeadingDialog dlg(m, "a", 1);
        dlg.show();
        dlg.close();
        EXPECT_EQ(dlg.result(), HeadingCancel);
    }
}

// ---- record selection ----

class RecordSelectionDialogTest : public BatchWorld {
public:
    // Five records, filled in SetUp, shown under the template's headings.
    RecordTable table{5};
    TemplateModel tpl = ListTemplate(2, "");

    // Every record gets the same column-0 text, so column 0's width follows that text; names and
    // cities are stored as CP932.
    void SetUp() override {
        BatchWorld::SetUp();
        const char* names[] = {"佐藤", "鈴木", "高橋", "田中", "伊藤"};
        const char* cities[] = {"弘前市", "青森市", "八戸市", "青森市", "弘前市"};
        for (int r = 0; r < 5; ++r) {
            table.Slot(r, 0) = "[Serial No]";
            table.Slot(r, 1) = Sjis(names[r]);
            table.Slot(r, 2) = Sjis(cities[r]);
        }
    }

    // Sends a press, or a release with no buttons held, straight to the widget at a point in its
    // own coordinates.
    static void Click(QWidget* w, QPoint p, QEvent::Type type = QEvent::MouseButtonPress,
                      Qt::MouseButton b = Qt::LeftButton) {
        QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), b,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b), Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Sends a mouse move with the given buttons held; with NoButton it is a hover, which is how
    // the splitter becomes active.
    static void Move(QWidget* w, QPoint p, Qt::MouseButtons buttons) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // The shown text of column 1, the name.
    static QString Name(RecordSelectionDialog& d, int r) { return d.List()->model()->index(r, 1).data().toString(); }
    // Makes row r current and selects the whole row, as a click on it would.
    static void Select(RecordSelectionDialog& d, int r) {
        d.List()->selectionModel()->setCurrentIndex(d.List()->model()->index(r, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

TEST_F(RecordSelectionDialogTest, ColumnsTitleMarksAndRecordBox) {
    RecordSelectionDialog dlg(messenger, table, tpl);
    dlg.show();
    auto* list = dlg.List();
    EXPECT_EQ(list->model()->columnCount(), 3);
    EXPECT_EQ(dlg.ColumnTitle(0), "No (5-0件)");
    EXPECT_EQ(dlg.ColumnTitle(2), "市町村");
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(200, 255, 255));
    // Widths: widest text + 60 in column 0, + 50 elsewhere.
    const QFontMetricsF fm(list->font());
    // Widths are compared within 1 pixel because the font metrics are fractional.
    EXPECT_NEAR(list->columnWidth(0), fm.horizontalAdvance("[Serial No]") + 60, 1.0);
    EXPECT_NEAR(list->columnWidth(2), fm.horizontalAdvance("弘前市") + 50, 1.0);
    EXPECT_GT(list->columnWidth(0) - 60, list->columnWidth(2) - 50);

    // A click on the mark of row 1 flips it and shows the row; a click on the text only shows.
    const QRect cell = list->visualRect(list->model()->index(1, 0));
    // A point 5 pixels inside the cell's left edge lands on the mark, so the click unmarks row 1,
    // updates the title and icon, and shows row 1 in the box, whose plain text has LF line ends.
    Click(list->viewport(), QPoint(cell.left() + 5, cell.center().y()));
    EXPECT_FALSE(dlg.Selection().Mark(1));
    EXPECT_EQ(dlg.ColumnTitle(0), "No (4-1件)");
    EXPECT_EQ(list->model()->index(1, 0).data(Qt::DecorationRole).value<QPixmap>().toImage(),
              QPixmap::fromImage(images::MarkImage(0)).toImage());
    EXPECT_EQ(dlg.Box()->toPlainText(), "No    ：[Serial No]\n氏名  ：鈴木\n市町村：青森市\n");
    const QRect text = list->visualRect(list->model()->index(3, 1));
    // A click on a text cell selects row 3 and shows it in the box but leaves its mark on.
    Click(list->viewport(), text.center());
    EXPECT_TRUE(dlg.Selection().Mark(3));
    EXPECT_EQ(dlg.Box()->toPlainText(), "No    ：[Serial No]\n氏名  ：田中\n市町村：青森市\n");
    SaveShot(&dlg, "RecordSelectionDialog");
}

TEST_F(RecordSelectionDialogTest, ButtonsAskAndMoveRows) {
    RecordSelectionDialog dlg(messenger, table, tpl);
    dlg.show();
    messenger.answers = {AnswerNo};
    // Each AllOff click asks first; the no answer leaves every mark as it was.
    Control(&dlg, RecordSelectionDialog::IdAllOff)->click();  // asked, answered no: nothing changes
    EXPECT_EQ(dlg.ColumnTitle(0), "No (5-0件)");
    Control(&dlg, RecordSelectionDialog::IdAllOff)->click();  // yes
    EXPECT_EQ(dlg.ColumnTitle(0), "No (0-5件)");
    Control(&dlg, RecordSelectionDialog::IdInvertMarks)->click();  // no question
    EXPECT_EQ(dlg.ColumnTitle(0), "No (5-0件)");
    // Unmarks row 0, so AllOn has something to change when it asks.
    dlg.FlipRow(0);
    messenger.answers = {AnswerYes};
    Control(&dlg, RecordSelectionDialog::IdAllOn)->click();
    EXPECT_EQ(dlg.ColumnTitle(0), "No (5-0件)");
    // Three questions were asked: the two for AllOff and the one for AllOn; InvertMarks asked
    // none.
    ASSERT_EQ(messenger.shown.size(), 3u);
    EXPECT_EQ(messenger.shown[0].text, "すべてを×にしてもよろしいですか");
    EXPECT_EQ(messenger.shown[2].text, "すべてを○にしてもよろしいですか");
    EXPECT_EQ(messenger.shown[2].style, StyleYesNoQuestion);

    Control(&dlg, RecordSelectionDialog::IdRowUp)->click();  // nothing selected: nothing happens
    EXPECT_EQ(Name(dlg, 0), "佐藤");
    Select(dlg, 0);
    Control(&dlg, RecordSelectionDialog::IdRowUp)->click();  // the first row cannot go up
    EXPECT_EQ(Name(dlg, 0), "佐藤");
    dlg.FlipRow(0);
    Control(&dlg, RecordSelectionDialog::IdRowDown)->click();  // 佐藤 down, with its × mark
    EXPECT_EQ(Name(dlg, 0), "鈴木");
    EXPECT_EQ(Name(dlg, 1), "佐藤");
    EXPECT_FALSE(dlg.Selection().Mark(1));
    EXPECT_TRUE(dlg.Selection().Mark(0));
    // The selection moves with 佐藤 to row 1, and the swap is made in the table itself, not just in
    // the view.
    EXPECT_EQ(dlg.List()->selectionModel()->selectedRows().first().row(), 1);
    EXPECT_EQ(table.Slot(1, 1), Sjis("佐藤"));
    // The record box follows the moved record, not the one that took its place.
    EXPECT_EQ(dlg.Box()->toPlainText(), "No    ：[Serial No]\n氏名  ：佐藤\n市町村：弘前市\n");
    Select(dlg, 3);
    Control(&dlg, RecordSelectionDialog::IdRowUp)->click();  // 田中 up
    EXPECT_EQ(Name(dlg, 2), "田中");
    EXPECT_EQ(dlg.Box()->toPlainText(), "No    ：[Serial No]\n氏名  ：田中\n市町村：青森市\n");
    Control(&dlg, RecordSelectionDialog::IdRowDown)->click();  // and back where it was
    EXPECT_EQ(Name(dlg, 3), "田中");
    EXPECT_EQ(dlg.Box()->toPlainText(), "No    ：[Serial No]\n氏名  ：田中\n市町村：青森市\n");
    Select(dlg, 4);
    Control(&dlg, RecordSelectionDialog::IdRowDown)->click();  // the last row cannot go down
    EXPECT_EQ(Name(dlg, 4), "伊藤");

    // Output applies the marks: 佐藤, now at row 1, is unmarked and dropped, leaving 鈴木, 高橋, 田中 and
    // 伊藤.
    Control(&dlg, RecordSelectionDialog::IdOutput)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(table.RecordCount(), 4);
    EXPECT_EQ(table.Slot(0, 1), Sjis("鈴木"));
    EXPECT_EQ(table.Slot(1, 1), Sjis("高橋"));
}

// With every record unmarked, Output asks question 34046; no returns to the list with the dialog
// still open, and yes rejects the dialog without touching the table.
TEST_F(RecordSelectionDialogTest, AllCrossedAsksFirst) {
    {  // no: back to the list; one row marked again, then OK keeps just that one
        RecordSelectionDialog dlg(messenger, table, tpl);
        dlg.show();
        messenger.answers = {AnswerYes, AnswerNo};
        Control(&dlg, RecordSelectionDialog::IdAllOff)->click();
        Control(&dlg, RecordSelectionDialog::IdOutput)->click();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(messenger.shown.back().id, 34046);
        EXPECT_EQ(messenger.shown.back().style, StyleYesNoQuestion);
        dlg.FlipRow(2);
        Control(&dlg, RecordSelectionDialog::IdOutput)->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        ASSERT_EQ(table.RecordCount(), 1);
        EXPECT_EQ(table.Slot(0, 1), Sjis("高橋"));
    }
    {  // yes: the run stops, the table is left alone
        RecordTable t(3);
        RecordSelectionDialog dlg(messenger, t, tpl);
        dlg.show();
        messenger.answers = {AnswerYes, AnswerYes};
        Control(&dlg, RecordSelectionDialog::IdAllOff)->click();
        Control(&dlg, RecordSelectionDialog::IdOutput)->click();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(t.RecordCount(), 3);
    }
}

TEST_F(RecordSelectionDialogTest, ListFillsTheWindowUntilTheSplitterSetsItsHeight) {
    // -1 stands for a list height never stored.
    const auto storedListHeight = [] { return SettingsStore::ReadInt(settings::ListH.section, settings::ListH.key, -1); };
    {
        RecordSelectionDialog dlg(messenger, table, tpl);
        dlg.show();
        QApplication::processEvents();
        auto* list = dlg.List();
        auto* box = dlg.Box();
        EXPECT_EQ(box->height(), MinBoxHeight);
        // The box starts 2 pixels below the list and ends 2 pixels past the window's bottom edge,
        // as the geometry rules lay out.
        EXPECT_EQ(box->geometry().top(), list->geometry().top() + list->height() + 2);
        EXPECT_EQ(box->geometry().top() + box->height(), dlg.height() + 2);
        const int listHeight = list->height();
        dlg.resize(dlg.width(), dlg.height() + 120);  // a taller window: the list takes it all
        QApplication::processEvents();
        EXPECT_EQ(list->height(), listHeight + 120);
        EXPECT_EQ(box->height(), MinBoxHeight);
        // Stop closes the dialog; without a splitter drag no list height is stored.
        Control(&dlg, RecordSelectionDialog::IdStop)->click();
    }
    EXPECT_EQ(storedListHeight(), -1) << "never set with the splitter: the next opening fills the window too";
    int setHeight = 0;
    {
        RecordSelectionDialog dlg(messenger, table, tpl);
        dlg.show();
        QApplication::processEvents();
        // The row just below the list lies between list and box; hovering there, pressing and
        // releasing 40 pixels higher shrinks the list by 40, and the box grows by the same amount.
        const int gap = dlg.List()->geometry().top() + dlg.List()->height() + 1;
        Move(&dlg, QPoint(100, gap), Qt::NoButton);
        Click(&dlg, QPoint(100, gap));
        Click(&dlg, QPoint(100, gap - 40), QEvent::MouseButtonRelease);
        setHeight = dlg.List()->height();
        EXPECT_EQ(dlg.Box()->height(), MinBoxHeight + 40);
        Control(&dlg, RecordSelectionDialog::IdStop)->click();
    }
    // Closing after a drag stores the list height it set, and the next opening uses it.
    EXPECT_EQ(storedListHeight(), setHeight);
    RecordSelectionDialog dlg(messenger, table, tpl);
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(dlg.List()->height(), setHeight) << "set with the splitter: kept";
}

// The stored height of 150 and a 700 × 600 window leave room to drag both ways.
TEST_F(RecordSelectionDialogTest, SplitterDragIsClamped) {
    SettingsStore::WriteInt("Last", "ListH", 150);
    WritePlacement(settings::RecordSelectionPlacement, QRect(40, 0, 700, 600));  // room to drag
    RecordSelectionDialog dlg(messenger, table, tpl);
    dlg.show();
    QApplication::processEvents();
    auto* list = dlg.List();
    auto* box = dlg.Box();
    EXPECT_EQ(list->height(), 150);
    EXPECT_EQ(box->geometry().top(), list->geometry().top() + 152);
    const int gap = list->geometry().top() + list->height() + 1;  // between list and box
    const int boxBottom = box->geometry().top() + box->height();
    const int listTop = list->geometry().top();

    Move(&dlg, QPoint(100, gap), Qt::NoButton);
    // Hovering over the gap makes the splitter active, and a press starts the drag.
    EXPECT_TRUE(dlg.SplitterActive());
    Click(&dlg, QPoint(100, gap));
    EXPECT_TRUE(dlg.Dragging());
    Move(&dlg, QPoint(100, gap + 40), Qt::LeftButton);  // below the start: bar in the box
    const int barY = gap + 40 - box->geometry().top();
    // While dragging below the start the bar is drawn in the box, 5 pixels tall and centred on the
    // pointer, and DragSaveBuffer holds the box's contents.
    EXPECT_EQ(box->SplitterBar(), QRect(0, barY - 2, box->width(), 5));
    EXPECT_FALSE(DragSaveBuffer::Instance()->IsEmpty());
    EXPECT_EQ(DragSaveBuffer::Instance()->Window(), box);
    EXPECT_TRUE(list->SplitterBar().isNull());
    Move(&dlg, QPoint(100, listTop + 5), Qt::LeftButton);  // above: bar in the list, at least 20 down
    EXPECT_TRUE(box->SplitterBar().isNull());
    // Dragging above the list's top draws the bar in the list no higher than 20 pixels down, which
    // puts the bar's top at 18.
    EXPECT_EQ(list->SplitterBar(), QRect(0, 18, list->width(), 5));
    Click(&dlg, QPoint(100, listTop + 5), QEvent::MouseButtonRelease);  // clamped to list top + 100
    EXPECT_FALSE(dlg.Dragging());
    // The release is clamped to list top + 100, and the box bottom does not move.
    EXPECT_EQ(list->height(), 150 + (listTop + 100 - gap));
    EXPECT_EQ(box->geometry().top() + box->height(), boxBottom);
    EXPECT_TRUE(list->SplitterBar().isNull());

    const int gap2 = list->geometry().top() + list->height() + 1;
    Move(&dlg, QPoint(100, gap2), Qt::NoButton);
    Click(&dlg, QPoint(100, gap2));
    Move(&dlg, QPoint(100, boxBottom + 50), Qt::LeftButton);
    // Past the box bottom the bar stops 20 pixels above it; the release is clamped to box bottom -
    // 80.
    EXPECT_EQ(box->SplitterBar().top() + 2, box->height() - 20);  // at most 20 above the bottom
    Click(&dlg, QPoint(100, boxBottom + 50), QEvent::MouseButtonRelease);  // clamped to box bottom - 80
    EXPECT_EQ(box->geometry().top(), boxBottom - 80 + 1);  // box top = list bottom + 2
    EXPECT_EQ(box->geometry().top() + box->height(), boxBottom);
    Move(&dlg, QPoint(100, 5), Qt::NoButton);
    // Hovering far from the gap makes the splitter inactive again.
    EXPECT_FALSE(dlg.SplitterActive());
}

// A maximised dialog stores its normal rect and IsZoomed = 1 when it closes; the next dialog takes
// that rect before showing, then opens maximised.
TEST_F(RecordSelectionDialogTest, MaximisedWindowStoresNormalRectAndOpensMaximised) {
    {
        RecordSelectionDialog dlg(messenger, table, tpl);
        dlg.setGeometry(100, 120, 700, 500);
        dlg.show();
        dlg.showMaximized();
        QApplication::processEvents();
        ASSERT_TRUE(dlg.isMaximized());
        Control(&dlg, RecordSelectionDialog::IdStop)->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(SettingsStore::ReadInt("Last", "IsZoomed", -1), 1);
    EXPECT_EQ(SettingsStore::ReadInt("Last", "SelDlgPX", -1), 100);
    EXPECT_EQ(SettingsStore::ReadInt("Last", "SelDlgPY", -1), 120);
    EXPECT_EQ(SettingsStore::ReadInt("Last", "SelDlgSX", -1), 700);
    EXPECT_EQ(SettingsStore::ReadInt("Last", "SelDlgSY", -1), 500);
    {
        RecordSelectionDialog dlg(messenger, table, tpl);
        EXPECT_EQ(dlg.geometry(), QRect(100, 120, 700, 500));
        dlg.show();
        QApplication::processEvents();
        EXPECT_TRUE(dlg.isMaximized());
        dlg.showNormal();
        QApplication::processEvents();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dlg, &esc);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    // Closing from the normal state stores IsZoomed = 0.
    EXPECT_EQ(SettingsStore::ReadInt("Last", "IsZoomed", -1), 0);
    // A stored place off the screen comes back at 1.
    SettingsStore::WriteInt("Last", "SelDlgPX", -300);
    SettingsStore::WriteInt("Last", "SelDlgPY", 100000);
    RecordSelectionDialog dlg(messenger, table, tpl);
    // A stored position off every screen is replaced with (1, 1).
    EXPECT_EQ(dlg.geometry().topLeft(), QPoint(1, 1));
}

// The table is one stop in the Tab order; the arrows move the selected row and Space flips its
// mark. The icon buttons say in a tooltip what they do.
TEST_F(RecordSelectionDialogTest, KeyboardTabStopArrowsSpaceAndTooltips) {
    RecordSelectionDialog dlg(messenger, table, tpl);
    dlg.show();
    // The window must be active for the key clicks to reach the table.
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto* list = dlg.List();
    list->setFocus();
    Select(dlg, 1);
    // Down moves the current row from 1 to 2; Space then unmarks row 2 without a question and
    // shows it in the box, and a second Space marks it again.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 2);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(dlg.Selection().Mark(2));
    EXPECT_EQ(dlg.ColumnTitle(0), "No (4-1件)");
    EXPECT_EQ(dlg.Box()->toPlainText(), "No    ：[Serial No]\n氏名  ：高橋\n市町村：八戸市\n");
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(dlg.Selection().Mark(2));
    EXPECT_TRUE(messenger.shown.empty());

    // Tab, Shift+Tab and Ctrl+Tab leave the table from any cell, never walking its cells.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } leaving[] = {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Backtab, Qt::ShiftModifier},
                   {Qt::Key_Tab, Qt::ControlModifier}};
    for (const auto& k : leaving) {
        list->setFocus();
        list->setCurrentIndex(list->model()->index(2, 1));
        QTest::keyClick(list, k.key, k.modifiers);
        EXPECT_FALSE(list->hasFocus()) << k.key << " " << k.modifiers;
        // Leaving the table with these keys keeps its current cell where it was.
        EXPECT_EQ(list->currentIndex(), list->model()->index(2, 1));
    }

    const std::pair<int, StringId> tips[] = {{RecordSelectionDialog::IdAllOn, StringId::SelectAllTip},
                                             {RecordSelectionDialog::IdAllOff, StringId::DeselectAllTip},
                                             {RecordSelectionDialog::IdInvertMarks, StringId::InvertMarksTip},
                                             {RecordSelectionDialog::IdRowUp, StringId::MoveRowUpTip},
                                             {RecordSelectionDialog::IdRowDown, StringId::MoveRowDownTip}};
    // Each icon button's tooltip is its entry in the string table, and that entry must not be
    // empty.
    for (const auto& [id, tip] : tips) {
        EXPECT_EQ(Control(&dlg, id)->toolTip().toStdString(), StringText(tip)) << id;
        EXPECT_FALSE(StringText(tip).empty()) << id;
    }
}

}  // namespace
}  // namespace quillo::test
