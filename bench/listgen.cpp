// Builds and saves a list of 10,000 records (1,000 pages) from a template of 20 columns, 3
// heading rows and 10 tiers of 3 rows with 30 field cells, five times (or as often as the first
// argument says), each time in a fresh process, and prints for each run and as min / median /
// max: building (page 1, tiers and page copies), filling, saving and the total, in seconds of
// wall time and of processor time (every thread), then the peak memory and the file's size.
//
//   build/bench_listgen [RUNS]          (QUILLO_BENCH_KEEP=1 keeps the file of the last run)
//   build/bench_listgen [RUNS] --groups the same list with and without 500 groups (a new page for
//                                       each, numbered per group), runs alternating, and the
//                                       ratio of the medians
#include <QCoreApplication>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchCase.h"
#include "base/StringTable.h"
#include "list/GenerateList.h"
#include "list/ListDelivery.h"
#include "list/ListGroups.h"
#include "workbook/WorkbookModel.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedMessenger.h"

using namespace quillo;
using namespace quillo::bench;

namespace {

// Moments of one run: the filling starts with its status line, the saving with the delivery.
struct Moments {
    Clock::time_point start, fill, save, saved;
    double cpuStart = 0, cpuFill = 0, cpuSave = 0, cpuSaved = 0;
    size_t styles = 0, merges = 0;
};

class StampingProgress : public test::RecordingProgress {
public:
    explicit StampingProgress(Moments& m) : m_(m) {}
    void SetStatus(const std::string& text) override {
        if (text == StringText(StringId::StatusFilling)) {
            m_.fill = Clock::now();
            m_.cpuFill = CpuSeconds();
        }
        RecordingProgress::SetStatus(text);
    }

private:
    Moments& m_;
};

// One run in this process; prints its figures on one line: build fill save total (wall), the
// same in processor time, peak MB, file bytes, styles, merged areas, page faults.
int RunOnce(bool grouped) {
    const auto xdg = std::filesystem::temp_directory_path() / "quillo-bench-xdg";
    std::filesystem::create_directories(xdg);
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    WriteBenchSettings();
    const TemplateModel tpl = BenchTemplate();
    const RecordTable records = BenchRecords(grouped);
    const auto out = std::filesystem::temp_directory_path() / "quillo-bench-out";
    std::filesystem::create_directories(out);
    const auto file = out / "bench.xlsx";
    std::filesystem::remove(file);

    Moments m;
    StampingProgress progress(m);
    test::ScriptedMessenger messenger;
    const long faults0 = MinorFaults();
    m.start = Clock::now();
    m.cpuStart = CpuSeconds();
    // Grouped: the groups are found as a run finds them, once the records are in their order; the
    // finding is part of the cost.
    ListGroups groups = grouped ? GroupsBySlot(records, GroupField, true) : ListGroups{};
    const int pageCount = groups.PageCount(RecordCount, tpl.layout.tiersPerPage);
    ListJob job{tpl, records, pageCount, "bench", out.string() + "/", progress, messenger, nullptr, ReadListOutput()};
    job.groups = std::move(groups);
    // GenerateList's two steps, the saving timed apart.
    WorkbookModel model;
    if (BuildList(job, model)) {
        m.styles = model.styles.size();
        m.merges = model.merges.size();
        m.save = Clock::now();
        m.cpuSave = CpuSeconds();
        DeliverList(job, model);
        m.saved = Clock::now();
        m.cpuSaved = CpuSeconds();
    }
    const bool ok = job.delivered != ListDelivered::NotBuilt && messenger.shown.empty() && std::filesystem::exists(file);
    const long faults = MinorFaults() - faults0;
    const uintmax_t bytes = ok ? std::filesystem::file_size(file) : 0;
    if (!std::getenv("QUILLO_BENCH_KEEP")) std::filesystem::remove_all(out);
    std::filesystem::remove_all(xdg);
    if (!ok) return 1;
    std::printf("%.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.1f %ju %zu %zu %ld\n", Seconds(m.start, m.fill),
                Seconds(m.fill, m.save), Seconds(m.save, m.saved), Seconds(m.start, m.saved), m.cpuFill - m.cpuStart,
                m.cpuSave - m.cpuFill, m.cpuSaved - m.cpuSave, m.cpuSaved - m.cpuStart, PeakMegabytes(), bytes,
                m.styles, m.merges, faults);
    return 0;
}

// The list with and without groups, one run of each in turn so that both meet the same load.
int CompareGroups(int runs) {
    std::vector<std::vector<double>> plain, grouped;
    for (int i = 0; i < runs; ++i) {
        plain.push_back(RunFreshProcesses(1).front());
        grouped.push_back(RunFreshProcesses(1, {"--groups"}).front());
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("listgen: %d records, %d runs each (min / median / max, seconds)\n", RecordCount, runs);
    for (const auto* rows : {&plain, &grouped})
        std::printf("  %-26s wall total %s, processor total %s (build %s, fill %s, save %s)\n",
                    rows == &plain ? "without groups:" : "500 groups, numbered each:", Spread(Column(*rows, 3)).c_str(),
                    Spread(Column(*rows, 7)).c_str(), Spread(Column(*rows, 4)).c_str(), Spread(Column(*rows, 5)).c_str(),
                    Spread(Column(*rows, 6)).c_str());
    std::printf("  grouped / plain, medians: wall %.3f, processor %.3f\n", median(Column(grouped, 3)) / median(Column(plain, 3)),
                median(Column(grouped, 7)) / median(Column(plain, 7)));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool groups = argc > 2 && std::string(argv[2]) == "--groups";
    if (argc > 1 && std::string(argv[1]) == "--once") return RunOnce(groups);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (groups) return CompareGroups(runs);
    const auto rows = RunFreshProcesses(runs);
    for (size_t i = 0; i < rows.size(); ++i)
        std::printf("run %zu: build %.3f s, fill %.3f s, save %.3f s, total %.3f s (processor %.3f s), %.0f page faults\n",
                    i + 1, rows[i][0], rows[i][1], rows[i][2], rows[i][3], rows[i][7], rows[i][12]);
    const auto& last = rows.back();
    std::printf("listgen: %d records, %d pages, %.0f styles, %.0f merged areas, %d runs (min / median / max)\n",
                RecordCount, (RecordCount - 1) / 10 + 1, last[10], last[11], runs);
    std::printf("  wall       build %s, fill %s, save %s, total %s s\n", Spread(Column(rows, 0)).c_str(),
                Spread(Column(rows, 1)).c_str(), Spread(Column(rows, 2)).c_str(), Spread(Column(rows, 3)).c_str());
    std::printf("  processor  build %s, fill %s, save %s, total %s s\n", Spread(Column(rows, 4)).c_str(),
                Spread(Column(rows, 5)).c_str(), Spread(Column(rows, 6)).c_str(), Spread(Column(rows, 7)).c_str());
    std::printf("  peak memory (ru_maxrss) %s MB, file %.2f MB (%.0f bytes)\n", Spread(Column(rows, 8)).c_str(),
                last[9] / 1048576.0, last[9]);
    return 0;
}
