/*
 * The template editor dialog: it loads a template or captures a sample into its model, draws the
 * sheet into a 2000 x 2000 picture, and lets the user assign CSV fields to field cells. Assignment
 * is done by dragging palette boxes onto cells, by keys acting on a cell cursor, or from a field
 * list; a double click or F2 switches a cell's code file. The EditorCanvas shows part of the
 * picture and forwards pointer, key and drop events to the dialog in dialog coordinates. The
 * dialog holds the picture, scroll offset, cursor and drag state. During a drag the rubber band
 * and highlight are drawn on the canvas's copy of its view, and DragSaveBuffer keeps the pixels
 * under the band so they can be painted back before each move. exec runs Open first and shows
 * nothing if Open fails.
 */
#include "editor/TemplateEditorDlg.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QApplication>

#include <algorithm>
#include <cstdlib>

#include "base/Cp932.h"
#include "base/Messenger.h"
#include "base/QuietProgress.h"
#include "base/StringTable.h"
#include "base/WaitCursor.h"
#include "base/SettingsWriteWatch.h"
#include "base/WaitingProgress.h"
#include "base/WindowPlacement.h"
#include "capture/CaptureContentsDlg.h"
#include "capture/CaptureSample.h"
#include "editor/CanvasView.h"
#include "editor/CellCursor.h"
#include "editor/CsvSample.h"
#include "editor/EditorPreview.h"
#include "editor/FieldAssignment.h"
#include "editor/SheetAccessibleWidget.h"
#include "editor/SheetPicture.h"
#include "editor/TemplateSave.h"
#include "gui/AccessibleNames.h"
#include "gui/DialogUnits.h"
#include "gui/DragSaveBuffer.h"
#include "gui/Images.h"
#include "gui/WaitWindow.h"
#include "gui/WindowPlacement.h"
#include "list/GenerateList.h"
#include "list/ListOutput.h"
#include "list/ListPreview.h"
#include "list/PreviewWindowDlg.h"
#include "office/DesktopSession.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"
#include "template/TemplatePath.h"
#include "workbook/ColumnName.h"

namespace quillo {

namespace {

// The rubber band of a field drag: a dotted grey line.
const QColor kBandColor(70, 70, 70);
// The band is drawn only once the pointer is this far from where the drag started.
constexpr int kBandDistance = 10;
// The cell cursor: a frame in the selection blue, which no red cell is drawn in.
const QColor kCursorColor(0, 90, 255);

// One non-local URL refuses the whole drop.
bool LocalFiles(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().isEmpty()) return false;
    const QList<QUrl> urls = data->urls();
    return std::all_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

// A CSV file picked in Qt's own dialog (the CSV files offered first), as the file system's bytes;
// nullopt when the user cancels. Qt's own dialog matches "*.CSV" without regard to case, so
// codes.csv is offered too.
std::optional<std::string> ChooseCsvNamedFile(QWidget* parent, const QString& title) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters({QStringLiteral("CSV File(*.CSV)"), QStringLiteral("All File(*.*)")});
    dialog.selectNameFilter(QStringLiteral("CSV File(*.CSV)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The path is returned as the file system's bytes, as the rest of the editor keeps paths.
    return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

}  // namespace

// The canvas: an etched frame that shows the picture from the scroll offset on, 2 pixels inside
// its corner. While a field is dragged it shows its own copy of what it showed, with the rubber
// band and the highlight drawn straight onto that copy. Pointer events and dropped files go to
// the dialog.
class EditorCanvas : public QFrame, public SheetCursorSource {
public:
    explicit EditorCanvas(TemplateEditor* dlg) : QFrame(dlg), dlg_(dlg) {
        setFrameStyle(QFrame::Box | QFrame::Sunken);
        setMouseTracking(true);
        setAcceptDrops(true);
        // paintEvent covers the whole widget (frame, picture and any background beyond it), so Qt
        // need not erase first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Reached by Tab for the keys; a click is the mouse's way and leaves the focus where it is.
        setFocusPolicy(Qt::TabFocus);
    }

    bool HasCursor() const override { return dlg_->CursorCell() >= 0; }
    QString CursorText() const override { return dlg_->CursorText(); }
    // CursorClientRect is in dialog coordinates; subtracting the canvas's position gives canvas
    // coordinates.
    QRect CursorRect() const override { return dlg_->CursorClientRect().translated(-pos()); }

    // The area the picture is shown in, canvas coordinates.
    QRect View() const { return QRect(CanvasInset, CanvasInset, width() - CanvasInset, height() - CanvasInset); }

    // The canvas's copy of what it shows, while feedback is drawn on it; null otherwise.
    QImage* Feedback() { return screen_.isNull() ? nullptr : &screen_; }
    void BeginFeedback() {
        // At least 1 x 1, so that even a collapsed canvas gets a non-null copy and Feedback
        // reports the drag as running.
        screen_ = QImage(View().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        QPainter p(&screen_);
        // The copy starts as exactly what the canvas shows, with the view's corner at (0, 0).
        DrawPicture(p, QPoint(0, 0));
    }
    void EndFeedback() {
        // A null copy ends feedback; the update paints straight from the picture again, dropping
        // the band and highlight.
        screen_ = QImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        drawFrame(&p);
        // While a drag runs, the copy with its feedback is shown in place of the picture.
        if (!screen_.isNull())
            p.drawImage(View().topLeft(), screen_);
        else
            DrawPicture(p, View().topLeft());
        // The cell cursor shows while the keys act on it.
        if (hasFocus() && HasCursor()) {
            p.setClipRect(View());
            p.setPen(QPen(kCursorColor, 2));
            p.setBrush(Qt::NoBrush);
            // Inset by 1 so the 2-pixel pen falls inside the cell's rectangle.
            p.drawRect(CursorRect().adjusted(1, 1, -1, -1));
        }
    }

    void keyPressEvent(QKeyEvent* e) override {
        // Keys the sheet does not take go to QFrame, so Tab, Esc and the like still reach the
        // dialog.
        if (!dlg_->SheetKey(e)) QFrame::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        QFrame::focusInEvent(e);
        update();
        // Announcing on focus makes a screen reader read the cursor cell when the canvas is
        // reached by Tab.
        AnnounceCursor(this);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QFrame::focusOutEvent(e);
        update();
    }

    void mouseMoveEvent(QMouseEvent* e) override { dlg_->PointerMoved(Client(e)); }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) dlg_->LeftDown(Client(e));
        if (e->button() == Qt::RightButton) dlg_->RightDown(Client(e));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) dlg_->LeftUp(Client(e));
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) dlg_->LeftDoubleClick(Client(e));
    }
    void leaveEvent(QEvent*) override { dlg_->PointerLeft(); }

    void dragEnterEvent(QDragEnterEvent* e) override {
        if (LocalFiles(e->mimeData())) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override {
        if (!LocalFiles(e->mimeData())) return;
        e->acceptProposedAction();
        const QList<QUrl> urls = e->mimeData()->urls();
        // The message boxes of reading the file must not run inside the drag source's loop.
        QTimer::singleShot(0, dlg_, [dlg = dlg_, urls] { dlg->DropUrls(urls); });
    }

private:
    // All the dialog's pointer methods take dialog coordinates, so canvas positions are mapped to
    // the parent.
    QPoint Client(QMouseEvent* e) const { return mapToParent(e->position().toPoint()); }

    // The visible part of the picture with its top-left corner at `at`. A canvas larger than the
    // picture shows the window's background beyond it.
    void DrawPicture(QPainter& p, QPoint at) {
        const QRect view(at, View().size());
        const QImage& picture = dlg_->Picture();
        const QPoint offset = dlg_->ScrollOffset();
        const QRect source = QRect(offset, view.size()) & picture.rect();
        // When the picture cannot fill the view, the view is first painted with the window's
        // background. With offset x 1800 and a 400-pixel view, only 200 columns come from the
        // picture.
        if (source.size() != view.size()) p.fillRect(view, palette().window());
        if (!source.isEmpty()) p.drawImage(at + source.topLeft() - offset, picture, source);
    }

    TemplateEditor* dlg_;
    QImage screen_;
};

TemplateEditor::TemplateEditor(Messenger& messenger, std::string templateFolder, QWidget* parent)
    : QDialog(parent), messenger_(messenger), templateFolder_(std::move(templateFolder)) {
    setObjectName(QStringLiteral("TemplateEditor"));
    setWindowTitle(QStringLiteral("テンプレート編集"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setSizeGripEnabled(true);
    setFont(QFont(QString::fromUtf8(EditorFontFace), 10));
    dragCursor_ = QCursor(QPixmap::fromImage(images::FieldDragCursorImage()), images::FieldDragCursorHotSpot().x(),
                          images::FieldDragCursorHotSpot().y());
    InstallSheetAccessible();
    BuildControls();
}

TemplateEditor::~TemplateEditor() {
    // The drag save buffer is shared, so it is told to forget a save that refers to this canvas
    // before the canvas goes.
    if (auto* buffer = DragSaveBuffer::Instance(); buffer && buffer->Window() == canvas_) buffer->Forget();
}

void TemplateEditor::BuildControls() {
    const DialogBaseUnits du = BaseUnitsOf(font());
    auto* nameLabel = PlaceControl(new QLabel(QStringLiteral("テンプレート名："), this), du, 5, 8, 54, 10);
    nameEdit_ = PlaceControl(new QLineEdit(this), du, 60, 6, 96, 13, IdTemplateName);
    access::Link(nameLabel, nameEdit_);

    handButton_ = PlaceControl(new QPushButton(this), du, 160, 5, 18, 15, IdHandMode);
    handButton_->setCheckable(true);
    handButton_->setIcon(QIcon(QPixmap::fromImage(images::HandModeImage())));
    handButton_->setIconSize(QSize(16, 16));
    handButton_->setAutoDefault(false);
    connect(handButton_, &QPushButton::toggled, this, &TemplateEditor::SetHandMode);

    offsetLabel_ = PlaceControl(new QLabel(QStringLiteral("(0,0)"), this), du, 182, 8, 46, 10, IdScrollOffset);
    // A left click on the offset label resets the scroll offset (see eventFilter).
    offsetLabel_->installEventFilter(this);

    auto* preview = PlaceControl(new QPushButton(QString::fromUtf8(StringText(StringId::PreviewButton)), this), du, 230, 5,
                                 55, 15, IdPreview);
    preview->setAccessibleName(QString::fromUtf8(StringText(StringId::PreviewButtonName)));
    preview->setAutoDefault(false);
    connect(preview, &QPushButton::clicked, this, &TemplateEditor::Preview);

    auto* contents = PlaceControl(new QPushButton(QStringLiteral("読取り内容(&P)"), this), du, 288, 5, 54, 15, IdReadContents);
    contents->setAutoDefault(false);
    connect(contents, &QPushButton::clicked, this, &TemplateEditor::ReadContents);
    auto* save = PlaceControl(new QPushButton(QStringLiteral("保存して終了(&S)"), this), du, 345, 5, 64, 15, IdSave);
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &TemplateEditor::Save);
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("中止(&C)"), this), du, 412, 5, 40, 15, IdCancel);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &TemplateEditor::reject);

    // The keyboard's way to the fields: a CSV file opened instead of dropped, and the fields in a
    // list, assigned to the sheet's cell cursor with Enter.
    auto* openCsv = PlaceControl(new QPushButton(access::Text(StringId::EditorOpenCsv), this), du, 2, 23, 80, 15, IdOpenCsv);
    openCsv->setAutoDefault(false);
    connect(openCsv, &QPushButton::clicked, this, &TemplateEditor::OpenCsvFile);
    fieldList_ = PlaceControl(new QListWidget(this), du, 85, 23, 368, 15, IdFieldList);
    fieldList_->setFlow(QListView::LeftToRight);
    fieldList_->setWrapping(false);
    fieldList_->setSpacing(6);  // the items' values have blanks of their own
    fieldList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fieldList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fieldList_->installEventFilter(this);
    connect(fieldList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { AssignAtCursor(static_cast<uint16_t>(item->data(Qt::UserRole).toInt())); });

    canvas_ = PlaceControl(new EditorCanvas(this), du, 2, 41, 451, 216, IdCanvas);
    access::Name(canvas_, StringId::AccSheetPicture);
    access::Name(fieldList_, StringId::AccFieldPalette);
    access::Name(handButton_, StringId::AccHandMode);
    // canvasRect_ is the canvas's place in dialog coordinates, which every conversion to picture
    // points uses; it is refreshed on resize and in Open.
    canvasRect_ = canvas_->geometry();
    resize(DialogRectToPixels(du, 0, 0, 455, 258).size());
    // Small enough for any screen, large enough that the canvas keeps a size of its own.
    setMinimumSize(canvasRect_.left() + 8 + 64, canvasRect_.top() + 2 + 64);
}

QWidget* TemplateEditor::Canvas() const { return canvas_; }

// Records the failure and returns false, so each failing step can simply return Fail().
bool TemplateEditor::Fail() {
    openingFailed_ = true;
    return false;
}

bool TemplateEditor::Open() {
    // Every piece of per-session state is reset before loading, so nothing from an earlier Open
    // remains.
    openingFailed_ = false;
    nameEdit_->setText(QString::fromStdString(templateName));
    handButton_->setChecked(false);
    handMode_ = panning_ = dragging_ = false;
    highlight_ = QRect();
    palette_.fieldCount = 0;
    fieldList_->clear();
    typedNumber_.clear();
    cursor_ = -1;
    offset_ = QPoint(0, 0);
    ShowOffset();
    canvasRect_ = canvas_->geometry();

    picture_ = QImage(PictureSize, PictureSize, QImage::Format_RGB32);
    // A 2000 x 2000 RGB32 image needs 16,000,000 bytes; a null image means it could not be
    // allocated.
    if (picture_.isNull()) {
        messenger_.ShowMessage(this, "", StringId::OutOfMemory, StyleStop);
        return Fail();
    }
    // The drag feedback depends on the shared save buffer; with no size for it, opening fails
    // without a message here.
    if (DragSaveBuffer::EnsureForScreen().Size().isEmpty()) return Fail();

    TemplateModel& model = model_;
    // With no sample path, the named template is loaded; otherwise the sample is captured into the
    // model while a wait window is shown.
    if (samplePath.empty()) {
        if (!LoadTemplate(TemplatePath(templateFolder_, templateName), model, messenger_, this)) return Fail();
    } else {
        // A sample the office suite converts first can take a while: that wait can be stopped.
        WaitWindow wait(QString::fromUtf8(StringText(StringId::ConvertingSample)), parentWidget());
        WaitingProgressScope waits(wait);
        if (!CaptureSample(this, samplePath, messenger_, model, converter.get())) return Fail();
    }
    // The sheet has to be drawn first, because its bottom decides where the drop hint and later
    // the palette go.
    ClearSheet(picture_, 0, ClearPart::Whole);
    sheetBottom_ = DrawSheet(picture_, model);
    DrawDropHint(picture_, sheetBottom_);
    cursor_ = FirstCursorCell(model);
    ApplyStoredPlacement(*this, settings::TemplateEditorPlacement);
    return true;
}

int TemplateEditor::exec() {
    if (!Open()) {
        setResult(0);
        return 0;
    }
    // Capture mode: what was read is shown over the editor as soon as the editor is up.
    if (!samplePath.empty()) QTimer::singleShot(0, this, &TemplateEditor::ReadContents);
    return QDialog::exec();
}

void TemplateEditor::reject() {
    // Both ways out store the window placement and report settings writes.
    StoreWindowPlacement(*this, settings::TemplateEditorPlacement);
    settingsWatch_.Tell(messenger_, this);
    QDialog::reject();
}

void TemplateEditor::Save() {
    StoreWindowPlacement(*this, settings::TemplateEditorPlacement);
    settingsWatch_.Tell(messenger_, this);
    const std::string name = nameEdit_->text().toStdString();
    // A failed save keeps the dialog open, and templateName changes only after the save succeeds.
    if (!SaveTemplate(templateFolder_, name, model_, messenger_, this)) return;
    templateName = name;
    done(QDialog::Accepted);
}

void TemplateEditor::ReadContents() {
    // A showReadContents hook, when set, takes the place of the contents dialog.
    if (showReadContents) {
        showReadContents(model_);
        return;
    }
    CaptureContentsDialog contents(model_, this);
    contents.exec();
}

void TemplateEditor::ShowOffset() { offsetLabel_->setText(QString::asprintf("(%d,%d)", offset_.x(), offset_.y())); }

void TemplateEditor::ResetOffset() {
    offset_ = QPoint(0, 0);
    ShowOffset();
    canvas_->repaint();
}

void TemplateEditor::SetHandMode(bool on) {
    handMode_ = on;
    panning_ = false;
    // The pointer shape is reset unless a field drag is running.
    ReleasePointer();
}

QPoint TemplateEditor::ToPicture(QPoint client) const { return PicturePoint(client, canvasRect_, offset_); }

void TemplateEditor::RefreshSheet() {
    // Only the sheet's rows are cleared, so the palette below stays; cells are drawn again from
    // the model.
    ClearSheet(picture_, sheetBottom_, ClearPart::SheetOnly);
    sheetBottom_ = DrawSheet(picture_, model_);
    canvas_->repaint();
}

// ---- files dropped on the canvas ----

void TemplateEditor::DropUrls(const QList<QUrl>& urls) {
    std::vector<DroppedItem> items;
    for (const QUrl& url : urls) {
        const QString local = url.toLocalFile();
        // Each dropped item is passed on as its path bytes and whether it is a folder.
        items.push_back({QFile::encodeName(local).toStdString(), QFileInfo(local).isDir()});
    }
    const DroppedFile dropped = ChooseDroppedFile(items);
    if (dropped.kind == DroppedFile::Kind::MoreThanOne) {
        messenger_.ShowMessage(this, "", StringId::OneFileAtATime, StyleInformation);
        return;
    }
    if (dropped.kind == DroppedFile::Kind::Nothing) return;
    // A file without commas leaves no F box; the palette is drawn again all the same, so that
    // the picture never offers boxes that can no longer be dragged.
    const CsvSampleResult read = ReadCsvSample(dropped.path, palette_, messenger_, this);
    // After an open failure or a UTF-16 file, the palette, list and csvPath_ stay as they were;
    // any other result redraws them.
    if (read == CsvSampleResult::OpenFailed || read == CsvSampleResult::Utf16) return;
    // The preview fills page 1 from the file last read.
    csvPath_ = read == CsvSampleResult::Read ? dropped.path : std::string();
    DrawPalette(picture_, palette_, sheetBottom_);
    FillFieldList();
    canvas_->repaint();
}

void TemplateEditor::Preview() {
    // With no tiers per page there is nothing to lay out, so the preview is refused.
    if (model_.layout.tiersPerPage < 1) {
        messenger_.ShowMessage(this, "", StringId::NoTiersPerPage, StyleStop);
        return;
    }
    std::unique_ptr<RecordTable> records;
    PreviewLists lists;
    {
        WaitCursor wait;
        records = PageOneRecords(model_, csvPath_, templateFolder_, messenger_, this);
        if (!records) return;
        QuietProgress quiet;
        ListJob job{model_, *records, 1, templateName, "", quiet, messenger_, nullptr, ReadListOutput()};
        if (!BuildPreviewLists(job, lists)) return;
    }
    // A previewDelivery hook, when set, takes the place of the desktop delivery.
    const std::shared_ptr<WorkbookDelivery> delivery = previewDelivery ? previewDelivery : DesktopDelivery();
    PreviewWindow window(messenger_, std::make_unique<ListPreview>(delivery, std::move(lists)),
                         PreviewWindow::Offer::ShowOnly, this);
    window.exec();
}

void TemplateEditor::OpenCsvFile() {
    // The chosen path goes through DropUrls, so it gets exactly the checks a dropped file gets.
    const std::optional<std::string> path = chooseCsvFile ? chooseCsvFile(this) : ChooseCsvFile();
    if (!path) return;
    DropUrls({QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(*path)))});
}

std::optional<std::string> TemplateEditor::ChooseCsvFile() { return ChooseCsvNamedFile(this, QStringLiteral("Select CSV File")); }

void TemplateEditor::FillFieldList() {
    fieldList_->clear();
    const auto add = [this](const QString& text, uint16_t field) {
        auto* item = new QListWidgetItem(text, fieldList_);
        item->setData(Qt::UserRole, field);
    };
    // In the order the picture shows the boxes.
    add(access::Text(StringId::AccRunningNumber), RunningNumberField);
    add(access::Text(StringId::AccPaletteCancel), NoField);
    for (int k = 0; k < palette_.fieldCount; ++k) {
        const std::string sample = cp932::ToUtf8Lossy(palette_.sampleValues[0][k]);
        // Each field is shown with its value from the first sample line.
        add(QStringLiteral("F%1 %2").arg(k + 1).arg(QString::fromStdString(sample)), static_cast<uint16_t>(k + 1));
    }
    fieldList_->setCurrentRow(palette_.fieldCount > 0 ? 2 : 0);
}

// ---- the keyboard on the sheet ----

bool TemplateEditor::SheetKey(QKeyEvent* e) {
    // Any modifier but the keypad one leaves the key to others, as does a running drag. For
    // example, Ctrl+Left is not taken.
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || dragging_) return false;
    const int key = e->key();
    const auto move = [this](CursorMove m) {
        typedNumber_.clear();
        SetCursorCell(MoveCursor(model_, cursor_, m));
        return true;
    };
    switch (key) {
    case Qt::Key_Left: return move(CursorMove::Left);
    case Qt::Key_Right: return move(CursorMove::Right);
    case Qt::Key_Up: return move(CursorMove::Up);
    case Qt::Key_Down: return move(CursorMove::Down);
    case Qt::Key_Delete:
        typedNumber_.clear();
        // Delete removes the cell's field; it beeps when the cursor cell is no field cell.
        if (!AssignAtCursor(NoField)) QApplication::beep();
        return true;
    case Qt::Key_N:
        typedNumber_.clear();
        if (!AssignAtCursor(RunningNumberField)) QApplication::beep();
        return true;
    case Qt::Key_F2:
        typedNumber_.clear();
        CodeFileAtCursor();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (typedNumber_.isEmpty()) {
            // Enter with no digits typed works like F2 and switches the code file.
            CodeFileAtCursor();
            return true;
        }
        // Typed digits name a field. "12" with 10 fields beeps, as does any number the cell
        // refuses.
        const int number = typedNumber_.toInt();
        typedNumber_.clear();
        // Only a field the palette offers, as only its box can be dragged.
        if (number < 1 || number > palette_.fieldCount || !AssignAtCursor(static_cast<uint16_t>(number)))
            QApplication::beep();
        return true;
    }
    case Qt::Key_Backspace:
        typedNumber_.chop(1);
        return true;
    case Qt::Key_Escape:
        if (typedNumber_.isEmpty()) return false;  // Esc is the window's
        typedNumber_.clear();
        return true;
    default:
        break;
    }
    // At most three digits are kept; a fourth is not taken and passes on.
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && typedNumber_.size() < 3) {
        typedNumber_ += QChar(u'0' + (key - Qt::Key_0));
        return true;
    }
    return false;
}

void TemplateEditor::SetCursorCell(int cell) {
    // A cell outside the drawn cells is ignored and the cursor stays where it is.
    if (cell < 0 || cell >= std::min<int>(model_.layout.cellCount, CellTableCapacity)) return;
    cursor_ = cell;
    KeepCursorInView();
    canvas_->update();
    AnnounceCursor(canvas_);
}

void TemplateEditor::KeepCursorInView() {
    const QRect cell = StoredRect(model_.cells[cursor_]).ToQRect();
    const QSize view = canvasRect_.size() - QSize(CanvasInset, CanvasInset);
    QPoint offset = offset_;
    const auto keep = [](int& from, int first, int last, int room) {
        // The view scrolls just enough to show the cell's last pixel, and then its first, so the
        // start wins for a cell larger than the view; the offset never goes below 0. A 400-pixel
        // view at offset 0 with a cell spanning 380..449 scrolls to 50.
        if (last >= from + room) from = last - room + 1;
        if (first < from) from = first;
        from = std::max(0, from);
    };
    keep(offset.rx(), cell.left(), cell.right(), view.width());
    keep(offset.ry(), cell.top(), cell.bottom(), view.height());
    // Only the label is updated here; the caller's canvas update repaints at the new offset.
    if (offset == offset_) return;
    offset_ = offset;
    ShowOffset();
}

QRect TemplateEditor::CursorClientRect() const {
    // The stored rectangle is moved by the canvas's corner and inset less the scroll offset,
    // giving dialog coordinates.
    if (cursor_ < 0) return {};
    return StoredRect(model_.cells[cursor_])
        .ToQRect()
        .translated(canvasRect_.left() - offset_.x() + CanvasInset, canvasRect_.top() - offset_.y() + CanvasInset);
}

QString TemplateEditor::CursorText() const {
    if (cursor_ < 0) return {};
    const TemplateCell& cell = model_.cells[cursor_];
    QString field;
    switch (FieldHeld(cell)) {
    case HeldField::None: field = access::Text(StringId::AccCellNoField); break;
    case HeldField::RunningNumber: field = access::Text(StringId::AccRunningNumber); break;
    case HeldField::Field: field = QStringLiteral("F%1").arg(cell.fieldNumber); break;
    }
    const StringId red = cell.isFieldCell == 1 ? StringId::AccCellRed : StringId::AccCellNotRed;
    // The read text is the cell's address, red or not, the field it holds, then its own text.
    return access::Format(StringId::AccCell, {QString::fromStdString(CellAddress(cell.column, cell.row)), access::Text(red), field,
                                              QString::fromStdString(cp932::ToUtf8Lossy(FixedString(cell.text)))});
}

bool TemplateEditor::AssignAtCursor(uint16_t fieldNumber) {
    // Only cells marked as field cells take a field, and none does while a drag runs.
    if (cursor_ < 0 || dragging_ || model_.cells[cursor_].isFieldCell != 1) return false;
    AssignField(model_.cells[cursor_], fieldNumber);
    RefreshSheet();
    AnnounceCursor(canvas_);
    return true;
}

void TemplateEditor::CodeFileAtCursor() {
    // The cell a double click at the cursor cell's centre would set.
    if (cursor_ < 0 || CodeCellAt(model_, StoredRect(model_.cells[cursor_]).Centre()) != cursor_) {
        QApplication::beep();
        return;
    }
    if (ToggleCodeFile(model_.cells[cursor_], messenger_, this, [this] { return ChooseCodeFile(); })) {
        RefreshSheet();
        AnnounceCursor(canvas_);
    }
}

// ---- pointer ----

void TemplateEditor::SetCanvasCursor(const QCursor& cursor) { canvas_->setCursor(cursor); }

void TemplateEditor::ReleasePointer() {
    // During a drag the drag cursor has to stay.
    if (!dragging_) canvas_->unsetCursor();
}

void TemplateEditor::PointerLeft() {
    panning_ = false;
    ReleasePointer();
}

// The checks run in order: outside the canvas, hand mode, a running drag, and then hovering over a
// palette box.
void TemplateEditor::PointerMoved(QPoint client) {
    if (!InCanvas(client)) {
        PointerLeft();
        return;
    }
    if (handMode_) {
        SetCanvasCursor(panning_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        return;
    }
    if (dragging_) {
        DragTo(client);
        return;
    }
    if (HitPalette(palette_, ToPicture(client)))
        SetCanvasCursor(Qt::SizeAllCursor);
    else
        ReleasePointer();
}

void TemplateEditor::LeftDown(QPoint client) {
    if (handMode_) {
        panning_ = true;
        // The press point is remembered; the offset changes only on release, in LeftUp.
        panStart_ = client;
        SetCanvasCursor(Qt::ClosedHandCursor);
        return;
    }
    // Only what the canvas shows can be grabbed.
    if (dragging_ || !InCanvas(client)) return;
    // Only a press on a palette box starts a drag.
    if (const auto box = HitPalette(palette_, ToPicture(client))) StartDrag(*box, client);
}

void TemplateEditor::LeftUp(QPoint client) {
    if (panning_) {
        panning_ = false;
        SetCanvasCursor(Qt::OpenHandCursor);
        // PannedOffset derives the new offset from the press and release points.
        offset_ = PannedOffset(offset_, panStart_, client, canvasRect_.size());
        ShowOffset();
        canvas_->repaint();
        return;
    }
    if (!dragging_) return;
    dragging_ = false;
    TemplateModel& model = model_;
    // A drop outside the canvas, or on no field cell, ends the drag with nothing assigned.
    const int cell = InCanvas(client) ? HitFieldCell(model, ToPicture(client)) : -1;
    if (cell < 0) {
        // Undone in the order it was drawn over: the highlight, then the line.
        if (!highlight_.isEmpty()) InvertHighlight();
        highlight_ = QRect();
        RestoreBand();
        EndDrag();
        return;
    }
    // The highlight is dropped without inverting it back, because EndDrag discards the copy it was
    // drawn on and RefreshSheet redraws the picture.
    AssignField(model.cells[cell], dragCode_);
    highlight_ = QRect();
    EndDrag();
    RefreshSheet();
}

void TemplateEditor::RightDown(QPoint) {
    // A right press during a drag cancels it, undone as a missed drop is.
    if (!dragging_) return;
    dragging_ = false;
    if (!highlight_.isEmpty()) InvertHighlight();
    highlight_ = QRect();
    RestoreBand();
    EndDrag();
}

void TemplateEditor::LeftDoubleClick(QPoint client) {
    if (!InCanvas(client)) return;
    TemplateModel& model = model_;
    const int cell = CodeCellAt(model, ToPicture(client));
    if (cell < 0) return;
    // Double clicks on anything but a code cell are ignored.
    if (ToggleCodeFile(model.cells[cell], messenger_, this, [this] { return ChooseCodeFile(); })) RefreshSheet();
}

std::optional<std::string> TemplateEditor::ChooseCodeFile() {
    if (chooseCodeFile) return chooseCodeFile(this);
    return ChooseCsvNamedFile(this, QStringLiteral("Select Code File"));
}

// ---- the field drag, drawn on the canvas's copy of its picture ----

void TemplateEditor::StartDrag(uint16_t fieldNumber, QPoint client) {
    dragging_ = true;
    dragCode_ = fieldNumber;
    dragStart_ = client;
    highlight_ = QRect();
    // Any earlier save is forgotten, so the first RestoreBand cannot paint old pixels onto this
    // copy.
    DragSaveBuffer::EnsureForScreen().Forget();
    canvas_->BeginFeedback();
    SetCanvasCursor(dragCursor_);
}

void TemplateEditor::DragTo(QPoint client) {
    QImage* screen = canvas_->Feedback();
    if (!screen) return;
    // The highlight was drawn after the band, so it is undone first; difference with white undoes
    // itself when applied again.
    if (!highlight_.isEmpty()) {
        InvertHighlight();
        highlight_ = QRect();
    }
    RestoreBand();
    DragSaveBuffer& buffer = DragSaveBuffer::EnsureForScreen();
    const QPoint d = client - dragStart_;
    // The band appears only after a move of 10 pixels or more on either axis.
    if (std::abs(d.x()) >= kBandDistance || std::abs(d.y()) >= kBandDistance) {
        const QPoint origin = canvasRect_.topLeft() + QPoint(CanvasInset, CanvasInset);
        const QRect spanned(QPoint(std::min(client.x(), dragStart_.x()), std::min(client.y(), dragStart_.y())),
                            QPoint(std::max(client.x(), dragStart_.x()), std::max(client.y(), dragStart_.y())));
        // The line's bounding rectangle, moved to copy coordinates and clipped to the copy, is
        // saved before the line is drawn so that RestoreBand can paint it back.
        const QRect area = spanned.translated(-origin) & screen->rect();
        buffer.Save(canvas_, area, screen->copy(area));
        QPainter p(screen);
        QPen pen(kBandColor, 1);
        // A pattern of one pixel on and one off gives the dotted line.
        pen.setDashPattern({1, 1});
        p.setPen(pen);
        p.drawLine(dragStart_ - origin, client - origin);
    } else {
        // Back near the start: no line, and none left from before.
        buffer.Forget();
    }
    const int cell = HitFieldCell(model_, ToPicture(client));
    if (cell >= 0) {
        // The target cell's stored rectangle in dialog coordinates, as for the cursor.
        highlight_ = StoredRect(model_.cells[cell])
                         .ToQRect()
                         .translated(canvasRect_.left() - offset_.x() + CanvasInset,
                                     canvasRect_.top() - offset_.y() + CanvasInset);
        InvertHighlight();
    }
    // The canvas repaints from its copy, which now shows the band and highlight.
    canvas_->update();
}

void TemplateEditor::EndDrag() {
    // The save is forgotten before the copy is discarded, so it never refers to pixels that are no
    // longer shown.
    DragSaveBuffer::EnsureForScreen().Forget();
    canvas_->EndFeedback();
    ReleasePointer();
}

void TemplateEditor::InvertHighlight() {
    QImage* screen = canvas_->Feedback();
    if (!screen) return;
    const QPoint origin = canvasRect_.topLeft() + QPoint(CanvasInset, CanvasInset);
    const QRect area = highlight_.translated(-origin) & screen->rect();
    QPainter p(screen);
    // Difference with white inverts each pixel, so the same fill applied twice leaves the copy as
    // it was.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.fillRect(area, Qt::white);
}

void TemplateEditor::RestoreBand() {
    QImage* screen = canvas_->Feedback();
    DragSaveBuffer* buffer = DragSaveBuffer::Instance();
    // The buffer is restored only when its save belongs to this canvas.
    if (!screen || !buffer || buffer->Window() != canvas_) return;
    QPainter p(screen);
    buffer->Restore(p);
}

// ---- the dialog's own events ----

void TemplateEditor::mouseMoveEvent(QMouseEvent* e) { PointerMoved(e->position().toPoint()); }

void TemplateEditor::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) LeftDown(e->position().toPoint());
    if (e->button() == Qt::RightButton) RightDown(e->position().toPoint());
}

void TemplateEditor::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) LeftUp(e->position().toPoint());
}

void TemplateEditor::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (!canvas_) return;
    // canvasRect_ is refreshed so that point conversions follow the canvas's new place.
    canvas_->setGeometry(CanvasAfterResize(canvas_->geometry(), size()));
    canvasRect_ = canvas_->geometry();
    canvas_->update();
}

bool TemplateEditor::eventFilter(QObject* watched, QEvent* e) {
    // Enter on the field list assigns its field to the cursor's cell, instead of saving.
    if (watched == fieldList_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QListWidgetItem* item = fieldList_->currentItem();
                !item || !AssignAtCursor(static_cast<uint16_t>(item->data(Qt::UserRole).toInt())))
                QApplication::beep();
            // The key is consumed either way, so the default button never gets it; a missing item
            // or a refused cell gives a beep.
            return true;
        }
    }
    if (watched == offsetLabel_ && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // The click is consumed once the offset is reset to (0, 0).
        ResetOffset();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace quillo
