// Builds and saves a list of 10,000 records (1,000 pages) from a template of 20 columns,
// 3 heading rows and 10 tiers of 3 rows with 30 field cells; prints time and peak memory.
#include <QCoreApplication>

#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "base/SettingsStore.h"
#include "excel/GenerateList.h"
#include "workbook/WorkbookEngine.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedMessenger.h"

using namespace quillo;
using Clock = std::chrono::steady_clock;

namespace {

std::string Sjis(const std::string& utf8) { return cp932::FromUtf8(utf8).value(); }

TemplateModel BenchTemplate() {
    TemplateModel tpl;
    auto& L = tpl.layout;
    L.columnCount = 20;
    L.headingRows = 3;
    L.rowsPerTier = 3;
    L.tiersPerPage = 10;
    L.rowCount = 3 + 30;
    for (int i = 0; i < 20; ++i) L.columnWidth[i] = 4.5 + (i % 4);
    for (int j = 0; j < L.rowCount; ++j) L.rowHeight[j] = j == 0 ? 24 : 13.5;
    L.paperSize = 9;
    L.orientation = 2;
    L.leftMargin = L.rightMargin = 28;
    L.topMargin = L.bottomMargin = 36;
    L.headerMargin = L.footerMargin = 14;
    L.zoom = 0;
    auto cell = [&](int col, int row, int span) -> TemplateCell& {
        TemplateCell& c = tpl.cells[L.cellCount++];
        c = TemplateCell{};
        c.column = col;
        c.row = row;
        c.columnSpan = span;
        c.rowSpan = 1;
        c.fontSize = 10;
        SetFixedString(c.fontName, Sjis("ＭＳ Ｐゴシック"));
        c.border = {2, 2, 2, 2, 0, 0};
        return c;
    };
    auto& title = cell(0, 0, 20);
    SetFixedString(title.text, Sjis("社員名簿　一覧表"));
    title.bold = 1;
    title.fontSize = 16;
    title.border = {};
    title.textFormat = 1 | 4;
    for (int i = 0; i < 10; ++i) {
        auto& h = cell(i * 2, 1, 2);
        SetFixedString(h.text, Sjis("項目") + std::to_string(i + 1));
        h.interiorColor = 15;
        h.border = {2, 2, -4138, 2, 0, 0};
    }
    for (int i = 0; i < 20; ++i) {
        auto& h = cell(i, 2, 1);
        SetFixedString(h.text, Sjis("小") + std::to_string(i + 1));
        h.textFormat = 1;
    }
    for (int row = 3; row < 6; ++row)
        for (int i = 0; i < 10; ++i) {
            auto& f = cell(i * 2, row, 2);
            f.isFieldCell = 1;
            f.fieldNumber = static_cast<uint16_t>((row - 3) * 10 + i + 1);
            f.textFormat = (i % 3 == 0) ? 2 : 0;
            f.shrinkToFit = i % 2;
        }
    return tpl;
}

}  // namespace

int main(int argc, char** argv) {
    const auto xdg = std::filesystem::temp_directory_path() / "quillo-bench-xdg";
    std::filesystem::create_directories(xdg);
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    QCoreApplication app(argc, argv);
    SettingsStore::WriteInt("Setting", "OutHouhou", 1);
    SettingsStore::WriteInt("Setting", "HeaderFooter", 1);
    SettingsStore::WriteInt("Setting", "InsatuPageSet", 1);

    const int recordCount = 10000;
    const TemplateModel tpl = BenchTemplate();
    RecordTable records(recordCount);
    const std::string name = Sjis("山田太郎"), town = Sjis("青森市新町");
    for (int k = 0; k < recordCount; ++k)
        for (int l = 0; l < 30; ++l) {
            std::string& s = records.Slot(k, l);
            switch (l % 5) {
            case 0: s = l == 0 ? "[Serial No]" : std::to_string(k * 31 + l); break;
            case 1: s = name + std::to_string(k); break;
            case 2: s = "0220" + std::to_string(l % 10); break;
            case 3: s = town; break;
            default: s = "A-" + std::to_string(k % 97); break;
            }
        }

    const auto out = std::filesystem::temp_directory_path() / "quillo-bench-out";
    std::filesystem::create_directories(out);
    test::RecordingProgress progress;
    test::ScriptedMessenger messenger;
    double saveSeconds = 0;
    size_t styles = 0, merges = 0;
    struct TimedEngine : WorkbookEngine {
        double* seconds;
        size_t *styles, *merges;
        void SaveAs(const std::string& path) override {
            *styles = Model().styles.size();
            *merges = Model().merges.size();
            const auto t0 = Clock::now();
            WorkbookEngine::SaveAs(path);
            *seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        }
    };
    ListJob job{tpl, records, (recordCount - 1) / 10 + 1, "bench", out.string() + "/", progress, messenger,
                [&]() -> std::unique_ptr<ExcelSession> {
                    auto e = std::make_unique<TimedEngine>();
                    e->seconds = &saveSeconds;
                    e->styles = &styles;
                    e->merges = &merges;
                    return e;
                }, ReadListOutput()};
    auto cpuSeconds = [] {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        return r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + r.ru_stime.tv_sec + r.ru_stime.tv_usec / 1e6;
    };
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    const bool ok = GenerateList(job);
    const double total = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpuSeconds() - cpu0;

    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const auto file = out / "bench.xlsx";
    std::printf("listgen: %d records, %d pages, result %s, messages %zu\n", recordCount, job.pageCount,
                ok ? "true" : "false", messenger.shown.size());
    std::printf("  build+fill %.3f s, save %.3f s, total %.3f s\n", total - saveSeconds, saveSeconds, total);
    std::printf("  processor time (user+system) of the whole list %.3f s\n", cpu);
    std::printf("  peak memory (ru_maxrss) %.1f MB\n", ru.ru_maxrss / 1024.0);
    std::printf("  styles %zu, merged areas %zu, file %.1f MB\n", styles, merges,
                std::filesystem::exists(file) ? std::filesystem::file_size(file) / 1048576.0 : 0.0);
    if (!std::getenv("QUILLO_BENCH_KEEP")) std::filesystem::remove_all(out);
    std::filesystem::remove_all(xdg);
    return ok && messenger.shown.empty() ? 0 : 1;
}
