// The editor's drawing with a template of 1,000 cells (20 columns x 50 rows, every cell bordered,
// a third of the texts too wide for their cells, 100 field cells): DrawSheet on its own, the
// refresh after a field is dropped on a cell (clear, draw, repaint) through the real dialog, and
// one paint of the canvas. Prints the median and the slowest of repeated runs.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "start_ui.h"
#include "base/Cp932.h"
#include "editor/CanvasView.h"
#include "editor/FieldPalette.h"
#include "editor/SheetPicture.h"
#include "editor/TemplateEditorDlg.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"

using namespace quillo;

namespace {

constexpr int kColumns = 20, kRows = 50, kWidth = 64, kHeight = 20;

void BuildTemplate(TemplateModel& m) {
    m.layout.columnCount = kColumns;
    m.layout.rowCount = kRows;
    for (int c = 0; c < kColumns; ++c) m.layout.columnEdge[c] = (c + 1) * kWidth * 1.0;
    for (int r = 0; r < kRows; ++r) m.layout.rowEdge[r] = (r + 1) * kHeight * 1.0;
    const std::string face = *cp932::FromUtf8("ＭＳ Ｐゴシック");
    int n = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            TemplateCell& cell = m.cells[n];
            cell.left = c * kWidth + 1, cell.right = (c + 1) * kWidth - 1;
            cell.top = r * kHeight + 1, cell.bottom = (r + 1) * kHeight - 1;
            cell.column = c, cell.row = r;
            cell.fontSize = 11;
            cell.bold = r == 0;
            SetFixedString(cell.fontName, face);
            cell.border = {1, 1, 1, 1, 0, 0};
            cell.textFormat = FormatCenter | FormatVCenter | FormatSingleLine;
            cell.interiorColor = static_cast<int16_t>(r == 0 ? 6 : 0);
            const std::string text = n % 3 == 0 ? "青森県弘前市大字" + std::to_string(n) : "項目" + std::to_string(n);
            SetFixedString(cell.text, *cp932::FromUtf8(text));
            cell.isFieldCell = (r == kRows - 5 || r == kRows - 4 || r == kRows - 3 || r == kRows - 2 || r == kRows - 1) ? 1 : 0;
            ++n;
        }
    m.layout.cellCount = static_cast<uint16_t>(n);
}

struct Figures {
    std::vector<double> ms;
    void Add(const QElapsedTimer& t) { ms.push_back(t.nsecsElapsed() / 1e6); }
    void Print(const char* what) {
        std::sort(ms.begin(), ms.end());
        std::printf("  %-44s median %7.2f ms, slowest %7.2f ms (%zu runs)\n", what, ms[ms.size() / 2], ms.back(), ms.size());
    }
};

}  // namespace

int main(int argc, char** argv) {
    UiBenchStart start(argc, argv);
    const int runs = 15;

    auto model = std::make_unique<TemplateModel>();
    BuildTemplate(*model);
    std::printf("editor drawing: %d cells (%d field cells), picture %d x %d\n", model->CellCount(),
                model->FieldCellCount(), PictureSize, PictureSize);

    QImage picture(PictureSize, PictureSize, QImage::Format_RGB32);
    Figures first, drawSheet;
    int bottom = 0;
    {
        // The first drawing measures every text; later ones find the widths measured.
        QElapsedTimer t;
        t.start();
        ClearSheet(picture, bottom, ClearPart::Whole);
        bottom = DrawSheet(picture, *model);
        first.Add(t);
    }
    first.Print("first ClearSheet + DrawSheet (at opening):");
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        ClearSheet(picture, bottom, ClearPart::Whole);
        bottom = DrawSheet(picture, *model);
        drawSheet.Add(t);
    }
    drawSheet.Print("ClearSheet + DrawSheet:");

    // The real dialog in edit mode on the same template.
    QTemporaryDir folder;
    const std::string templateFolder = folder.path().toStdString() + "/";
    test::ScriptedMessenger messenger;
    if (!WriteTemplate(templateFolder + "bench.TLT", *model, messenger)) return 1;
    TemplateEditor dlg(messenger, templateFolder);
    dlg.templateName = "bench";
    if (!dlg.Open()) return 1;
    dlg.resize(1400, 1400);  // a large window: the sheet and the palette below it both in view
    dlg.show();
    QApplication::processEvents();
    const QString csv = folder.path() + "/fields.csv";
    {
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write("a,b,c,d,e\n");
    }
    dlg.DropUrls({QUrl::fromLocalFile(csv)});

    QWidget* canvas = dlg.Canvas();
    const QPoint inset(CanvasInset, CanvasInset);
    Figures drop, paint;
    for (int i = 0; i < runs; ++i) {
        // One of F1-F5 onto one of the field cells of the last row.
        const int cell = model->CellCount() - 1 - (i % kColumns);
        const QPoint box = dlg.Palette().fieldBoxes[i % 5].Centre() - dlg.ScrollOffset() + inset;
        const QPoint target = StoredRect(dlg.Model().cells[cell]).Centre() - dlg.ScrollOffset() + inset;
        QTest::mousePress(canvas, Qt::LeftButton, {}, box);
        QTest::mouseMove(canvas, target);
        QElapsedTimer t;
        t.start();
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, target);  // assigns, redraws, repaints
        drop.Add(t);
        if (dlg.Model().cells[cell].fieldNumber == 0) {
            std::printf("  the drop did not reach cell %d\n", cell);
            return 1;
        }
        t.restart();
        canvas->repaint();
        paint.Add(t);
    }
    drop.Print("refresh after a drop (clear, draw, repaint):");
    paint.Print("one paint of the canvas:");
    std::printf("  canvas %d x %d px; figures from a machine shared with other builds\n", canvas->width(), canvas->height());
    return 0;
}
