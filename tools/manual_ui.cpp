// Build tool: makes the user's manual, a PDF beside the executable, from its Markdown source.
//
//   manual_ui SOURCE.md OUT.pdf PROGRAM_DIR WORKBOOK_DIR
//   manual_ui --pictures OUT_DIR PROGRAM_DIR WORKBOOK_DIR NAME...
//
// The pictures of the program's windows are taken from the program's own dialogs at build time,
// so they cannot go stale: the source names a window as an image "window:NAME" and the table
// WindowPictures below says how to open that window. A window added later to the program gets its
// picture with one line there. The dialogs show the sample templates, the sample CSV and the
// settings of PROGRAM_DIR, as a user trying the program with the samples sees them; the template
// editor captures the sample workbook WORKBOOK_DIR/<sample template>.xlsx as "新規作成" does.
// With --pictures, the named windows are written as OUT_DIR/NAME.png instead (the README's).
//
// Layout: A4, the chapters (level-1 headings) each on a new page, the first chapter the cover,
// a table of contents with page numbers under the heading "目次", page numbers at the foot.
// The PDF is written under a temporary name and replaces OUT.pdf only when complete.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <cstdio>
#include <stdexcept>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Messenger.h"
#include "base/Progress.h"
#include "base/QuietProgress.h"
#include "base/Settings.h"
#include "base/StringTable.h"
#include "base/ProgramPaths.h"
#include "batch/BatchRun.h"
#include "batch/HeadingDlg.h"
#include "batch/ProgressWindowDlg.h"
#include "batch/RecordSelectionDlg.h"
#include "capture/CaptureContentsDlg.h"
#include "data/CsvReader.h"
#include "data/RecordTable.h"
#include "editor/CanvasView.h"
#include "editor/SheetPicture.h"
#include "editor/TemplateEditorDlg.h"
#include "workbook/ColumnName.h"
#include "gui/FontSubstitutes.h"
#include "gui/JapaneseUi.h"
#include "manage/RulesPictureDlg.h"
#include "manage/TemplateManagerDlg.h"
#include "settings/SettingsWindowDlg.h"
#include "settings/TemplateFolder.h"
#include "settings/VersionBoxDlg.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"
#include "tools/ConsoleMessenger.h"

namespace {

using namespace quillo;

// A failure of the build step; main reports it and ends with 1, after the half-written PDF and
// the temporary folder are gone.
struct BuildFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const QString& what) { throw BuildFailure(what.toStdString()); }

// --- What the pictured windows show -------------------------------------------------------------

const char* const SampleTemplate = "講習受講希望者一覧表(１段2行)";
const char* const SampleCsv = "受講希望者.csv";
const char* const SampleHeading = "受講希望者";

// The sample template and the sample CSV's records, read as a batch run reads them. The windows
// use a template folder of their own with the sample files, as after "変更(&H)" chose it: the
// pictures show the folder of a user, not the build folder.
struct SampleRun {
    ConsoleMessenger messenger{"manual_ui"};
    TemplateModel model;
    std::unique_ptr<RecordTable> table;
    std::string folder;       // the program folder, ending with '/'
    std::string templateFolder;  // the user's template folder, ending with '/'
    std::string workbookDir;  // where the sample workbooks' .xlsx are
    QTemporaryDir scratch;

    SampleRun(const QString& programDir, const QString& workbooks)
        : folder(QDir(programDir).absolutePath().toStdString() + "/"),
          workbookDir(QDir(workbooks).absolutePath().toStdString()) {
        const QString templates = scratch.filePath(QStringLiteral("テンプレート"));
        if (!scratch.isValid() || !QDir().mkpath(templates)) Fail(QStringLiteral("no temporary folder"));
        templateFolder = templates.toStdString() + "/";
        CopySampleFiles(folder, templateFolder);
        settings::TemplateFolder.Write(templateFolder);
        settings::TemplateName.Write(SampleTemplate);
        // The last run's line of the settings window, as after the sample's run.
        settings::LastCountAndPages.Write("35 件、3 ページ");
        settings::LastRunTime.Write("00h00m02s");
        if (!LoadTemplate(folder + SampleTemplate + ".TLT", model, messenger)) Fail("no sample template");
        const std::vector<std::string> files = {folder + SampleCsv};
        int count = 0;
        InputEncodings encodings;
        if (!CountRecords(files, 1000, messenger, nullptr, count, encodings)) Fail("the sample CSV cannot be counted");
        table = std::make_unique<RecordTable>(count);
        QuietProgress progress;
        ReadState state;
        if (!ReadRecords(files, encodings, model, *table, progress, messenger, folder, state)) Fail("the sample CSV cannot be read");
    }
};

// --- The windows pictured in the manual ---------------------------------------------------------

using WindowMaker = std::function<std::unique_ptr<QWidget>(SampleRun&)>;

std::unique_ptr<QWidget> MakeProgressWindow(SampleRun& run) {
    auto dlg = std::make_unique<ProgressWindow>(run.messenger, RunInput{{}, {}, SampleHeading}, run.folder);
    const int records = run.table->RecordCount();
    dlg->MethodLine()->setText(QString::fromStdString(OutputMethodLine(static_cast<int>(OutputMethod::SaveAsFile))));
    dlg->StatusLine()->setText(QString::fromStdString(StringText(StringId::StatusFilling)));
    dlg->CountLine()->setText(QString::fromStdString(
        CountPageText(records, PageCountFor(records, run.model.layout.tiersPerPage))));
    dlg->Bar()->setRange(0, records);
    dlg->Bar()->setValue(records * 2 / 3);
    dlg->StopButton()->setEnabled(true);
    return dlg;
}

std::unique_ptr<QWidget> MakeHeadingWindow(SampleRun& run) {
    return std::make_unique<HeadingDialog>(run.messenger, SampleHeading, run.table->RecordCount());
}

std::unique_ptr<QWidget> MakeSelectionWindow(SampleRun& run) {
    auto dlg = std::make_unique<RecordSelectionDialog>(run.messenger, *run.table, run.model);
    dlg->resize(760, 420);
    dlg->FlipRow(2);
    dlg->FlipRow(5);
    dlg->List()->selectRow(1);
    return dlg;
}

std::unique_ptr<QWidget> MakeReadContentsWindow(SampleRun& run) { return std::make_unique<CaptureContentsDialog>(run.model); }

// A field box of the palette dragged onto the field cell at an A1 address, as the user drags it.
void DragField(TemplateEditor& dlg, QPoint boxCentre, const char* cellAddress, bool release = true) {
    const TemplateModel& model = dlg.Model();
    int cell = -1;
    for (int i = 0; i < model.CellCount() && cell < 0; ++i)
        if (model.cells[i].isFieldCell == 1 && CellAddress(model.cells[i].column, model.cells[i].row) == cellAddress) cell = i;
    if (cell < 0) Fail(QStringLiteral("the sample has no red cell ") + QString::fromLatin1(cellAddress));
    auto client = [&dlg](QPoint picture) {
        return picture - dlg.ScrollOffset() + dlg.CanvasRect().topLeft() + QPoint(CanvasInset, CanvasInset);
    };
    const QPoint to = StoredRect(model.cells[cell]).Centre();
    dlg.PointerMoved(client(boxCentre));
    dlg.LeftDown(client(boxCentre));
    dlg.PointerMoved(client((boxCentre + to) / 2));
    if (!release) return;  // held half way, the box under the pointer
    dlg.PointerMoved(client(to));
    dlg.LeftUp(client(to));
}

// The editor just after "新規作成" captured the sample workbook, with the sample CSV dropped on it
// for the field palette.
std::unique_ptr<TemplateEditor> CapturedEditor(SampleRun& run) {
    auto dlg = std::make_unique<TemplateEditor>(run.messenger, run.templateFolder);
    dlg->samplePath = run.workbookDir + "/" + SampleTemplate + ".xlsx";
    dlg->templateName = SampleTemplate;
    dlg->converter = nullptr;  // the sample is an .xlsx
    dlg->showReadContents = [](const TemplateModel&) {};
    if (!dlg->Open()) Fail(QStringLiteral("the editor cannot capture ") + QString::fromStdString(dlg->samplePath));
    dlg->resize(960, 600);  // the buttons reach past 900 pixels
    dlg->show();
    QCoreApplication::processEvents();
    dlg->DropUrls({QUrl::fromLocalFile(QString::fromStdString(run.folder + SampleCsv))});
    if (dlg->Palette().fieldCount < 3) Fail(QStringLiteral("the editor read no fields from the sample CSV"));
    return dlg;
}

// The first fields dragged onto their red cells; the last one held half way when `midDrag`.
std::unique_ptr<QWidget> AssigningEditor(SampleRun& run, bool midDrag) {
    auto dlg = CapturedEditor(run);
    DragField(*dlg, dlg->Palette().noBox.Centre(), "A5");
    DragField(*dlg, dlg->Palette().fieldBoxes[2].Centre(), "B5");  // F3 フリガナ
    DragField(*dlg, dlg->Palette().fieldBoxes[1].Centre(), "B6", !midDrag);  // F2 氏名
    return dlg;
}

std::unique_ptr<QWidget> MakeEditorWindow(SampleRun& run) { return AssigningEditor(run, false); }
std::unique_ptr<QWidget> MakeEditorDraggingWindow(SampleRun& run) { return AssigningEditor(run, true); }

std::unique_ptr<QWidget> MakeManagementWindow(SampleRun& run) {
    auto dlg = std::make_unique<TemplateManager>(run.messenger, run.templateFolder);
    dlg->List()->setCurrentRow(0);
    return dlg;
}

std::unique_ptr<QWidget> MakeRulesWindow(SampleRun&) { return std::make_unique<RulesPictureWindow>(); }

// The settings window with the samples listed and its notes panel shown.
std::unique_ptr<QWidget> MakeSettingsWindow(SampleRun& run) {
    auto dlg = std::make_unique<SettingsWindow>(run.messenger, run.folder);
    if (!dlg->Open()) Fail(QStringLiteral("the settings window closed at its opening"));
    if (auto* notes = dlg->Control<QPushButton>(SettingsWindow::IdNotesToggle)) notes->click();
    return dlg;
}

std::unique_ptr<QWidget> MakeVersionWindow(SampleRun&) { return std::make_unique<VersionBox>(); }

// One line a window: the name the manual's source uses after "window:", and how to open it.
const std::map<QString, WindowMaker>& WindowPictures() {
    static const std::map<QString, WindowMaker> pictures = {
        {QStringLiteral("ProgressWindow"), &MakeProgressWindow},
        {QStringLiteral("HeadingDialog"), &MakeHeadingWindow},
        {QStringLiteral("RecordSelectionDialog"), &MakeSelectionWindow},
        {QStringLiteral("CaptureContentsDialog"), &MakeReadContentsWindow},
        {QStringLiteral("TemplateEditor"), &MakeEditorWindow},
        {QStringLiteral("TemplateEditorDragging"), &MakeEditorDraggingWindow},
        {QStringLiteral("TemplateManager"), &MakeManagementWindow},
        {QStringLiteral("RulesPictureWindow"), &MakeRulesWindow},
        {QStringLiteral("SettingsWindow"), &MakeSettingsWindow},
        {QStringLiteral("VersionBox"), &MakeVersionWindow},
    };
    return pictures;
}

// The window's contents inside a plain frame with its caption, the way it looks on the desktop.
QImage Framed(QWidget& w) {
    w.show();
    QCoreApplication::sendPostedEvents();
    const QPixmap client = w.grab();
    if (w.windowFlags() & Qt::FramelessWindowHint) {  // shown as it is, like the rules picture
        w.hide();
        return client.toImage();
    }
    const qreal dpr = client.devicePixelRatio();
    const QSize inner = client.deviceIndependentSize().toSize();
    const int border = 1, caption = 24;
    QImage out((QSizeF(inner.width() + 2 * border, inner.height() + caption + 2 * border) * dpr).toSize(),
               QImage::Format_RGB32);
    out.setDevicePixelRatio(dpr);
    out.fill(QColor(96, 96, 96));
    QPainter p(&out);
    const QRect bar(border, border, inner.width(), caption);
    p.fillRect(bar, QColor(214, 222, 234));
    int textLeft = bar.left() + 8;
    const QIcon icon = w.windowIcon();
    if (!icon.isNull() && !w.windowTitle().isEmpty()) {
        p.drawPixmap(QRect(textLeft, bar.top() + 4, 16, 16), icon.pixmap(QSize(16, 16), dpr));
        textLeft += 22;
    }
    QFont captionFont(QStringLiteral("ＭＳ Ｐゴシック"), 9);
    p.setFont(captionFont);
    p.setPen(Qt::black);
    p.drawText(QRect(textLeft, bar.top(), bar.width() - textLeft - 30, caption), Qt::AlignVCenter | Qt::AlignLeft,
               w.windowTitle());
    p.drawText(QRect(bar.right() - 26, bar.top(), 24, caption), Qt::AlignCenter, QStringLiteral("×"));
    p.drawPixmap(QPoint(border, border + caption), client);
    p.end();
    w.hide();
    return out;
}

// --- Typesetting ------------------------------------------------------------------------------

constexpr qreal BodyPointSize = 10.5;
// The layout measures margins, paddings, line heights, tab positions and pictures in pixels of 96
// per inch and scales them to the PDF's resolution itself; only the page size is in the PDF's own
// units. Pt is a point in those pixels.
constexpr qreal Pt = 96.0 / 72.0;
const QString BodyFamily = QStringLiteral("IPAPGothic");
const QString TocHeading = QStringLiteral("目次");

// Gives every fragment of the block (and the block's own character format) the format `f`.
// The Markdown reader sizes headings by a size adjustment, which outranks a point size: it is
// taken out, so the point size counts.
void SetHeadingCharFormat(QTextBlock block, const QTextCharFormat& f) {
    auto apply = [&](QTextCharFormat cf) {
        cf.clearProperty(QTextFormat::FontSizeAdjustment);
        cf.merge(f);
        return cf;
    };
    std::vector<std::pair<int, int>> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it) fragments.emplace_back(it.fragment().position(), it.fragment().length());
    QTextCursor c(block);
    for (const auto& [pos, len] : fragments) {
        c.setPosition(pos);
        c.setPosition(pos + len, QTextCursor::KeepAnchor);
        c.setCharFormat(apply(c.charFormat()));
    }
    c.setBlockCharFormat(apply(block.charFormat()));
}

QTextCharFormat HeadingFormat(qreal points, const QColor& color) {
    QTextCharFormat f;
    f.setFontPointSize(points);
    f.setFontWeight(QFont::Bold);
    f.setForeground(color);
    return f;
}

// Headings, spacing, chapters on new pages, the cover centred, pictures fitted and centred.
void Style(QTextDocument& doc, qreal textWidth) {
    const QColor ink(24, 48, 96);
    int chapter = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat bf = b.blockFormat();
        const int level = bf.headingLevel();
        if (level == 1) ++chapter;
        if (level == 1) {
            if (chapter > 1) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            bf.setTopMargin(0);
            bf.setBottomMargin((chapter == 1 ? 24 : 14) * Pt);
            SetHeadingCharFormat(b, HeadingFormat(chapter == 1 ? 28 : 18, ink));
        } else if (level == 2) {
            bf.setTopMargin(16 * Pt);
            bf.setBottomMargin(6 * Pt);
            SetHeadingCharFormat(b, HeadingFormat(13.5, ink));
        } else if (level >= 3) {
            bf.setTopMargin(10 * Pt);
            bf.setBottomMargin(4 * Pt);
            SetHeadingCharFormat(b, HeadingFormat(11.5, Qt::black));
        } else if (QTextCursor(b).currentTable()) {
            bf.setTopMargin(0);
            bf.setBottomMargin(0);
        } else if (bf.nonBreakableLines()) {  // a code block: the lines of a file, one block each
            const bool last = !b.next().isValid() || !b.next().blockFormat().nonBreakableLines();
            bf.setLeftMargin(16 * Pt);
            bf.setTopMargin(0);
            bf.setBottomMargin(last ? 8 * Pt : 0);
        } else if (QTextList* list = b.textList()) {
            const bool last = !b.next().isValid() || b.next().textList() != list;
            bf.setLineHeight(130, QTextBlockFormat::ProportionalHeight);
            bf.setTopMargin(0);
            bf.setBottomMargin((last ? 8 : 2) * Pt);
        } else {
            bf.setLineHeight(140, QTextBlockFormat::ProportionalHeight);
            bf.setTopMargin(0);
            bf.setBottomMargin(6 * Pt);
        }
        if (chapter == 1) bf.setAlignment(Qt::AlignHCenter);
        // Pictures: at their own size, at most the text's width, centred on a line of their own.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.charFormat().isImageFormat()) continue;
            QTextImageFormat img = frag.charFormat().toImageFormat();
            const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>();
            const QSizeF size = image.deviceIndependentSize();
            const qreal scale = size.width() > textWidth ? textWidth / size.width() : 1.0;
            img.setWidth(size.width() * scale);
            img.setHeight(size.height() * scale);
            QTextCursor c(doc.findBlock(frag.position()));
            c.setPosition(frag.position());
            c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(img);
            bf.setAlignment(Qt::AlignHCenter);
            bf.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
            bf.setTopMargin(6 * Pt);
            bf.setBottomMargin(10 * Pt);
        }
        QTextCursor(b).setBlockFormat(bf);
    }
    // Tables: thin grey rules, some room in the cells, bold first row.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextTable* t = QTextCursor(b).currentTable();
        if (!t || t->firstPosition() != b.position()) continue;
        QTextTableFormat tf = t->format();
        tf.setBorder(1);
        tf.setBorderBrush(QColor(120, 120, 120));
        tf.setBorderCollapse(true);
        tf.setCellPadding(4 * Pt);
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        tf.setBottomMargin(8 * Pt);
        tf.setHeaderRowCount(1);  // repeated at the top of every page the table runs on to
        t->setFormat(tf);
        for (int col = 0; col < t->columns(); ++col) {
            QTextTableCell cell = t->cellAt(0, col);
            QTextCharFormat head;
            head.setFontWeight(QFont::Bold);
            QTextCursor c = cell.firstCursorPosition();
            c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            c.mergeCharFormat(head);
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            cf.setBackground(QColor(224, 236, 248));
            cell.setFormat(cf);
        }
    }
}

struct TocEntry {
    int level;
    QString text;
    int page;
};

// The page of a block's first line. A line that did not fit at a page's foot is moved down
// within its block, whose own top stays on the page before; a line that starts a page lies
// exactly on the page's top edge, which the division may put a hair above: one unit (1/300 inch)
// down settles it.
int PageOf(QTextDocument& doc, const QTextBlock& b) {
    qreal top = doc.documentLayout()->blockBoundingRect(b).top() + 1;
    if (const QTextLayout* layout = b.layout(); layout && layout->lineCount() > 0) top += layout->lineAt(0).y();
    return static_cast<int>(top / doc.pageSize().height()) + 1;
}

// The layout after a change is updated lazily and may keep later blocks' old places.
void Relayout(QTextDocument& doc) { doc.markContentsDirty(0, doc.characterCount()); }

// The first section heading that ends a page while its text starts the next gets a page break
// before it. True when one was moved (the layout is then renewed).
bool KeepHeadingWithText(QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid() && b.next().isValid(); b = b.next()) {
        QTextBlockFormat bf = b.blockFormat();
        if (bf.headingLevel() < 2 || (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) continue;
        if (PageOf(doc, b) == PageOf(doc, b.next())) continue;
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(b).setBlockFormat(bf);
        Relayout(doc);
        return true;
    }
    return false;
}

QTextBlock TocBlock(QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() == 1 && b.text().trimmed() == TocHeading) return b;
    return {};
}

std::vector<TocEntry> Headings(QTextDocument& doc) {
    std::vector<TocEntry> entries;
    int chapter = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level == 1) ++chapter;
        // The cover and the table of contents are not listed; chapters and their sections are.
        if (level < 1 || level > 2 || chapter <= 1 || (level == 1 && b.text().trimmed() == TocHeading)) continue;
        entries.push_back({level, b.text().trimmed(), PageOf(doc, b)});
    }
    return entries;
}

// Writes the entries as one block each after the heading "目次", replacing earlier ones. Each
// entry's page number stands at the right edge (tab positions count from the block's indent).
void FillToc(QTextDocument& doc, const std::vector<TocEntry>& entries, int previousCount, qreal textWidth96) {
    QTextBlock head = TocBlock(doc);
    if (!head.isValid()) return;
    QTextCursor c(head);
    c.beginEditBlock();  // one layout for all the lines, not one for each
    c.movePosition(QTextCursor::EndOfBlock);
    if (previousCount > 0) {
        QTextBlock last = head;
        for (int i = 0; i < previousCount; ++i) last = last.next();
        c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    for (const TocEntry& e : entries) {
        QTextBlockFormat bf;
        bf.setHeadingLevel(0);
        const qreal indentPoints = e.level == 1 ? 0 : 16;
        bf.setLeftMargin(indentPoints * Pt);
        bf.setTopMargin((e.level == 1 ? 9 : 1.5) * Pt);
        bf.setTabPositions({QTextOption::Tab(textWidth96 - (indentPoints + 2) * Pt, QTextOption::RightTab)});
        QTextCharFormat cf;
        cf.setFontPointSize(e.level == 1 ? 11 : BodyPointSize);
        cf.setFontWeight(e.level == 1 ? QFont::Bold : QFont::Normal);
        cf.setForeground(Qt::black);
        c.insertBlock(bf, cf);
        c.insertText(e.text + QLatin1Char('\t') + QString::number(e.page), cf);
    }
    c.endEditBlock();
}

bool SamePages(const std::vector<TocEntry>& a, const std::vector<TocEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].page != b[i].page) return false;
    return true;
}

// The source with every "window:NAME" picture taken; a name the table does not know fails.
void AddWindowPictures(QTextDocument& doc, const QString& source, const QString& programDir, const QString& workbookDir) {
    static const QRegularExpression ref(QStringLiteral("\\(window:([A-Za-z0-9_]+)\\)"));
    std::unique_ptr<SampleRun> run;
    for (auto m = ref.globalMatch(source); m.hasNext();) {
        const QString name = m.next().captured(1);
        const auto it = WindowPictures().find(name);
        if (it == WindowPictures().end()) Fail(QStringLiteral("no window picture named ") + name);
        if (!run) run = std::make_unique<SampleRun>(programDir, workbookDir);
        std::unique_ptr<QWidget> window = it->second(*run);
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("window:") + name), Framed(*window));
    }
}

// The sliver at a page's foot that belongs to what starts the next page, in the PDF's units.
constexpr qreal ClipMargin = 4;

void Print(QTextDocument& doc, QPdfWriter& pdf, qreal footer) {
    QPainter p(&pdf);
    const qreal pageHeight = doc.pageSize().height();
    const int pages = doc.pageCount();
    QFont numberFont(BodyFamily);
    numberFont.setPointSizeF(9);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) pdf.newPage();
        p.save();
        p.translate(0, -i * pageHeight);
        // What lies on the page is drawn, clipped to it. A picture moved on to the next page is
        // placed a hair above that page's top edge: the clip (drawContents sets it from the
        // rectangle) leaves its sliver out of this page. Lines of a block that runs on from this
        // page or into it are drawn on both pages, outside the clip where they do not belong:
        // invisible, though a text search may find them.
        const QRectF page(0, i * pageHeight, doc.pageSize().width(), pageHeight);
        doc.drawContents(&p, page.adjusted(0, 0, 0, -ClipMargin));
        p.restore();
        if (i > 0) {
            p.setFont(numberFont);
            p.setPen(Qt::black);
            p.drawText(QRectF(0, pageHeight, doc.pageSize().width(), footer), Qt::AlignCenter,
                       QStringLiteral("- %1 -").arg(i + 1));
        }
    }
}

// Typesets the Markdown source at sourcePath into the PDF at outPath, with the pictures of the
// windows showing the samples of programDir.
void MakeManual(const QString& sourcePath, const QString& outPath, const QString& programDir, const QString& workbookDir) {
    // The program opens the manual by this name.
    const QString expectedName = QString::fromStdString(StringText(StringId::ManualName)) + QStringLiteral(".pdf");
    if (QFileInfo(outPath).fileName() != expectedName) Fail(QStringLiteral("the manual must be named ") + expectedName);

    QFile sourceFile(sourcePath);
    if (!sourceFile.open(QIODevice::ReadOnly)) Fail(QStringLiteral("cannot read ") + sourcePath);
    const QString source = QString::fromUtf8(sourceFile.readAll());

    QSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly)) Fail(QStringLiteral("cannot write ") + outPath);
    QPdfWriter pdf(&out);
    pdf.setTitle(QStringLiteral("クイロ 取扱説明書"));
    pdf.setCreator(QStringLiteral("クイロ"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 12),
                                  QPageLayout::Millimeter));
    pdf.setResolution(300);

    QTextDocument doc;
    QFont body(BodyFamily);
    body.setPointSizeF(BodyPointSize);
    doc.setDefaultFont(body);
    doc.setDocumentMargin(0);
    const qreal footer = pdf.resolution() * 10 / 25.4;  // 10 mm for the page number
    // The text's width in the layout's units caps the pictures and places the contents' tabs.
    const qreal textWidth96 = pdf.width() * 96.0 / pdf.resolution();

    // Read and styled before the layout is given its pages: every change of a laid-out document
    // lays it out again.
    doc.setMarkdown(source);  // clears the document's resources: the pictures come after it
    AddWindowPictures(doc, source, programDir, workbookDir);
    Style(doc, textWidth96);
    // The cover's title stands a quarter down the page. A top margin is dropped at a page's top,
    // so an empty line of that height goes before it.
    {
        QTextCursor c(doc.begin());
        c.insertBlock(doc.begin().blockFormat(), doc.begin().charFormat());
        QTextBlockFormat spacer;
        spacer.setLineHeight(180 * Pt, QTextBlockFormat::FixedHeight);
        QTextCursor(doc.begin()).setBlockFormat(spacer);
    }
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setPageSize(QSizeF(pdf.width(), pdf.height() - footer));

    // Headings left alone at a page's foot go to the next page, and the contents' page numbers
    // move when the contents grow: lay out again until nothing moves.
    std::vector<TocEntry> toc;
    for (int round = 0; round < 40; ++round) {
        const bool headingMoved = KeepHeadingWithText(doc);
        std::vector<TocEntry> now = Headings(doc);
        if (!headingMoved && round > 0 && SamePages(now, toc)) break;
        FillToc(doc, now, static_cast<int>(toc.size()), textWidth96);
        Relayout(doc);
        toc = std::move(now);
    }
    Print(doc, pdf, footer);
    if (!out.commit()) Fail(QStringLiteral("cannot write ") + outPath);
    std::printf("manual_ui: %s, %d pages\n", outPath.toUtf8().constData(), doc.pageCount());
}

// The named windows as OUT_DIR/NAME.png, each replaced only when complete.
void WritePictures(const QString& outDir, const QString& programDir, const QString& workbookDir, const QStringList& names) {
    if (!QDir().mkpath(outDir)) Fail(QStringLiteral("cannot make ") + outDir);
    SampleRun run(programDir, workbookDir);
    for (const QString& name : names) {
        const auto it = WindowPictures().find(name);
        if (it == WindowPictures().end()) Fail(QStringLiteral("no window picture named ") + name);
        std::unique_ptr<QWidget> window = it->second(run);
        const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !Framed(*window).save(&file, "PNG") || !file.commit())
            Fail(QStringLiteral("cannot write ") + path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Always the offscreen platform, at twice the pixel density, so the pictures are sharp and
    // never depend on a display; settings in a private folder, so no user's settings are read.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QTemporaryDir config;
    if (!config.isValid()) {
        std::fprintf(stderr, "manual_ui: no temporary folder\n");
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", config.path().toUtf8());
    QApplication app(argc, argv);
    // The windows as the program shows them: Qt's texts in Japanese, the program's own font.
    InstallQtJapanese(app);
    InstallFontSubstitutes();
    InstallApplicationFont(app);
    try {
        const QStringList args = QCoreApplication::arguments();
        if (args.size() >= 5 && args[1] == QLatin1String("--pictures"))
            WritePictures(args[2], args[3], args[4], args.mid(5));
        else if (args.size() == 5)
            MakeManual(args[1], args[2], args[3], args[4]);
        else
            Fail(QStringLiteral("usage: manual_ui SOURCE.md OUT.pdf PROGRAM_DIR WORKBOOK_DIR\n"
                                "       manual_ui --pictures OUT_DIR PROGRAM_DIR WORKBOOK_DIR NAME..."));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "manual_ui: %s\n", e.what());
        return 1;
    }
    return 0;
}
