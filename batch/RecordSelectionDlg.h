#pragma once
// Record selection (dialog 136): every record of the run in a table with one column per field
// cell, each row marked ○ (output) or × (no output). The user flips marks, moves rows, reads a
// record in the box below, drags the border between the two, and keeps the ○ rows.
#include <QAbstractTableModel>
#include <QCursor>
#include <QDialog>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPoint>
#include <QTableView>
#include <memory>
#include <string>
#include <vector>

#include "batch/RecordSelection.h"
#include "base/SettingsWriteWatch.h"

class QKeyEvent;
class QPushButton;

namespace quillo {

class Messenger;
class RecordTable;
struct TemplateModel;
class SplitterOverlay;

// The table's model: the record table as rows, the mark as the state image of column 0.
class MarkedRecordsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MarkedRecordsModel(RecordSelection& sel, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // Column 0 is checkable for a screen reader, its check being the row's mark (the mark is
    // drawn as its picture, never as a check box).
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void RowsChanged(int first, int last);  // texts and marks of these rows changed
    void TitleChanged();                    // the counts in column 0's title changed

private:
    RecordSelection& sel_;
    QPixmap marks_[2];
    QStringList markNames_;  // how a mark is read: not marked, marked
};

// The list view and the edit box, each able to draw the splitter bar over itself.
class RecordTableView : public QTableView {
    Q_OBJECT
public:
    explicit RecordTableView(QWidget* parent);
    // Saves the strip y-2 .. y+2 (control coordinates) in the drag buffer and draws the bar.
    void DrawSplitterBar(int y);
    void ClearSplitterBar();
    QRect SplitterBar() const;

private:
    SplitterOverlay* overlay_;
};

class RecordBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit RecordBox(QWidget* parent);
    void DrawSplitterBar(int y);
    void ClearSplitterBar();
    QRect SplitterBar() const;

private:
    SplitterOverlay* overlay_;
};

class RecordSelectionDialog : public QDialog {
    Q_OBJECT
public:
    // Control ids (also the widgets' object names).
    enum ControlId : int {
        IdStop = 2,
        IdRecordList = 1001,
        IdRecordBox = 1002,
        IdAllOn = 1020,
        IdAllOff = 1021,
        IdInvertMarks = 1022,
        IdRowUp = 1023,
        IdRowDown = 1024,
        IdOutput = 1025,
    };

    // Works on table (RecordCount rows) with the field cells of tpl as columns.
    RecordSelectionDialog(Messenger& messenger, RecordTable& table, const TemplateModel& tpl, QWidget* parent = nullptr);
    ~RecordSelectionDialog() override;

    // Accepted after "一覧表へ出力": the table holds the ○ records only, in the shown order.
    // Rejected after "中止", Esc, the close box, or NothingToOutput answered yes.
    int exec() override;
    void reject() override;

    // For tests and the bench.
    RecordSelection& Selection() { return *sel_; }
    RecordTableView* List() const { return list_; }
    RecordBox* Box() const { return box_; }
    QString ColumnTitle(int column) const;
    void FlipRow(int row);            // what a click on a row's mark does
    void ClickButton(int id);         // IdAllOn … IdOutput
    bool SplitterActive() const { return pointerCaptured_; }
    bool Dragging() const { return dragging_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void SetColumnWidths();
    void PlaceWindow();
    void ShowRecord(int row);
    void MarksChanged(int first, int last, int shownRow);
    void MoveSelected(bool up);
    void Output();
    void StoreWindowState();
    bool ListKey(QKeyEvent* e);  // the table's own keys; true when handled
    bool NearSplitter(const QPoint& p) const;
    void ReleaseSplitterPointer();
    int SelectedRow() const;

    Messenger& messenger_;
    SettingsWriteWatch settingsWatch_;
    RecordTable& table_;
    std::unique_ptr<RecordSelection> sel_;
    MarkedRecordsModel* model_ = nullptr;
    RecordTableView* list_ = nullptr;
    RecordBox* box_ = nullptr;
    QCursor splitCursor_;
    bool initFailed_ = false;
    bool layoutReady_ = false;
    // The user has set the list's height with the splitter, now or in an earlier run: only then
    // is it kept for the next opening, which otherwise gives the list the whole window.
    bool listHeightChosen_ = false;
    bool pointerCaptured_ = false;
    bool dragging_ = false;
    QPoint dragStart_;
};

// Pixels left of a row's cell 0 that belong to its mark: a click there flips it.
inline constexpr int MarkAreaWidth = 26;

}  // namespace quillo
