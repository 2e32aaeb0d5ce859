#pragma once
// The template editor (dialog 129, "テンプレート編集"): shows the template's sheet as a picture
// in which the red field cells stand out, lets the user drop a CSV file to learn its fields,
// drag field numbers, the running number or "Cancel" onto the field cells, switch code files on
// and off by double-clicking them, and save the template.
//
// Two modes: capture mode (`samplePath` set: the sample is captured into the editor's template,
// then the read contents are shown over the editor) and edit mode (`samplePath` empty: the
// template `templateName` of the template folder is loaded into it). The editor holds its own
// template, which a save writes into the template folder and a cancel drops.
#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/FieldPalette.h"
#include "office/SampleConversion.h"
#include "workbook/WorkbookDelivery.h"
#include "base/SettingsWriteWatch.h"
#include "template/TemplateModel.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quillo {

class Messenger;
class EditorCanvas;

class TemplateEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int DialogId = 129;

    // The controls' ids, which are also their object names.
    enum ControlId : int {
        IdSave = 1,
        IdCancel = 2,
        IdReadContents = 1000,
        IdTemplateName = 1002,
        IdCanvas = 1003,
        IdScrollOffset = 1004,
        IdHandMode = 1005,
        IdPreview = 1008,
        IdOpenCsv = 1006,
        IdFieldList = 1007,
    };

    // templateFolder: where the template is loaded from and saved to (ends with '/').
    TemplateEditor(Messenger& messenger, std::string templateFolder, QWidget* parent = nullptr);
    ~TemplateEditor() override;

    // Set by the caller before exec(): the sample's full path (UTF-8; empty in edit mode) and the
    // proposed or existing template name (UTF-8). After a save, templateName is the saved name.
    std::string samplePath;
    std::string templateName;

    // What turns .xls and .ods samples into .xlsx for the capture (null: only .xlsx samples
    // open). Hooks for tests; unset ones use the file dialog "Select Code File" and the
    // read-contents dialog.
    std::shared_ptr<SampleConverter> converter = std::make_shared<LibreOfficeConverter>();
    std::function<std::optional<std::string>(QWidget* parent)> chooseCodeFile;  // UTF-8 path or nullopt
    // The CSV file whose fields fill the palette, as a dropped one does (its path, or nullopt).
    std::function<std::optional<std::string>(QWidget* parent)> chooseCsvFile;
    std::function<void(const TemplateModel& model)> showReadContents;
    // Converts page 1 for the preview (null: the desktop's office suite).
    std::shared_ptr<WorkbookDelivery> previewDelivery;

    // Accepted after a save; Rejected after "中止(&C)", the close box or Esc; 0 as well when
    // opening failed (the capture's or the loader's message has been shown; OpeningFailed()
    // tells the two apart).
    int exec() override;
    void reject() override;

    // The opening steps of exec() (load or capture, draw, placement) without the modal loop, so
    // that tests can show the dialog and drive it. False when opening failed.
    bool Open();
    bool OpeningFailed() const { return openingFailed_; }

    // The commands: save, read contents, a click on the scroll offset, files dropped on the canvas.
    void Save();
    void ReadContents();
    void ResetOffset();
    void DropUrls(const QList<QUrl>& urls);
    // Shows page 1 as the list would print it, filled from the CSV last dropped.
    void Preview();
    const std::string& DroppedCsv() const { return csvPath_; }
    // "ＣＳＶファイルを開く(&O)": a CSV file chosen in a file dialog, read as a dropped one.
    void OpenCsvFile();

    // The keyboard's way on the sheet picture: the cell cursor moved by the arrows; on a red cell
    // a field assigned by its number and Enter (or from the field list with Enter), the running
    // number by N, taken off by Delete; Enter alone or F2 sets the code file as a double click
    // does. True when the key was used.
    bool SheetKey(QKeyEvent* e);
    int CursorCell() const { return cursor_; }
    void SetCursorCell(int cell);
    QString CursorText() const;
    QRect CursorClientRect() const;  // client coordinates; empty when there is no cursor
    // Assigns the field (1-100, RunningNumberField or NoField) to the cursor's cell, as a drop
    // of its box there does. False when the cursor is on no red cell.
    bool AssignAtCursor(uint16_t fieldNumber);

    // Pointer events in client coordinates; the canvas hands over its own.
    void PointerMoved(QPoint client);
    void PointerLeft();
    void LeftDown(QPoint client);
    void LeftUp(QPoint client);
    void RightDown(QPoint client);
    void LeftDoubleClick(QPoint client);

    // State, for tests and screenshots.
    const TemplateModel& Model() const { return model_; }
    TemplateModel& Model() { return model_; }
    const QImage& Picture() const { return picture_; }
    QPoint ScrollOffset() const { return offset_; }
    QRect CanvasRect() const { return canvasRect_; }
    int SheetBottom() const { return sheetBottom_; }
    const FieldPalette& Palette() const { return palette_; }
    bool HandMode() const { return handMode_; }
    bool Panning() const { return panning_; }
    bool Dragging() const { return dragging_; }
    QRect Highlight() const { return highlight_; }
    QWidget* Canvas() const;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    bool Fail();
    bool InCanvas(QPoint client) const { return canvasRect_.contains(client); }
    QPoint ToPicture(QPoint client) const;
    void SetHandMode(bool on);
    void ShowOffset();
    void RefreshSheet();
    void SetCanvasCursor(const QCursor& cursor);
    void ReleasePointer();
    void StartDrag(uint16_t fieldNumber, QPoint client);
    void DragTo(QPoint client);
    void EndDrag();
    void InvertHighlight();
    void RestoreBand();
    std::optional<std::string> ChooseCodeFile();
    std::optional<std::string> ChooseCsvFile();
    void FillFieldList();
    void CodeFileAtCursor();
    void KeepCursorInView();

    Messenger& messenger_;
    SettingsWriteWatch settingsWatch_;
    std::string templateFolder_;
    TemplateModel model_;
    QLineEdit* nameEdit_ = nullptr;
    EditorCanvas* canvas_ = nullptr;
    QLabel* offsetLabel_ = nullptr;
    QPushButton* handButton_ = nullptr;
    QCursor dragCursor_;
    QListWidget* fieldList_ = nullptr;
    int cursor_ = -1;
    QString typedNumber_;  // digits typed on the sheet, assigned by Enter

    QImage picture_;
    QRect canvasRect_;
    QPoint offset_;
    int sheetBottom_ = 0;
    bool openingFailed_ = false;

    bool handMode_ = false;
    bool panning_ = false;
    QPoint panStart_;

    FieldPalette palette_;
    std::string csvPath_;  // the CSV last read into the palette; empty: none
    bool dragging_ = false;
    uint16_t dragCode_ = NoField;
    QPoint dragStart_;
    QRect highlight_;  // client coordinates; empty when none
};

}  // namespace quillo
