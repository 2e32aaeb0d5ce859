// The whole batch run in-process, as the progress dialog drives it: template file, 20 CP932 CSV
// files of 10,000 records in all, counting, reading into the record table, the list built and
// saved next to the CSV files. The heading dialog is answered at once and not timed. Five runs
// (or as many as the first argument says), each in a fresh process; prints each and min /
// median / max of the run and of its list part (from the session's start to the saved file),
// wall and processor time.
//
//   build/bench_batch [RUNS]
//   build/bench_batch --make-case DIR [--groups]
//                                         writes the case into DIR (settings into the current
//                                         XDG_CONFIG_HOME) for bench/quillo_exe.sh; --groups: the
//                                         last field names 500 groups of 20 records
#include <QCoreApplication>

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchCase.h"
#include "batch/BatchRun.h"
#include "base/StringTable.h"
#include "batch/ListRequest.h"
#include "support/RecordingProgress.h"

using namespace quillo;
using namespace quillo::bench;

namespace {

// The list part of a run starts with its first status line and ends when the list is saved.
class ListStartProgress : public test::RecordingProgress {
public:
    ListStartProgress(Clock::time_point& start, double& cpuStart) : start_(start), cpuStart_(cpuStart) {}
    void SetStatus(const std::string& text) override {
        if (text == StringText(StringId::StatusBuildingFirstPage)) {
            start_ = Clock::now();
            cpuStart_ = CpuSeconds();
        }
        RecordingProgress::SetStatus(text);
    }

private:
    Clock::time_point& start_;
    double& cpuStart_;
};

// One run in this process; prints: batch and list wall time, the same in processor time, peak MB.
int RunOnce() {
    const auto folder = std::filesystem::temp_directory_path() / "quillo-bench-batch";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "config");
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    const std::vector<std::string> csv = WriteRunCase(folder);
    const auto file = folder / "data" / "bench.xlsx";
    const RunInput input{csv, (folder / "data").string() + "/", "bench"};

    QuietMessenger messenger;
    Clock::time_point listStart, saved, asked, answered;
    double cpuListStart = 0, cpuSaved = 0, cpuAsked = 0, cpuAnswered = 0;
    ListStartProgress progress(listStart, cpuListStart);
    BatchHooks hooks;
    hooks.confirmHeading = [&](std::string&, int) {
        asked = Clock::now();
        cpuAsked = CpuSeconds();
        answered = Clock::now();
        cpuAnswered = CpuSeconds();
        return static_cast<int>(HeadingGoOn);
    };
    hooks.selectRecords = [](RecordTable&) { return true; };
    hooks.setMethodLine = [](const std::string&) {};
    hooks.setCountLine = [](const std::string&) {};
    hooks.setWaitCursor = [](bool) {};
    hooks.listSaved = [&](const std::string&) {
        saved = Clock::now();
        cpuSaved = CpuSeconds();
    };
    // The request is made as the progress window makes it, its template loaded within the timing.
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds();
    BatchEnd refused = BatchEnd::Generated;
    const std::optional<ListRequest> request = RequestFromSettings(input, std::move(hooks), messenger, nullptr, refused);
    if (!request) {
        std::fprintf(stderr, "the template was refused (%d)\n", static_cast<int>(refused));
        return 1;
    }
    BatchRun batch(messenger, progress, *request);
    batch.Run();
    const bool ok = batch.End() == BatchEnd::Generated && messenger.count == 0 && std::filesystem::exists(file) &&
                    batch.RecordCount() == RecordCount;
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "the run ended as %d with %d messages and %d records\n", static_cast<int>(batch.End()),
                     messenger.count, batch.RecordCount());
        return 1;
    }
    // The time the heading dialog is open is left out, as a user's reading would be.
    std::printf("%.4f %.4f %.4f %.4f %.1f\n", Seconds(start, saved) - Seconds(asked, answered), Seconds(listStart, saved),
                cpuSaved - cpuStart - (cpuAnswered - cpuAsked), cpuSaved - cpuListStart, PeakMegabytes());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--make-case") == 0) {
        // Before any application object: the settings then go to the file of the program
        // itself (Quillo.conf), not to this benchmark's.
        WriteRunCase(argv[2], argc == 4 && std::strcmp(argv[3], "--groups") == 0);
        return 0;
    }
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--once") == 0) return RunOnce();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const auto rows = RunFreshProcesses(runs);
    for (size_t i = 0; i < rows.size(); ++i)
        std::printf("run %zu: batch %.3f s (list %.3f s), processor %.3f s (list %.3f s)\n", i + 1, rows[i][0],
                    rows[i][1], rows[i][2], rows[i][3]);
    std::printf("batch: %d CSV files, %d records, %d runs (min / median / max)\n", CsvFiles, RecordCount, runs);
    std::printf("  wall       batch %s, of it the list %s s\n", Spread(Column(rows, 0)).c_str(),
                Spread(Column(rows, 1)).c_str());
    std::printf("  processor  batch %s, of it the list %s s\n", Spread(Column(rows, 2)).c_str(),
                Spread(Column(rows, 3)).c_str());
    std::printf("  peak memory (ru_maxrss) %s MB\n", Spread(Column(rows, 4)).c_str());
    return 0;
}
