// Opens the record selection with 10,000 records x 30 columns offscreen and prints how long the
// dialog takes to open (construction, column widths, first paint).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "start_ui.h"
#include "base/Cp932.h"
#include "batch/RecordSelectionDlg.h"
#include "data/RecordTable.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateModel.h"

using namespace quillo;

int main(int argc, char** argv) {
    // Constructed first, so the offscreen platform and the private settings folder are in place
    // before the application and any widget exist.
    UiBenchStart start(argc, argv);

    const int rows = 10000, columns = 30;
    TemplateModel tpl;
    // n counts the cells placed: headings take indices 0 to 29 and field cells 30 to 59, so
    // cellCount ends at 60.
    int n = 0;
    for (int c = 0; c < columns; ++c) {  // heading row
        tpl.cells[n].column = c;
        SetFixedString(tpl.cells[n++].text, *cp932::FromUtf8("項目" + std::to_string(c + 1)));
    }
    for (int c = 0; c < columns; ++c) {  // field cells
        tpl.cells[n].column = c;
        tpl.cells[n].row = 1;
        tpl.cells[n].isFieldCell = 1;
        // Field numbers run from 1, so the thirty field cells carry 1 to 30.
        tpl.cells[n++].fieldNumber = static_cast<uint16_t>(c + 1);
    }
    tpl.layout.cellCount = static_cast<uint16_t>(n);

    RecordTable table(rows);
    const std::string kanji = *cp932::FromUtf8("青森県弘前市大字");
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Mixed texts: distinct per row, lengths varying by column and row.
            std::string v = (c % 3 == 0) ? kanji.substr(0, 2 * (1 + (r + c) % 8)) : std::string();
            // Example: r = 13, c = 0 gives a 12-byte prefix (six double-byte characters) and 13 *
            // 7919 % 100000 = 2947, so the text ends in "2947-0"; the largest product, 9999 *
            // 7919, stays within int.
            v += std::to_string(r * 7919 % 100000) + "-" + std::to_string(c);
            table.Slot(r, c) = v;
        }

    test::ScriptedMessenger messenger;
    QElapsedTimer t;
    t.start();
    RecordSelectionDialog dlg(messenger, table, tpl);
    // built covers only the constructor; shown below is taken from the same start, so it includes
    // the construction too.
    const qint64 built = t.elapsed();
    dlg.show();
    QApplication::processEvents();
    const QImage shot = dlg.grab().toImage();  // forces a full paint
    const qint64 shown = t.elapsed();
    std::printf("record selection: %d records x %d columns\n", rows, columns);
    std::printf("  constructed (model, column widths, placement): %lld ms\n", static_cast<long long>(built));
    std::printf("  shown and painted:                             %lld ms\n", static_cast<long long>(shown));
    std::printf("  column 0 width %d px, title \"%s\"\n", dlg.List()->columnWidth(0),
                dlg.ColumnTitle(0).toUtf8().constData());
    // A null grab means nothing was painted, and the exit status is then 1.
    return shot.isNull() ? 1 : 0;
}
