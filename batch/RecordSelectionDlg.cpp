/*
 * Shows the records in a table whose column 0 carries a mark picture, with the selected record's
 * fields in a text box below; the user marks and reorders records, then outputs them.
 * MarkedRecordsModel reads everything from the RecordSelection, so each change is made on the
 * selection first and then signalled to the view through RowsChanged and TitleChanged. The
 * splitter between the list and the box is handled by the dialog itself. Near the list's bottom it
 * captures the mouse, and during a drag it draws a bar on a SplitterOverlay child of the list or
 * the box. On release it applies SplitterLayout. Placement, the zoom state and a chosen list
 * height are read at construction and written back when the dialog is output or stopped.
 */
#include "batch/RecordSelectionDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "base/AppName.h"
#include "base/Cp932.h"
#include "gui/AccessibleNames.h"
#include "gui/DialogUnits.h"
#include "gui/DragSaveBuffer.h"
#include "base/Messenger.h"
#include "base/Settings.h"
#include "base/StringTable.h"
#include "data/RecordTable.h"
#include "gui/Images.h"
#include "gui/WindowPlacement.h"
#include "template/TemplateModel.h"

namespace quillo {

namespace {

// Cell texts and headings are held in CP932 and converted through UTF-8 for display; bytes that do
// not convert are lost rather than failing.
QString ToScreen(const std::string& cp932) { return QString::fromStdString(cp932::ToUtf8Lossy(cp932)); }

}  // namespace

// Draws the splitter bar over the control it belongs to; lets every click through.
class SplitterOverlay : public QWidget {
public:
    explicit SplitterOverlay(QWidget* owner) : QWidget(owner), owner_(owner) {
        // Clicks and drags pass through the overlay to the control underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // The filter keeps the overlay covering the whole owner after every resize.
        owner->installEventFilter(this);
        setGeometry(owner->rect());
        raise();
    }

    void Draw(int y) {
        // Clear resets bar_ before the grab, so the overlay, rendered as a child of the owner,
        // paints nothing into the saved image.
        Clear();
        // The strip is 5 pixels tall, centred on y.
        const QRect strip(0, y - 2, owner_->width(), 5);
        // What lies under the bar, as the control shows it now (the bar is off here).
        const QImage under = owner_->grab(strip).toImage();
        // The buffer records which control the bar was drawn on; mouseMoveEvent reads this to know
        // which overlay to clear.
        DragSaveBuffer::EnsureForScreen().Save(owner_, strip, under);
        bar_ = strip;
        raise();
        update(bar_);
    }

    void Clear() {
        if (bar_.isNull()) return;
        const QRect old = bar_;
        bar_ = QRect();
        // Repaints the old strip; with bar_ now null, paintEvent draws nothing there.
        update(old);
    }

    QRect Bar() const { return bar_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (bar_.isNull()) return;
        QPainter p(this);
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.setBrush(QBrush(QPixmap::fromImage(images::SplitterPattern())));
        // The rectangle is shrunk by one so that the 1-pixel pen stays inside the strip.
        p.drawRect(bar_.adjusted(0, 0, -1, -1));
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == owner_ && e->type() == QEvent::Resize) setGeometry(owner_->rect());
        // Returning false lets the owner still receive the resize and every other event.
        return false;
    }

private:
    QWidget* owner_;
    QRect bar_;
};

// ---- model ----

MarkedRecordsModel::MarkedRecordsModel(RecordSelection& sel, QObject* parent) : QAbstractTableModel(parent), sel_(sel) {
    marks_[0] = QPixmap::fromImage(images::MarkImage(0));
    marks_[1] = QPixmap::fromImage(images::MarkImage(1));
    const QStringList names = access::Text(StringId::AccMarks).split(QLatin1Char(','));
    // The names are swapped so that markNames_[1], the one used for a marked row, is the first
    // name in the list. A missing entry gives an empty string.
    markNames_ = {names.value(1), names.value(0)};
}

int MarkedRecordsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : sel_.Rows(); }
int MarkedRecordsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : sel_.Columns(); }

QVariant MarkedRecordsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Every column shows text; the mark roles below apply only to column 0.
    if (role == Qt::DisplayRole) return ToScreen(sel_.Cell(index.row(), index.column()));
    if (index.column() != 0) return {};
    const bool marked = sel_.Mark(index.row());
    if (role == Qt::DecorationRole) return marks_[marked ? 1 : 0];
    // The check state is reported, for instance to accessibility, while NoCheckBoxDelegate keeps
    // the box itself from being drawn.
    if (role == Qt::CheckStateRole) return marked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::AccessibleTextRole)
        return markNames_[marked ? 1 : 0] + QLatin1Char(' ') + ToScreen(sel_.Cell(index.row(), 0));
    return {};
}

Qt::ItemFlags MarkedRecordsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant MarkedRecordsModel::headerData(int section, Qt::Orientation o, int role) const {
    // Only the horizontal display titles are replaced; every other request gets the default.
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
    if (section == 0) return QString::fromStdString(sel_.ColumnZeroTitle());
    return ToScreen(sel_.Heading(section));
}

void MarkedRecordsModel::RowsChanged(int first, int last) {
    // With no columns there is no valid index to report.
    if (sel_.Columns() == 0) return;
    emit dataChanged(index(first, 0), index(last, sel_.Columns() - 1));
}

void MarkedRecordsModel::TitleChanged() {
    // Only column 0's title carries the counts, so it is the only section refreshed.
    if (sel_.Columns() > 0) emit headerDataChanged(Qt::Horizontal, 0, 0);
}

// ---- controls ----

// Draws the cells without the check box that the marks' check state would bring: the mark's
// picture shows it.
class NoCheckBoxDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    }
    // Clicks never toggle the check state through the view; marks change only through the dialog's
    // eventFilter, Space and the buttons.
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override { return false; }
};

RecordTableView::RecordTableView(QWidget* parent) : QTableView(parent), overlay_(new SplitterOverlay(this)) {}
void RecordTableView::DrawSplitterBar(int y) { overlay_->Draw(y); }
void RecordTableView::ClearSplitterBar() { overlay_->Clear(); }
QRect RecordTableView::SplitterBar() const { return overlay_->Bar(); }

RecordBox::RecordBox(QWidget* parent) : QPlainTextEdit(parent), overlay_(new SplitterOverlay(this)) {}
void RecordBox::DrawSplitterBar(int y) { overlay_->Draw(y); }
void RecordBox::ClearSplitterBar() { overlay_->Clear(); }
QRect RecordBox::SplitterBar() const { return overlay_->Bar(); }

// ---- dialog ----

RecordSelectionDialog::RecordSelectionDialog(Messenger& messenger, RecordTable& table, const TemplateModel& tpl, QWidget* parent)
    : QDialog(parent), messenger_(messenger), table_(table) {
    setObjectName("RecordSelectionDialog");
    setWindowTitle(QStringLiteral("出力要否判断"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint);
    setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 11));
    setMouseTracking(true);
    setSizeGripEnabled(false);

    splitCursor_ = QCursor(QPixmap::fromImage(images::SplitterCursorImage()), images::SplitterCursorHotSpot().x(),
                           images::SplitterCursorHotSpot().y());
    setWindowIcon(QIcon(QPixmap::fromImage(images::Icon(images::AppIcon, 32))));
    // Makes the save buffer exist before any drag; the destructor makes it forget what it holds.
    DragSaveBuffer::EnsureForScreen();

    try {
        // On bad_alloc the constructor returns before BuildControls, so list_, box_ and model_
        // stay unset. exec then returns Rejected without showing the dialog.
        sel_ = std::make_unique<RecordSelection>(table_, tpl.FieldHeadings());
    } catch (const std::bad_alloc&) {
        messenger_.ShowMessage(parent, "", StringId::OutOfMemory, StyleStop);
        initFailed_ = true;
        return;
    }
    BuildControls();

    model_ = new MarkedRecordsModel(*sel_, this);
    list_->setModel(model_);
    // Keyboard moves through the rows update the record box as well as clicks do.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur, const QModelIndex&) {
                if (cur.isValid()) ShowRecord(cur.row());
            });

    SetColumnWidths();
    PlaceWindow();
    // Set last, so a resize during construction does not run ResizeLayout on controls that are not
    // yet placed.
    layoutReady_ = true;
}

RecordSelectionDialog::~RecordSelectionDialog() {
    if (auto* b = DragSaveBuffer::Instance()) b->Forget();
}

void RecordSelectionDialog::BuildControls() {
    const DialogBaseUnits du = BaseUnitsOf(font());
    // Positions are given in dialog units and converted with the base units of the dialog's font.
    resize(DialogRectToPixels(du, 0, 0, 381, 182).size());

    auto button = [&](int id, const QString& text, int x, int y, int cx, int cy) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::number(id));
        b->setGeometry(DialogRectToPixels(du, x, y, cx, cy));
        // With auto-default off on every button, only the output button is the default one.
        b->setAutoDefault(false);
        return b;
    };
    auto* out = button(IdOutput, QStringLiteral("一覧表へ出力(&S)"), 2, 3, 84, 16);
    out->setDefault(true);
    auto* stop = button(IdStop, QStringLiteral("中止(&C)"), 90, 3, 50, 16);
    struct IconButton {
        int id;
        int icon;
        int x;
        StringId tip;  // the icons alone do not say what they do
        StringId name;
    };
    const IconButton icons[] = {{IdAllOn, images::IconAllOn, 150, StringId::SelectAllTip, StringId::AccAllOn},
                                {IdAllOff, images::IconAllOff, 174, StringId::DeselectAllTip, StringId::AccAllOff},
                                {IdInvertMarks, images::IconInvert, 198, StringId::InvertMarksTip, StringId::AccInvertMarks},
                                {IdRowUp, images::IconUp, 230, StringId::MoveRowUpTip, StringId::AccRowUp},
                                {IdRowDown, images::IconDown, 254, StringId::MoveRowDownTip, StringId::AccRowDown}};
    for (const auto& ib : icons) {
        auto* b = button(ib.id, QString(), ib.x, 3, 22, 16);
        b->setIcon(QIcon(QPixmap::fromImage(images::Icon(ib.icon, 20))));
        b->setIconSize(QSize(20, 20));
        b->setToolTip(QString::fromStdString(StringText(ib.tip)));
        access::Name(b, ib.name);
        connect(b, &QPushButton::clicked, this, [this, id = ib.id] { ClickButton(id); });
    }
    auto* legend = new QLabel(QStringLiteral("○ 出力する　× 出力しない\n※ 一覧表へは下の順番に出力されます"), this);
    legend->setGeometry(DialogRectToPixels(du, 2, 21, 377, 20));

    list_ = new RecordTableView(this);
    list_->setObjectName(QString::number(IdRecordList));
    list_->setItemDelegate(new NoCheckBoxDelegate(list_));
    list_->setGeometry(DialogRectToPixels(du, 2, 43, 377, 70));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setShowGrid(true);
    list_->setWordWrap(false);
    list_->setIconSize(QSize(20, 20));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One stop in the Tab order, as a list of rows: Tab leaves it, the arrows move the row.
    list_->setTabKeyNavigation(false);
    list_->installEventFilter(this);
    list_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are at least 22 pixels tall, enough for the 20-pixel mark pictures.
    list_->verticalHeader()->setDefaultSectionSize(std::max(22, list_->fontMetrics().height() + 4));
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list_->horizontalHeader()->setStretchLastSection(false);
    list_->horizontalHeader()->setHighlightSections(false);
    QPalette pal = list_->palette();
    pal.setColor(QPalette::Base, QColor(200, 255, 255));
    // The selected row stays visible when the list does not have the focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    list_->setPalette(pal);
    // The viewport gets the palette and fills its background, so the base colour also covers the
    // area below the last row.
    list_->viewport()->setPalette(pal);
    list_->viewport()->setAutoFillBackground(true);
    // Clicks on the viewport are filtered so that a click on the mark area can flip that row's
    // mark.
    list_->viewport()->installEventFilter(this);

    box_ = new RecordBox(this);
    box_->setObjectName(QString::number(IdRecordBox));
    box_->setLineWrapMode(QPlainTextEdit::NoWrap);
    access::Name(list_, StringId::AccRecordList);
    access::Name(box_, StringId::AccRecordBox);

    connect(out, &QPushButton::clicked, this, [this] { ClickButton(IdOutput); });
    // Stop goes through reject, which stores the window state before closing.
    connect(stop, &QPushButton::clicked, this, &RecordSelectionDialog::reject);
}

void RecordSelectionDialog::SetColumnWidths() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A text's width is the sum of its characters' advances, as a list control measures it.
    // Each distinct CP932 character is measured once; no cell text is laid out as a whole,
    // which keeps 10,000 records x 100 columns well under a second.
    const QFontMetricsF fm(list_->font());
    // An entry of -1 means the advance has not been measured yet. Byte 0x41 is stored at 0x41, and
    // a pair 0x82 0xA0 at 0x82A0.
    std::vector<qreal> advance(0x10000, -1);  // single byte b at b, double byte at lead << 8 | trail
    const auto widthOf = [&](const std::string& text) {
        qreal w = 0;
        for (size_t i = 0; i < text.size();) {
            const auto b = static_cast<unsigned char>(text[i]);
            // A lead byte that ends the text is measured on its own as a single byte.
            const size_t len = cp932::IsLeadByte(b) && i + 1 < text.size() ? 2 : 1;
            const unsigned key = len == 2 ? (b << 8 | static_cast<unsigned char>(text[i + 1])) : b;
            qreal& a = advance[key];
            if (a < 0) a = fm.horizontalAdvance(ToScreen(text.substr(i, len)));
            w += a;
            i += len;
        }
        // The 0.01 tolerance keeps rounding noise from adding a pixel: 100.005 gives 100, while
        // 100.2 gives 101.
        return static_cast<int>(std::ceil(w - 0.01));
    };
    for (int c = 0; c < sel_->Columns(); ++c) {
        int widest = 0;
        for (int r = 0; r < sel_->Rows(); ++r) widest = std::max(widest, widthOf(sel_->Cell(r, c)));
        list_->setColumnWidth(c, widest + (c == 0 ? 60 : 50));
    }
    QGuiApplication::restoreOverrideCursor();
}

void RecordSelectionDialog::PlaceWindow() {
    // The stored placement is applied before height() is read, so the opening layout fits the
    // restored size.
    ApplyStoredPlacement(*this, settings::RecordSelectionPlacement);
    const int32_t chosenListHeight = settings::ListH.Read();
    // Only values above ListHeightNotSet count as chosen; the flag also decides whether
    // StoreWindowState writes ListH.
    listHeightChosen_ = chosenListHeight > settings::ListHeightNotSet;
    const SelectionLayout l = OpeningLayout(
        list_->geometry(), listHeightChosen_ ? std::optional<int>(chosenListHeight) : std::nullopt, height());
    list_->setGeometry(l.list);
    box_->setGeometry(l.box);
    if (settings::IsZoomed.Read() == 1) setWindowState(windowState() | Qt::WindowMaximized);
}

int RecordSelectionDialog::exec() {
    // After a failed construction there are no controls to show.
    if (initFailed_) return QDialog::Rejected;
    return QDialog::exec();
}

QString RecordSelectionDialog::ColumnTitle(int column) const { return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(); }

void RecordSelectionDialog::ShowRecord(int row) {
    if (row < 0 || row >= sel_->Rows()) return;
    std::string text = cp932::ToUtf8Lossy(sel_->RecordBoxText(row));
    // The box keeps lines by "\n"; the record text ends each line with "\r\n".
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box_->setPlainText(shown);
}

// The rows are repainted first, then the title with its new counts, then the record box.
void RecordSelectionDialog::MarksChanged(int first, int last, int shownRow) {
    model_->RowsChanged(first, last);
    model_->TitleChanged();
    ShowRecord(shownRow);
}

void RecordSelectionDialog::FlipRow(int row) {
    if (row < 0 || row >= sel_->Rows()) return;
    sel_->Flip(row);
    MarksChanged(row, row, row);
}

int RecordSelectionDialog::SelectedRow() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void RecordSelectionDialog::ClickButton(int id) {
    // With no rows, last is -1, and the checks below skip MarksChanged.
    const int last = sel_->Rows() - 1;
    switch (id) {
    case IdAllOn:
        if (messenger_.ShowMessage(this, "", StringId::ConfirmAllOn, StyleYesNoQuestion) == AnswerYes) {
            sel_->SetAll(true);
            // After a change to every row, the box shows the last record.
            if (last >= 0) MarksChanged(0, last, last);
        }
        break;
    case IdAllOff:
        if (messenger_.ShowMessage(this, "", StringId::ConfirmAllOff, StyleYesNoQuestion) == AnswerYes) {
            sel_->SetAll(false);
            if (last >= 0) MarksChanged(0, last, last);
        }
        break;
    case IdInvertMarks:
        sel_->InvertAll();
        if (last >= 0) MarksChanged(0, last, last);
        break;
    case IdRowUp:
        MoveSelected(true);
        break;
    case IdRowDown:
        MoveSelected(false);
        break;
    case IdOutput:
        Output();
        break;
    default:
        break;
    }
}

void RecordSelectionDialog::MoveSelected(bool up) {
    const int row = SelectedRow();
    if (row < 0) return;
    const bool moved = up ? sel_->MoveUp(row) : sel_->MoveDown(row);
    if (!moved) return;
    const int to = up ? row - 1 : row + 1;
    // Both exchanged rows are repainted.
    model_->RowsChanged(std::min(row, to), std::max(row, to));
    const QModelIndex target = model_->index(to, 0);
    list_->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list_->scrollTo(target);
    ShowRecord(to);
}

void RecordSelectionDialog::Output() {
    // The state is stored before Apply, so even an attempt that fails or finds nothing marked
    // keeps the placement.
    StoreWindowState();
    RecordSelection::Outcome outcome;
    try {
        outcome = sel_->Apply();
    } catch (const std::bad_alloc&) {
        messenger_.ShowMessage(this, "", StringId::OutOfMemory, StyleStop);
        return;
    }
    // KeptAll and Filtered both accept; for Filtered, the table has already been reduced and
    // reordered.
    if (outcome != RecordSelection::Outcome::NoneMarked) {
        done(QDialog::Accepted);
        return;
    }
    // When nothing is marked, Yes closes the dialog as rejected with the table unchanged. No
    // leaves the dialog open with its marks.
    if (messenger_.ShowMessage(this, "", StringId::NothingToOutput, StyleYesNoQuestion) == AnswerYes) done(QDialog::Rejected);
}

void RecordSelectionDialog::reject() {
    StoreWindowState();
    QDialog::reject();
}

void RecordSelectionDialog::StoreWindowState() {
    QRect r;
    if (isMaximized()) {
        settings::IsZoomed.Write(1);
        // When the window is maximized, its unmaximized geometry is stored, so a restore returns
        // to that size.
        r = normalGeometry();
    } else {
        settings::IsZoomed.Write(0);
        r = geometry();
    }
    WritePlacement(settings::RecordSelectionPlacement, r);
    // The list height is written only when it was chosen, either from the stored setting or by a
    // splitter drag.
    if (listHeightChosen_) settings::ListH.Write(list_->height());
    settingsWatch_.Tell(messenger_, this);
}

void RecordSelectionDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (!layoutReady_) return;
    const SelectionLayout l = ResizeLayout({list_->geometry(), box_->geometry()}, width(), height());
    list_->setGeometry(l.list);
    box_->setGeometry(l.box);
}

bool RecordSelectionDialog::NearSplitter(const QPoint& p) const {
    const int bottom = list_->geometry().top() + list_->height();
    // The pointer must be within 5 pixels of the list's bottom and over the dialog itself, not
    // over a child. In practice this is the gap between the list and the box.
    return std::abs(p.y() - bottom) <= 5 && childAt(p) == nullptr;
}

void RecordSelectionDialog::ReleaseSplitterPointer() {
    if (!pointerCaptured_) return;
    releaseMouse();
    unsetCursor();
    pointerCaptured_ = false;
}

void RecordSelectionDialog::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (dragging_) {
        // Take the bar away where it was drawn last, then draw it at the pointer.
        if (auto* buf = DragSaveBuffer::Instance(); buf && !buf->IsEmpty()) {
            if (buf->Window() == list_) list_->ClearSplitterBar();
            if (buf->Window() == box_) box_->ClearSplitterBar();
        }
        if (p.y() > dragStart_.y())
            box_->DrawSplitterBar(std::min(p.y() - box_->y(), box_->height() - 20));
        else
            list_->DrawSplitterBar(std::max(p.y() - list_->y(), 20));
        return;
    }
    if (NearSplitter(p)) {
        if (!pointerCaptured_) {
            // The grab keeps moves coming to the dialog after the pointer leaves the gap, so the
            // next move away releases the capture.
            grabMouse(splitCursor_);
            setCursor(splitCursor_);
            pointerCaptured_ = true;
        }
    } else {
        ReleaseSplitterPointer();
    }
    QDialog::mouseMoveEvent(e);
}

void RecordSelectionDialog::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton && NearSplitter(p)) {
        if (!pointerCaptured_) {
            grabMouse(splitCursor_);
            setCursor(splitCursor_);
            pointerCaptured_ = true;
        }
        dragging_ = true;
        // The start point decides which control gets the bar and is the base from which
        // SplitterLayout measures the change.
        dragStart_ = p;
        return;
    }
    QDialog::mousePressEvent(e);
}

void RecordSelectionDialog::mouseReleaseEvent(QMouseEvent* e) {
    if (!dragging_ || e->button() != Qt::LeftButton) {
        QDialog::mouseReleaseEvent(e);
        return;
    }
    dragging_ = false;
    const SelectionLayout now{list_->geometry(), box_->geometry()};
    const SelectionLayout l = SplitterLayout(now, dragStart_.y(), e->position().toPoint().y());
    // The buffer forgets the saved strip before the bars are cleared and the controls are moved.
    if (auto* buf = DragSaveBuffer::Instance()) buf->Forget();
    list_->ClearSplitterBar();
    box_->ClearSplitterBar();
    list_->setGeometry(l.list);
    box_->setGeometry(l.box);
    // A drag always makes the height chosen, so the next StoreWindowState writes it.
    listHeightChosen_ = true;
    update();
    list_->update();
    box_->update();
    // The capture is released even if the pointer is still near the splitter; the next move
    // captures it again.
    ReleaseSplitterPointer();
}

bool RecordSelectionDialog::ListKey(QKeyEvent* e) {
    // Space flips the mark of the selected row, as a click on its mark does.
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier) {
        const int row = SelectedRow();
        if (row >= 0) FlipRow(row);
        return true;
    }
    // Ctrl+Tab leaves the table too, the way it leaves a multi-line box.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier)) {
        // Tab moves forward; Shift+Tab or Backtab moves backward.
        focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
        return true;
    }
    return false;
}

bool RecordSelectionDialog::eventFilter(QObject* watched, QEvent* e) {
    // A key handled by ListKey is consumed and never reaches the table.
    if (watched == list_ && e->type() == QEvent::KeyPress && ListKey(static_cast<QKeyEvent*>(e))) return true;
    if (watched == list_->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = me->position().toPoint();
        const QModelIndex hit = list_->indexAt(p);
        if (me->button() == Qt::LeftButton && hit.isValid()) {
            const QRect cell0 = list_->visualRect(model_->index(hit.row(), 0));
            // A left click within the first MarkAreaWidth pixels of column 0 flips that row's
            // mark; elsewhere in the row it only shows the record.
            if (p.x() < cell0.left() + MarkAreaWidth)
                FlipRow(hit.row());
            else
                ShowRecord(hit.row());
        }
    }
    // Mouse presses are still passed on after the handling above, so the view also selects the
    // clicked row.
    return QDialog::eventFilter(watched, e);
}

}  // namespace quillo
