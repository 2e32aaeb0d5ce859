// Capture of a full-size sample: 100 x 100 used cells, 100 red cells, 200 merged areas. Prints the
// time of a whole capture (reading the file included) over a few runs.
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "capture/CaptureSample.h"
#include "workbook/XlsxReader.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateModel.h"

namespace {

// Builds the sample with libxlsxwriter, which writes the file only when the workbook is closed, so
// the close result is what reports a failed write; false also when the workbook cannot be created.
bool WriteSample(const std::string& path) {
    lxw_workbook* wb = workbook_new(path.c_str());
    if (!wb) return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* black = workbook_add_format(wb);
    format_set_font_name(black, "ＭＳ Ｐゴシック");
    format_set_border(black, LXW_BORDER_THIN);
    lxw_format* red = workbook_add_format(wb);
    format_set_font_name(red, "ＭＳ Ｐゴシック");
    format_set_font_color(red, LXW_COLOR_RED);
    format_set_border(red, LXW_BORDER_THIN);
    format_set_align(red, LXW_ALIGN_CENTER);
    // Rows 1-4: 50 merged pairs each (200 areas); row 5: the red tier; rows 6-100: plain text.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 100; c += 2) {
            const std::string t = "見出し" + std::to_string(r) + "-" + std::to_string(c);
            // Rows and columns are 0-based here: r 0..3 are the comment's rows 1-4, and each range
            // joins column c with c + 1.
            worksheet_merge_range(ws, r, c, r, c + 1, t.c_str(), black);
        }
    for (int c = 0; c < 100; ++c) worksheet_write_string(ws, 4, c, ("データ" + std::to_string(c)).c_str(), red);
    for (int r = 5; r < 100; ++r)
        for (int c = 0; c < 100; ++c) worksheet_write_number(ws, r, c, r * 100 + c, black);
    // Widths cycle through 6, 7, 8, 9, 10 characters across the columns.
    for (int c = 0; c < 100; ++c) worksheet_set_column(ws, c, c, 6 + c % 5, nullptr);
    // The print area spans every written cell, 0..99 inclusive in both directions.
    worksheet_print_area(ws, 0, 0, 99, 99);
    return workbook_close(wb) == LXW_NO_ERROR;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/sample.xlsx";
    if (!WriteSample(path)) {
        std::fprintf(stderr, "cannot write the sample\n");
        return 1;
    }
    std::vector<double> ms;
    // One model is reused by all seven runs; each capture fills it again, so the layout printed at
    // the end is the last run's.
    auto model = std::make_unique<quillo::TemplateModel>();
    for (int run = 0; run < 7; ++run) {
        quillo::test::ScriptedMessenger messenger;
        const auto t0 = std::chrono::steady_clock::now();
        // The timed span covers the whole capture, the reading of the file included.
        const bool ok = quillo::CaptureSample(nullptr, path, messenger, *model, nullptr);
        const auto t1 = std::chrono::steady_clock::now();
        if (!ok) {
            std::fprintf(stderr, "capture failed: %s\n", messenger.shown.empty() ? "" : messenger.shown[0].text.c_str());
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::vector<double> readMs;
    // The second loop times the reading alone, the part of the capture's time that the last line
    // reports.
    for (int run = 0; run < 7; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        const quillo::WorkbookModel m = quillo::ReadXlsxFile(path);
        const auto t1 = std::chrono::steady_clock::now();
        if (m.rows.empty()) return 1;
        readMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(readMs.begin(), readMs.end());
    // Sorted so that front, middle and back give min, median and max; with seven runs the median
    // is index 3.
    std::sort(ms.begin(), ms.end());
    const auto& L = model->layout;
    std::printf("capture of 100x100 cells, 100 red, 200 merged: records %d, fields %d, heading rows %d, rows/tier %d, tiers/page %d\n",
                L.cellCount, model->FieldCellCount(), L.headingRows, L.rowsPerTier, L.tiersPerPage);
    std::printf("capture time: min %.1f ms, median %.1f ms, max %.1f ms (%zu runs)\n", ms.front(), ms[ms.size() / 2],
                ms.back(), ms.size());
    std::printf("of which reading the file: median %.1f ms\n", readMs[readMs.size() / 2]);
    return 0;
}
