// The template editor driven offscreen through its controls and QTest mouse events: capture and
// edit mode, CSV drops, field drags, code files, hand mode, placement, saving. With
// QUILLO_SHOT_DIR set to a folder, the editor is saved there as PNGs after a capture, with the
// palette and during a drag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>

#include "base/Cp932.h"
#include "base/WindowPlacement.h"
#include "capture/CaptureContentsDlg.h"
#include "editor/CanvasView.h"
#include "editor/SheetPicture.h"
#include "editor/TemplateEditorDlg.h"
#include "list/PreviewWindowDlg.h"
#include "office/DesktopSession.h"
#include "support/Controls.h"
#include "support/PagedPdfDelivery.h"
#include "support/PrivateConfigHome.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"
#include "support/Sjis.h"

namespace quillo::test {
namespace {

// This runs during static initialisation, before any test, so the placement settings the editor
// reads and writes go to a private home. Each test asserts it in SetUp.
const bool kConfigHomeSet = !PrivateConfigHome().empty();

// The sample workbook, written once per test program by a third-party writer.
const std::string& SamplePath() {
    // Both are function statics, so the workbook is written once and its folder lives until the
    // program ends. The path is set before the script runs, so a failed run is reported once and
    // not retried.
    static QTemporaryDir dir;
    static std::string path;
    if (path.empty()) {
        path = dir.path().toStdString() + "/会員名簿.xlsx";
        // The script gets the output path as its only argument. Waiting up to 60000 ms, the EXPECT
        // prints the script's error output if it times out or exits nonzero.
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(QUILLO_SOURCE_DIR "/tests/editor_ui/make_sample.py"), QString::fromStdString(path)});
        const bool done = p.waitForFinished(60000);
        EXPECT_TRUE(done && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    }
    return path;
}

void SaveShot(QWidget* w, const char* name) {
    // Without QUILLO_SHOT_DIR this does nothing, so tests can call it freely.
    const QByteArray dir = qgetenv("QUILLO_SHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// Canvas grabs are compared pixel by pixel with the editor's picture; converting both to one
// format keeps the format out of the comparison.
QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

bool Near(QRgb a, QRgb b) {
    // The sum of the three channel differences must stay below 40. For example, (255, 255, 0)
    // against (250, 240, 10) gives 5 + 15 + 10 = 30, which counts as near.
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 40;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kConfigHomeSet);
        // Each test starts from a known stored placement, and the placement test reads back what
        // the editor writes over it.
        WritePlacement(settings::TemplateEditorPlacement, QRect(0, 0, 640, 480));
        folder_ = dir_.path().toStdString() + "/templates/";
        QDir().mkpath(QString::fromStdString(folder_));
    }

    std::unique_ptr<TemplateEditor> NewEditor() {
        // editor_ points at the dialog made last, so Current, FieldCell and Centre read its model.
        // The pointer is only valid while the returned dialog lives.
        auto dlg = std::make_unique<TemplateEditor>(messenger_, folder_);
        editor_ = dlg.get();
        dlg->samplePath = SamplePath();
        dlg->templateName = "会員名簿";
        dlg->converter = nullptr;  // the sample is an .xlsx
        // A counter replaces the read-contents dialog so that tests are not stopped by it; the
        // capture test sets this to nullptr to see the real dialog.
        dlg->showReadContents = [this](const TemplateModel&) { ++readContentsShown_; };
        return dlg;
    }
    // An editor opened on the captured sample and shown, without a modal loop.
    std::unique_ptr<TemplateEditor> Captured() {
        // Open does the capture, or the loading when samplePath is empty. Showing without exec
        // lets the test drive events itself, and processEvents lets layout and painting finish
        // before geometry and pictures are read.
        auto dlg = NewEditor();
        EXPECT_TRUE(dlg->Open());
        dlg->show();
        QApplication::processEvents();
        return dlg;
    }

    std::string Csv(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.path().toStdString() + "/" + name;
        // The file is written in binary so bytes such as the Sjis() output reach the file
        // unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Files dropped on the canvas, the way the desktop hands them over.
    void Drop(TemplateEditor& dlg, const std::vector<std::string>& paths) {
        // The canvas must accept the drag-enter event, or the drop that follows would not be
        // taken. Both events are aimed at the canvas centre.
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
        data.setUrls(urls);
        const QPoint at = dlg.Canvas()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.Canvas(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.Canvas(), &drop);
        QApplication::processEvents();
    }

    // Canvas coordinates of a picture point.
    static QPoint At(const TemplateEditor& dlg, QPoint picture) {
        // Picture points become canvas points by taking away the scroll offset and adding the
        // inset. With an offset of (11, 15), the picture point (100, 50) lands at (89, 35) plus
        // the inset.
        return picture - dlg.ScrollOffset() + QPoint(CanvasInset, CanvasInset);
    }
    // The template of the editor made last.
    TemplateModel& Current() const { return editor_->Model(); }
    // The k-th field cell (from 0) of the captured template.
    int FieldCell(int k) const {
        // Cells are walked in index order and k counts down only on cells marked as field cells,
        // so FieldCell(1) is the index of the second field cell. If there are too few, a failure
        // is recorded and 0 is returned.
        const TemplateModel& m = Current();
        for (int i = 0; i < m.CellCount(); ++i)
            if (m.cells[i].isFieldCell == 1 && k-- == 0) return i;
        ADD_FAILURE() << "no field cell " << k;
        return 0;
    }
    // The centre is in picture coordinates; callers pass it through At before sending events.
    QPoint Centre(int cell) const { return StoredRect(Current().cells[cell]).Centre(); }
    // fieldBoxes starts at 0 while k is the field number starting at 1, so BoxCentre(dlg, 2) is
    // F2's box.
    static QPoint BoxCentre(const TemplateEditor& dlg, int k) { return dlg.Palette().fieldBoxes[k - 1].Centre(); }

    // Pointer moves without a button are sent as the window system would.
    static void Hover(QWidget* w, QPoint p) {
        // The global position is mapped from the widget, so the event carries both positions a
        // real pointer move would.
        QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Press at one picture point, move over the canvas, release at another.
    static void DragBox(TemplateEditor& dlg, QPoint from, QPoint to) {
        QWidget* c = dlg.Canvas();
        // The move through the midpoint gives the canvas a move event on the way, where it draws
        // the band and checks the cell under the pointer before the release.
        QTest::mousePress(c, Qt::LeftButton, {}, At(dlg, from));
        QTest::mouseMove(c, At(dlg, (from + to) / 2));
        QTest::mouseMove(c, At(dlg, to));
        QTest::mouseRelease(c, Qt::LeftButton, {}, At(dlg, to));
    }

    // The encoded bytes let two editors' templates, or a saved and a loaded one, be compared as a
    // whole.
    QByteArray Model() const { return EncodeTemplate(Current()); }

    QTemporaryDir dir_;
    std::string folder_;
    TemplateEditor* editor_ = nullptr;
    ScriptedMessenger messenger_;
    int readContentsShown_ = 0;
};

TEST_F(EditorTest, CaptureModeShowsTheSheetAndTheReadContentsOverTheEditor) {
    auto dlg = NewEditor();
    dlg->showReadContents = nullptr;  // the real dialog, closed as soon as it shows
    bool contentsOverEditor = false, seen = false;
    QTimer poll;
    // exec blocks, so a 20 ms timer drives the test. Once the contents dialog is the active modal
    // widget, it records whether the dialog sits over the visible editor and accepts it. When the
    // editor is the active modal widget again, it presses Cancel, which ends exec with Rejected.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* check = qobject_cast<CaptureContentsDialog*>(QApplication::activeModalWidget())) {
            contentsOverEditor = dlg->isVisible() && check->parentWidget() == dlg.get();
            seen = true;
            SaveShot(dlg.get(), "editor_after_capture");
            check->accept();
        } else if (seen && QApplication::activeModalWidget() == dlg.get()) {
            Control(dlg.get(), TemplateEditor::IdCancel)->click();
        }
    });
    poll.start(20);
    EXPECT_EQ(dlg->exec(), QDialog::Rejected);
    EXPECT_FALSE(dlg->OpeningFailed());
    EXPECT_TRUE(contentsOverEditor);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("テンプレート編集"));
    EXPECT_EQ(Control<QLineEdit>(dlg.get(), TemplateEditor::IdTemplateName)->text(), QStringLiteral("会員名簿"));
    EXPECT_EQ(Control<QLabel>(dlg.get(), TemplateEditor::IdScrollOffset)->text(), QStringLiteral("(0,0)"));

    // The captured sheet in the picture: the heading fill, the field cells' red text, the hint.
    const TemplateModel& m = Current();
    // The sample workbook captures to four field cells under two heading rows.
    ASSERT_EQ(m.FieldCellCount(), 4);
    EXPECT_EQ(m.layout.headingRows, 2);
    const PixelRect heading = SnappedRect(m.cells[1], m.layout);
    // A point just inside the lower left of the snapped heading cell must carry the yellow heading
    // fill.
    EXPECT_EQ(dlg->Picture().pixel(heading.left + 2, heading.bottom - 2), qRgb(255, 255, 0));
    int red = 0;
    const PixelRect name = StoredRect(m.cells[FieldCell(0)]);
    // Pixels inside the first field cell that are strongly red (red above 200, green below 80) are
    // counted; more than ten means its red text was drawn.
    for (int y = name.top; y < name.bottom; ++y)
        for (int x = name.left; x < name.right; ++x)
            if (QColor(dlg->Picture().pixel(x, y)).red() > 200 && QColor(dlg->Picture().pixel(x, y)).green() < 80) ++red;
    EXPECT_GT(red, 10);
    // The sheet's bottom edge is the snapped bottom of the last cell, and the palette and hint are
    // placed below it.
    EXPECT_EQ(dlg->SheetBottom(), SnappedRect(m.cells[m.CellCount() - 1], m.layout).bottom);
    // This point lies 120 pixels below the sheet, where the palette boxes start once a CSV file is
    // dropped.
    EXPECT_TRUE(Near(dlg->Picture().pixel(60, dlg->SheetBottom() + 120), HintColor));  // the drop hint's box
}

TEST_F(EditorTest, OpeningFailuresEndWithZeroAndTheirOwnMessage) {
    auto capture = NewEditor();
    // A sample that does not exist makes capture fail. exec then returns 0 without the dialog ever
    // being shown or the contents being offered.
    capture->samplePath = dir_.path().toStdString() + "/missing.xlsx";
    EXPECT_EQ(capture->exec(), 0);
    EXPECT_TRUE(capture->OpeningFailed());
    EXPECT_FALSE(capture->isVisible());
    EXPECT_EQ(readContentsShown_, 0);
    ASSERT_FALSE(messenger_.shown.empty());

    messenger_.shown.clear();
    auto edit = NewEditor();
    // With no sample path the editor loads folder_ + name + ".TLT", and its failure message
    // carries that full path and a newline as prefix.
    edit->samplePath.clear();
    edit->templateName = "ない";
    EXPECT_EQ(edit->exec(), 0);
    EXPECT_TRUE(edit->OpeningFailed());
    ASSERT_EQ(messenger_.shown.size(), 1u);
    EXPECT_EQ(messenger_.shown[0].id, static_cast<int>(StringId::OpenFailed));
    EXPECT_EQ(messenger_.shown[0].prefix, folder_ + "ない.TLT\n");
}

TEST_F(EditorTest, DroppedCsvFilesMakeThePalette) {
    auto dlg = Captured();
    // The rows hold 4, 5 and 6 values; the palette takes the widest row, so it offers six fields.
    Drop(*dlg, {Csv("a.csv", Sjis("1,2,3,4\nx,y,z,w,v\n山田,東京,03,100,a,b\n"))});
    EXPECT_EQ(dlg->Palette().fieldCount, 6);
    const PixelRect f6 = dlg->Palette().fieldBoxes[5];
    // The palette's top edge is 120 pixels below the sheet's bottom.
    EXPECT_EQ(f6.top, dlg->SheetBottom() + 120);
    EXPECT_EQ(dlg->Picture().pixel(f6.Centre().x() - 13, f6.top + 8), FieldYellow);  // F6's label
    SaveShot(dlg.get(), "editor_with_palette");

    std::string wide;
    // The line has 150 numbered values and a trailing comma, well over the palette's cap of 100
    // fields.
    for (int i = 1; i <= 150; ++i) wide += std::to_string(i) + ",";
    Drop(*dlg, {Csv("wide.csv", wide + "\n")});
    EXPECT_EQ(dlg->Palette().fieldCount, 100);

    const std::string folder = dir_.path().toStdString();
    const std::string one = Csv("one.csv", "a,b\n");
    // Two files, and a folder followed by a file, are both refused with the one-file message, and
    // the palette keeps its 100 fields.
    Drop(*dlg, {one, Csv("two.csv", "c,d\n")});
    Drop(*dlg, {folder, one});
    EXPECT_EQ(messenger_.Ids(), (std::vector<int>(2, static_cast<int>(StringId::OneFileAtATime))));
    EXPECT_EQ(dlg->Palette().fieldCount, 100);  // nothing read
    Drop(*dlg, {folder});
    EXPECT_EQ(messenger_.shown.size(), 2u);  // a folder alone: nothing happens
    // With the file first and the folder after it, the file is read and gives its two fields.
    Drop(*dlg, {one, folder});
    EXPECT_EQ(dlg->Palette().fieldCount, 2);

    // The second line has no comma, so the file is refused and the palette is emptied to 0 fields.
    Drop(*dlg, {Csv("plain.txt", "a,b\nno comma\n")});
    ASSERT_EQ(messenger_.shown.size(), 3u);
    EXPECT_EQ(messenger_.shown[2].id, static_cast<int>(StringId::NotCommaSeparated));
    EXPECT_EQ(dlg->Palette().fieldCount, 0);
}

TEST_F(EditorTest, DraggingBoxesOntoFieldCells) {
    auto dlg = Captured();
    Drop(*dlg, {Csv("a.csv", Sjis("山田,東京,03\n"))});
    const int first = FieldCell(0), second = FieldCell(1);
    QWidget* canvas = dlg->Canvas();

    // F2 onto the first field cell, watched on the way.
    const QPoint from = BoxCentre(*dlg, 2), to = Centre(first);
    // Pressing on a box starts the drag at once, before any move.
    QTest::mousePress(canvas, Qt::LeftButton, {}, At(*dlg, from));
    ASSERT_TRUE(dlg->Dragging());
    EXPECT_EQ(canvas->cursor().shape(), Qt::BitmapCursor);  // the arrow with the four-way cross
    QTest::mouseMove(canvas, At(*dlg, to));
    const QRect highlight = dlg->Highlight();
    // The highlight is the cell's stored rectangle moved to window coordinates by the canvas
    // corner plus the 2 pixel inset; the scroll offset is 0 here.
    EXPECT_EQ(highlight, StoredRect(Current().cells[first]).ToQRect().translated(dlg->CanvasRect().topLeft() + QPoint(2, 2)));
    const QImage during = Rgb(canvas->grab().toImage());
    const QPoint inCell = At(*dlg, QPoint(StoredRect(Current().cells[first]).right - 3, to.y()));
    // The canvas shows the picture shifted by the inset, so the same picture point taken 2 pixels
    // up and left must differ while the cell is shown inverted.
    EXPECT_NE(during.pixel(inCell), dlg->Picture().pixel(inCell - QPoint(2, 2)));  // shown inverted
    const QPoint onBand = At(*dlg, (from + to) / 2);
    int grey = 0;
    // The band between box and cell is dotted, so a 3 by 3 neighbourhood is searched for its grey
    // rather than one pixel.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (during.pixel(onBand + QPoint(dx, dy)) == qRgb(70, 70, 70)) ++grey;
    EXPECT_GT(grey, 0);  // the dotted line
    SaveShot(dlg.get(), "editor_during_drag");
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, At(*dlg, to));
    EXPECT_FALSE(dlg->Dragging());
    EXPECT_TRUE(dlg->Highlight().isEmpty());
    const TemplateCell& cell = Current().cells[first];
    // Releasing over a field cell assigns the dragged box's field and writes its label into the
    // cell text.
    EXPECT_EQ(cell.fieldNumber, 2);
    EXPECT_EQ(FixedString(cell.text), "F2");
    const PixelRect filled = SnappedRect(cell, Current().layout);
    // The assigned cell is then filled yellow in the picture.
    EXPECT_EQ(dlg->Picture().pixel(filled.right - 2, filled.bottom - 2), FieldYellow);
    EXPECT_EQ(Rgb(canvas->grab().toImage()).pixel(inCell), dlg->Picture().pixel(inCell - QPoint(2, 2)));  // feedback gone

    // "No", then "Cancel" onto a cell that has a code file.
    DragBox(*dlg, dlg->Palette().noBox.Centre(), Centre(second));
    // The "No" box assigns the running number rather than a field number.
    EXPECT_EQ(Current().cells[second].fieldNumber, RunningNumberField);
    EXPECT_EQ(FixedString(Current().cells[second].text), "No");
    // A code file is set directly on the model, so that the Cancel box can be seen to clear it as
    // well.
    Current().cells[first].codeConversion = 1;
    SetFixedString(Current().cells[first].codeFilePath, "/codes/a.csv");
    DragBox(*dlg, dlg->Palette().cancelBox.Centre(), Centre(first));
    // The Cancel box resets the field number to 0, the text to the unused label, and the code
    // conversion and its path, and the cell goes back to white.
    EXPECT_EQ(Current().cells[first].fieldNumber, 0);
    EXPECT_EQ(FixedString(Current().cells[first].text), Sjis("未使用"));
    EXPECT_EQ(Current().cells[first].codeConversion, 0);
    EXPECT_EQ(FixedString(Current().cells[first].codeFilePath), "");
    EXPECT_EQ(dlg->Picture().pixel(filled.right - 2, filled.bottom - 2), qRgb(255, 255, 255));
}

// The keyboard's way makes the template that dragging makes: the CSV file opened by its button,
// the cell cursor moved by the arrows, F2 by its number and Enter, the running number by N, F3
// from the field list by Enter, a field taken off by Delete. A number the palette does not offer
// and a cell that is not red take nothing.
TEST_F(EditorTest, KeysMakeTheTemplateThatDraggingMakes) {
    // The same CSV file and captured sample are used for both editors, so their encoded templates
    // must match byte for byte.
    const std::string csv = Csv("a.csv", Sjis("山田,東京,03\n"));
    auto dragged = Captured();
    Drop(*dragged, {csv});
    const int first = FieldCell(0), second = FieldCell(1), third = FieldCell(2), fourth = FieldCell(3);
    DragBox(*dragged, BoxCentre(*dragged, 2), Centre(first));
    DragBox(*dragged, dragged->Palette().noBox.Centre(), Centre(second));
    DragBox(*dragged, BoxCentre(*dragged, 3), Centre(third));
    DragBox(*dragged, dragged->Palette().cancelBox.Centre(), Centre(fourth));
    const QByteArray byDragging = Model();

    auto keyed = Captured();
    // The hook replaces the file dialog and hands back the CSV path, so the Open CSV button reads
    // the file without a dialog.
    keyed->chooseCsvFile = [&](QWidget*) { return std::optional<std::string>(csv); };
    Control(keyed.get(), TemplateEditor::IdOpenCsv)->click();
    auto* fields = Control<QListWidget>(keyed.get(), TemplateEditor::IdFieldList);
    // The list holds the running number and Cancel first, then one entry per field with its
    // first-row value.
    ASSERT_EQ(fields->count(), 5);  // No, Cancel, F1-F3
    EXPECT_EQ(fields->item(4)->text(), QStringLiteral("F3 03"));
    QWidget* sheet = keyed->Canvas();
    // The cell cursor starts on the first field cell.
    ASSERT_EQ(keyed->CursorCell(), first);
    EXPECT_EQ(keyed->CursorText(), QStringLiteral("A3、赤文字のセル、項目: なし、内容: 山田太郎"));

    // 9 and Enter take nothing, since the palette offers only F1 to F3. 2 and Enter put F2 on the
    // first cell, Right moves to the second, N gives it the running number, and Right moves on to
    // the third.
    for (Qt::Key key : {Qt::Key_9, Qt::Key_Return, Qt::Key_2, Qt::Key_Return, Qt::Key_Right, Qt::Key_N, Qt::Key_Right})
        QTest::keyClick(sheet, key);
    ASSERT_EQ(keyed->CursorCell(), third);
    fields->setCurrentRow(4);
    // Enter in the field list assigns the selected F3 to the cell under the cursor.
    QTest::keyClick(fields, Qt::Key_Return);
    // F1 is put on the fourth cell and then taken off by Delete, which matches dropping the Cancel
    // box there.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_1, Qt::Key_Return, Qt::Key_Delete}) QTest::keyClick(sheet, key);
    EXPECT_EQ(keyed->CursorText(), QStringLiteral("D3、赤文字のセル、項目: なし、内容: 未使用"));
    QTest::keyClick(sheet, Qt::Key_Up);
    EXPECT_EQ(keyed->CursorText(), QStringLiteral("D2、赤文字でないセル、項目: なし、内容: 金額"));
    // The cell above is not red, so N and Delete on it must change nothing.
    QTest::keyClick(sheet, Qt::Key_N);
    QTest::keyClick(sheet, Qt::Key_Delete);
    EXPECT_EQ(Model(), byDragging);
}

TEST_F(EditorTest, DropsThatAssignNothing) {
    auto dlg = Captured();
    Drop(*dlg, {Csv("a.csv", "1,2,3\n")});
    // The model and picture are kept so the last checks can prove that no drop here changed them.
    const QByteArray before = Model();
    const QImage picture = dlg->Picture();
    QWidget* canvas = dlg->Canvas();

    // Centre(1) is cell 1, an ordinary heading cell, so the drop assigns nothing.
    DragBox(*dlg, BoxCentre(*dlg, 1), Centre(1));  // an ordinary (heading) cell
    DragBox(*dlg, BoxCentre(*dlg, 1), QPoint(1500, 1500));  // outside the sheet
    // Back near its start, a drag shows neither its line nor a highlight: each move undoes on the
    // canvas's copy what the move before drew there.
    QTest::mousePress(canvas, Qt::LeftButton, {}, At(*dlg, BoxCentre(*dlg, 3)));
    // Passing over a field cell first makes sure there is a highlight to undo.
    QTest::mouseMove(canvas, At(*dlg, Centre(FieldCell(0))));
    ASSERT_FALSE(dlg->Highlight().isEmpty());
    // Back within 2 by 1 pixels of the start, the grab must show the picture shifted by the inset
    // and nothing else.
    QTest::mouseMove(canvas, At(*dlg, BoxCentre(*dlg, 3) + QPoint(2, 1)));
    ASSERT_TRUE(dlg->Dragging());
    EXPECT_EQ(Rgb(canvas->grab().toImage()).copy(QRect(QPoint(2, 2), canvas->size() - QSize(2, 2))),
              picture.copy(QRect(QPoint(0, 0), canvas->size() - QSize(2, 2))));
    // The right press ends the drag near its start, and the releases that follow assign nothing.
    QTest::mousePress(canvas, Qt::RightButton, {}, At(*dlg, BoxCentre(*dlg, 3)));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, At(*dlg, BoxCentre(*dlg, 3)));
    QTest::mouseRelease(canvas, Qt::RightButton, {}, At(*dlg, BoxCentre(*dlg, 3)));
    // The right button ends a drag over a field cell.
    QTest::mousePress(canvas, Qt::LeftButton, {}, At(*dlg, BoxCentre(*dlg, 3)));
    QTest::mouseMove(canvas, At(*dlg, Centre(FieldCell(0))));
    EXPECT_FALSE(dlg->Highlight().isEmpty());
    // The right button ends the drag while it is over a field cell; the releases after it must not
    // assign the highlighted cell.
    QTest::mousePress(canvas, Qt::RightButton, {}, At(*dlg, Centre(FieldCell(0))));
    EXPECT_FALSE(dlg->Dragging());
    EXPECT_TRUE(dlg->Highlight().isEmpty());
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, At(*dlg, Centre(FieldCell(0))));
    QTest::mouseRelease(canvas, Qt::RightButton, {}, At(*dlg, Centre(FieldCell(0))));

    // Released beside a narrow canvas, over a field cell the canvas does not show.
    dlg->resize(200, dlg->height());
    // At 200 pixels wide the canvas no longer shows the second field cell, which is then reached
    // from outside it.
    QApplication::processEvents();
    const int hidden = FieldCell(1);
    // The point is 3 pixels right of the canvas, at the height of the hidden cell's centre, in
    // dialog coordinates.
    const QPoint beside(dlg->CanvasRect().right() + 3, At(*dlg, Centre(hidden)).y() + dlg->CanvasRect().top());
    // The ASSERT proves the release point maps into the hidden cell, so nothing being assigned is
    // the rule under test.
    ASSERT_TRUE(StoredRect(Current().cells[hidden]).Contains(PicturePoint(beside, dlg->CanvasRect(), dlg->ScrollOffset())));
    QTest::mousePress(canvas, Qt::LeftButton, {}, At(*dlg, BoxCentre(*dlg, 1)));
    // The release is sent to the dialog rather than the canvas, but it must still end the drag.
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, beside);
    EXPECT_FALSE(dlg->Dragging());

    EXPECT_EQ(Model(), before);
    EXPECT_EQ(dlg->Picture(), picture);
    EXPECT_EQ(Rgb(canvas->grab().toImage()).copy(QRect(QPoint(2, 2), canvas->size() - QSize(2, 2))),
              picture.copy(QRect(QPoint(0, 0), canvas->size() - QSize(2, 2))));
}

TEST_F(EditorTest, TheHighlightFollowsTheScrolledPicture) {
    auto dlg = Captured();
    Drop(*dlg, {Csv("a.csv", "1,2\n")});
    QWidget* canvas = dlg->Canvas();
    // In hand mode, dragging from (300, 200) to (289, 185) moves the picture 11 left and 15 up,
    // which gives the offset (11, 15).
    Control(dlg.get(), TemplateEditor::IdHandMode)->click();  // hand mode: the picture left by 11 and up by 15, then back
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(canvas, QPoint(289, 185));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(289, 185));
    Control(dlg.get(), TemplateEditor::IdHandMode)->click();
    ASSERT_EQ(dlg->ScrollOffset(), QPoint(11, 15));

    const int cell = FieldCell(0);
    QTest::mousePress(canvas, Qt::LeftButton, {}, At(*dlg, BoxCentre(*dlg, 1)));
    ASSERT_TRUE(dlg->Dragging());
    QTest::mouseMove(canvas, At(*dlg, Centre(cell)));
    // With a scroll, the highlight moves by the canvas corner plus the inset, minus the offset.
    EXPECT_EQ(dlg->Highlight(), StoredRect(Current().cells[cell])
                                    .ToQRect()
                                    .translated(dlg->CanvasRect().topLeft() + QPoint(2, 2) - dlg->ScrollOffset()));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, At(*dlg, Centre(cell)));
    EXPECT_EQ(Current().cells[cell].fieldNumber, 1);
}

TEST_F(EditorTest, ABoxIsGrabbedNineButNotTenPixelsFromItsCentre) {
    auto dlg = Captured();
    Drop(*dlg, {Csv("a.csv", "1,2\n")});
    QWidget* canvas = dlg->Canvas();
    const QPoint centre = BoxCentre(*dlg, 1);
    // The cursor changes to the move cursor at 9 pixels from the centre and back to the arrow at
    // 10; only points on the two axes are tried.
    Hover(canvas, At(*dlg, centre + QPoint(0, 9)));
    EXPECT_EQ(canvas->cursor().shape(), Qt::SizeAllCursor);
    Hover(canvas, At(*dlg, centre + QPoint(0, 10)));
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);

    QTest::mousePress(canvas, Qt::LeftButton, {}, At(*dlg, centre + QPoint(-9, 0)));
    EXPECT_TRUE(dlg->Dragging());
    // The right press ends the drag started at 9 pixels, so the next press starts fresh.
    QTest::mousePress(canvas, Qt::RightButton, {}, At(*dlg, centre));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, At(*dlg, centre));
    QTest::mousePress(canvas, Qt::LeftButton, {}, At(*dlg, centre + QPoint(-10, 0)));
    EXPECT_FALSE(dlg->Dragging());
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, At(*dlg, centre + QPoint(-10, 0)));
}

TEST_F(EditorTest, DoubleClickSwitchesTheCodeFileOnAndOff) {
    auto dlg = Captured();
    Drop(*dlg, {Csv("a.csv", "1,2\n")});
    const int cell = FieldCell(0);
    // The cell needs a field before it will take a code file.
    DragBox(*dlg, BoxCentre(*dlg, 2), Centre(cell));
    std::optional<std::string> answer = folder_ + "市町村コード.csv";
    int asked = 0;
    // The hook replaces the file dialog, counts how often a file is asked for, and checks that the
    // editor is the dialog's parent.
    dlg->chooseCodeFile = [&](QWidget* parent) {
        ++asked;
        EXPECT_EQ(parent, dlg.get());
        return answer;
    };
    QWidget* canvas = dlg->Canvas();
    // c is a reference into the model, so it shows each change made by the double-clicks below.
    const TemplateCell& c = Current().cells[cell];
    const QRect cellArea = StoredRect(c).ToQRect();
    const QImage plain = dlg->Picture().copy(cellArea);

    // The first double-click asks for a file, switches code conversion on, marks the label with a
    // star and stores the path as Sjis bytes.
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, At(*dlg, Centre(cell)));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(c.codeConversion, 1);
    EXPECT_EQ(FixedString(c.text), "*F2");
    EXPECT_NE(dlg->Picture().copy(cellArea), plain) << "the sheet shows *F2";
    EXPECT_EQ(FixedString(c.codeFilePath), Sjis((folder_ + "市町村コード.csv").c_str()));

    // Switching off asks a yes or no question instead of a file. No keeps the code file; the next
    // double-click's yes removes it without asking for a file.
    messenger_.answers = {AnswerNo, AnswerYes};
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, At(*dlg, Centre(cell)));
    EXPECT_EQ(c.codeConversion, 1);  // no: kept
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, At(*dlg, Centre(cell)));
    EXPECT_EQ(c.codeConversion, 0);
    EXPECT_EQ(FixedString(c.text), "F2");
    EXPECT_EQ(FixedString(c.codeFilePath), "");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dlg->Picture().copy(cellArea), plain) << "the sheet shows F2 again";

    // In hand mode too; the file dialog cancelled changes nothing; "No" cells and ordinary
    // cells do not take a code file.
    Control(dlg.get(), TemplateEditor::IdHandMode)->click();
    // An empty answer stands for a cancelled file dialog.
    answer.reset();
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, At(*dlg, Centre(cell)));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(c.codeConversion, 0);
    // In hand mode the press pans the picture, so the cell keeps F2.
    DragBox(*dlg, dlg->Palette().noBox.Centre(), Centre(cell));  // hand mode: a pan, no drag
    EXPECT_EQ(c.fieldNumber, 2);
    Control(dlg.get(), TemplateEditor::IdHandMode)->click();
    // A click on the offset label sets the scroll back to (0, 0), undoing whatever the pan moved.
    QTest::mouseClick(Control<QLabel>(dlg.get(), TemplateEditor::IdScrollOffset), Qt::LeftButton);
    DragBox(*dlg, dlg->Palette().noBox.Centre(), Centre(cell));
    // After the "No" box gives the cell the running number, neither it nor heading cell 1 asks for
    // a code file, so the count stays 2.
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, At(*dlg, Centre(cell)));
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, At(*dlg, Centre(1)));
    EXPECT_EQ(asked, 2);
}

TEST_F(EditorTest, HandModePansBeyondTenPixelsAndClamps) {
    auto dlg = Captured();
    QWidget* canvas = dlg->Canvas();
    auto* offset = Control<QLabel>(dlg.get(), TemplateEditor::IdScrollOffset);
    Control(dlg.get(), TemplateEditor::IdHandMode)->click();
    ASSERT_TRUE(dlg->HandMode());
    Hover(canvas, QPoint(300, 200));
    // Hand mode shows an open hand while hovering and a closed hand while pressed.
    EXPECT_EQ(canvas->cursor().shape(), Qt::OpenHandCursor);

    const auto pan = [&](QPoint from, QPoint to) {
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        EXPECT_EQ(canvas->cursor().shape(), Qt::ClosedHandCursor);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    };
    // A move of 10 pixels on each axis does not pan; a move of 11 to the left does, giving (11,
    // 0).
    pan({300, 200}, {290, 190});
    EXPECT_EQ(dlg->ScrollOffset(), QPoint(0, 0));
    pan({300, 200}, {289, 200});
    EXPECT_EQ(dlg->ScrollOffset(), QPoint(11, 0));
    EXPECT_EQ(offset->text(), QStringLiteral("(11,0)"));
    const QImage shown = Rgb(canvas->grab().toImage());
    // The grab at the inset corner must equal the picture from x 11 on.
    EXPECT_EQ(shown.copy(2, 2, 100, 100), dlg->Picture().copy(11, 0, 100, 100));

    pan({300, 200}, {400, 300});  // back beyond 0: held at 0
    EXPECT_EQ(dlg->ScrollOffset(), QPoint(0, 0));
    // Eight large pans push past the far end, and the offset is clamped to 2000 minus the canvas
    // size on each axis.
    for (int i = 0; i < 8; ++i) pan({canvas->width() - 5, canvas->height() - 5}, {5, 5});
    const QRect c = dlg->CanvasRect();
    EXPECT_EQ(dlg->ScrollOffset(), QPoint(2000 - c.width(), 2000 - c.height()));

    // A pan abandoned by leaving the canvas changes nothing.
    const QPoint now = dlg->ScrollOffset();
    // Moving the pointer out of the canvas abandons the pan, so the later release inside it
    // changes nothing.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(canvas, QPoint(-20, 200));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(100, 200));
    EXPECT_EQ(dlg->ScrollOffset(), now);

    // A click on the label resets the scroll to (0, 0) and its text.
    QTest::mouseClick(offset, Qt::LeftButton);
    EXPECT_EQ(dlg->ScrollOffset(), QPoint(0, 0));
    EXPECT_EQ(offset->text(), QStringLiteral("(0,0)"));
    Control(dlg.get(), TemplateEditor::IdHandMode)->click();
    EXPECT_FALSE(dlg->HandMode());
}

TEST_F(EditorTest, TheCanvasFollowsTheWindowsSize) {
    auto dlg = Captured();
    const QPoint corner = dlg->CanvasRect().topLeft();
    dlg->resize(900, 640);
    QApplication::processEvents();
    // The canvas keeps its top-left corner and fills the rest of the window less a margin: a 900
    // pixel wide window gives a 892 pixel wide canvas, and its height is 640 minus the corner's y
    // minus 2.
    EXPECT_EQ(dlg->CanvasRect(), QRect(corner, QSize(892, 640 - corner.y() - 2)));
    EXPECT_EQ(dlg->Canvas()->geometry(), dlg->CanvasRect());
}

TEST_F(EditorTest, PlacementStoredOnCancelAndOnSaveAndAppliedAtOpening) {
    {
        // Cancel stores the window's geometry, which the next opening applies.
        auto dlg = Captured();  // stored (0, 0): the dialog's own size
        EXPECT_NE(dlg->size(), QSize(640, 480));
        dlg->setGeometry(120, 90, 700, 500);
        Control(dlg.get(), TemplateEditor::IdCancel)->click();
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
    }
    EXPECT_EQ(ReadPlacement(settings::TemplateEditorPlacement, QSize(1920, 1080)).rect, QRect(120, 90, 700, 500));
    {
        auto dlg = Captured();
        EXPECT_EQ(dlg->geometry(), QRect(120, 90, 700, 500));
        dlg->setGeometry(60, 70, 720, 520);
        Control<QLineEdit>(dlg.get(), TemplateEditor::IdTemplateName)->clear();
        // The save is refused for the empty name, so the dialog stays open, yet the placement it
        // stores first is read back after the block.
        Control(dlg.get(), TemplateEditor::IdSave)->click();  // refused for the empty name, placement stored first
        EXPECT_TRUE(dlg->isVisible());
    }
    EXPECT_EQ(ReadPlacement(settings::TemplateEditorPlacement, QSize(1920, 1080)).rect, QRect(60, 70, 720, 520));
    // Only the x value is written, so y and the size still come from the last stored placement.
    settings::TemplateEditorPX.Write(-40);  // off the desktop: back at 1
    auto dlg = Captured();
    // x = 1 asked for; the platform keeps the window's frame on the screen, at 1 at most.
    EXPECT_GE(dlg->frameGeometry().left(), 0);
    EXPECT_LE(dlg->frameGeometry().left(), 1);
    EXPECT_LT(dlg->geometry().left(), 10);
    EXPECT_EQ(dlg->geometry().top(), 70);
    EXPECT_EQ(dlg->size(), QSize(720, 520));
}

TEST_F(EditorTest, SavingAsksAndWritesWhatIsLoadedBack) {
    auto dlg = Captured();
    Drop(*dlg, {Csv("a.csv", "1,2,3\n")});
    DragBox(*dlg, BoxCentre(*dlg, 1), Centre(FieldCell(0)));
    // F1 is put on the first two field cells, which leaves the other two unassigned.
    DragBox(*dlg, BoxCentre(*dlg, 1), Centre(FieldCell(1)));  // F1 twice, two cells unassigned
    auto* name = Control<QLineEdit>(dlg.get(), TemplateEditor::IdTemplateName);
    auto* save = Control(dlg.get(), TemplateEditor::IdSave);
    const std::string path = folder_ + "会員名簿.TLT";

    // A name of spaces is refused as empty before the model's questions are asked.
    name->setText("  ");
    save->click();
    EXPECT_EQ(messenger_.Ids(), (std::vector<int>{static_cast<int>(StringId::EnterTemplateName)}));
    // A name leading out of the folder is refused, and no file appears one level up.
    name->setText("../外");
    save->click();
    EXPECT_EQ(messenger_.shown.back().id, static_cast<int>(StringId::TemplateNameNotFileName));
    EXPECT_FALSE(QFile::exists(dir_.path() + "/外.TLT"));

    messenger_.shown.clear();
    name->setText("会員名簿");
    messenger_.answers = {AnswerNo};
    // Answering no to the repeated F1 stops the save there.
    save->click();  // F1 again: no
    EXPECT_EQ(messenger_.shown.back().id, static_cast<int>(StringId::DuplicateFieldNumbers));
    EXPECT_EQ(messenger_.shown.back().prefix, "[ F1 ] ");
    messenger_.answers = {AnswerYes, AnswerNo};
    // The unassigned question comes after the duplicate one; answering no to it means no file is
    // written and the dialog stays open.
    save->click();  // F1 again: yes, unassigned cells: no
    EXPECT_EQ(messenger_.shown.back().id, static_cast<int>(StringId::UnassignedFieldCells));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_TRUE(dlg->isVisible());

    // An existing file: overwriting answered no leaves it byte for byte.
    std::ofstream(path, std::ios::binary) << "older file";
    messenger_.shown.clear();
    // Three answers cover the duplicate, unassigned and overwrite questions in that order.
    messenger_.answers = {AnswerYes, AnswerYes, AnswerNo};
    save->click();
    EXPECT_EQ(messenger_.shown.back().id, static_cast<int>(StringId::OverwriteFile));
    QFile older(QString::fromStdString(path));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older file"));
    older.close();

    messenger_.answers = {AnswerYes, AnswerYes, AnswerYes};
    name->setText("新しい名簿");
    // With a new name the save asks only the two questions, closes the dialog as accepted and
    // takes the new name.
    save->click();  // a new name: no overwrite question
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->templateName, "新しい名簿");
    auto loaded = std::make_unique<TemplateModel>();
    ASSERT_TRUE(LoadTemplate(folder_ + "新しい名簿.TLT", *loaded, messenger_));
    EXPECT_EQ(EncodeTemplate(*loaded), Model());
    // FieldCell counts cells in the editor's model, so the same index picks the matching cell of
    // the loaded template.
    EXPECT_EQ(loaded->cells[FieldCell(1)].fieldNumber, 1);
}

TEST_F(EditorTest, EditModeShowsTheSavedLabelsAndCancelKeepsTheEdits) {
    {
        auto dlg = Captured();
        Drop(*dlg, {Csv("a.csv", "1,2,3\n")});
        DragBox(*dlg, BoxCentre(*dlg, 3), Centre(FieldCell(2)));
        // Only the unassigned question is asked, since F3 appears once.
        messenger_.answers = {AnswerYes};
        Control(dlg.get(), TemplateEditor::IdSave)->click();
        ASSERT_EQ(dlg->result(), QDialog::Accepted);
    }
    auto dlg = NewEditor();
    // Without a sample path the editor opens the saved file instead of capturing.
    dlg->samplePath.clear();
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    EXPECT_EQ(FixedString(Current().cells[FieldCell(2)].text), "F3");
    const PixelRect f3 = SnappedRect(Current().cells[FieldCell(2)], Current().layout);
    EXPECT_EQ(dlg->Picture().pixel(f3.right - 2, f3.bottom - 2), FieldYellow);
    // The read-contents hook is called only by the button here.
    EXPECT_EQ(readContentsShown_, 0);  // read contents only after a capture, or on request
    Control(dlg.get(), TemplateEditor::IdReadContents)->click();
    EXPECT_EQ(readContentsShown_, 1);

    Drop(*dlg, {Csv("a.csv", "1,2,3\n")});
    DragBox(*dlg, BoxCentre(*dlg, 1), Centre(FieldCell(2)));
    // Escape rejects the dialog without saving, but the model it holds still has the F1 from the
    // drag.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(Current().cells[FieldCell(2)].fieldNumber, 1);  // the model keeps the unsaved edit
}

TEST_F(EditorTest, PreviewShowsPageOneFilledFromTheDroppedCsvOrWithTheFieldNames) {
    auto dlg = Captured();
    // Pictures for the eye come from the office suite; otherwise the pages are counted only.
    const bool pictures = !qEnvironmentVariableIsEmpty("QUILLO_SHOT_DIR");
    // Without shots, a delivery that only collects the converted workbooks is used, so the texts
    // can be read back afterwards.
    auto paged = std::make_shared<PagedPdfDelivery>(1000);
    dlg->previewDelivery = pictures ? DesktopDelivery() : paged;
    const auto preview = [&](const char* shot) {
        int pages = 0;
        // The timer is started before the click because the click runs the preview modally. It
        // stops once a visible preview reports pages and closes that window, after 2000 ms when
        // pictures are taken.
        auto* poll = new QTimer(dlg.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [&, poll, shot] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<PreviewWindow*>(w); p && p->isVisible() && p->PagesReady() > 0) {
                    poll->stop();
                    pages = p->PagesReady();
                    // The view draws its pages on a thread of its own: a picture waits for them.
                    QTimer::singleShot(pictures ? 2000 : 0, p, [p, shot] {
                        SaveShot(p, shot);
                        p->reject();
                    });
                }
        });
        poll->start();
        Control(dlg.get(), TemplateEditor::IdPreview)->click();
        // The click returns only after the preview has closed, so the timer is no longer needed.
        delete poll;
        return pages;
    };
    // With no CSV file dropped, one page is filled with the field names.
    EXPECT_EQ(preview("EditorPreviewFieldNames"), 1);
    Drop(*dlg, {Csv("members.csv", Sjis("山田,090-1111\r\n鈴木,080-2222\r\n佐藤,070-3333\r\n"))});
    DragBox(*dlg, BoxCentre(*dlg, 1), Centre(FieldCell(0)));
    EXPECT_EQ(preview("EditorPreview"), 1);
    if (pictures) return;
    // Each preview delivered one workbook, so there are two: the first with field names only, the
    // second filled from the CSV rows.
    const auto converted = paged->Converted();
    ASSERT_EQ(converted.size(), 2u);
    const auto texts = [](const WorkbookModel& m) {
        std::string all;
        for (const auto& row : CellTexts(m))
            for (const auto& t : row) all += t + "|";
        return all;
    };
    // The first preview must not contain the first row's value, which shows it was filled with
    // field names.
    EXPECT_EQ(texts(converted[0]).find("山田"), std::string::npos);
    // In the joined text each cell ends with a bar, so the first and third rows' names must each
    // appear as whole cells of the second workbook.
    EXPECT_NE(texts(converted[1]).find("山田|"), std::string::npos) << texts(converted[1]);
    EXPECT_NE(texts(converted[1]).find("佐藤|"), std::string::npos) << texts(converted[1]);
}

}  // namespace
}  // namespace quillo::test
