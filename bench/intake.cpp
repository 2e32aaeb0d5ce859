// Intake benchmark: 20 CP932 files of 10,000 records in all, 100 fields each, a template of 100
// field cells of which 5 convert through a code file of 1,800 lines, sorted by two keys.
// Times count + read + convert + sort, reports peak memory, then runs the straightforward
// versions (code file re-read per value, selection sort rebuilding keys per comparison) on the
// same data and checks that both give the same table. Then the same records and code file in
// UTF-8 (without the byte-order mark, so that each file is recognised by its bytes): timed the
// same way, compared with the CP932 time, and checked to give the same table.
// Run: build/bench_intake
#include <sys/resource.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "base/Cp932.h"
#include "base/Messenger.h"
#include "base/QuietProgress.h"
#include "data/CsvReader.h"
#include "data/LiteralIntake.h"
#include "data/RecordTable.h"
#include "data/Sorting.h"
#include "template/TemplateModel.h"
#include "support/Sjis.h"

using namespace quillo;

namespace {

class SilentMessenger : public Messenger {
public:
    int count = 0;
    int ShowMessage(QObject*, const std::string&, StringId, int) override { return ++count, AnswerYes; }
};

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

long PeakKiB() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

using test::Sjis;

// One intake of `inputs` (count, read with code conversion, sort on the two keys) after `warmUps`
// untimed ones, each step timed on the wall clock and in CPU time.
struct TimedIntake {
    std::optional<RecordTable> table;
    double wall[3] = {}, cpu[3] = {};  // count, read/convert, sort
    double Wall() const { return wall[0] + wall[1] + wall[2]; }
    double Cpu() const { return cpu[0] + cpu[1] + cpu[2]; }
};

TimedIntake RunIntake(const std::vector<std::string>& inputs, const std::string& dir, const TemplateModel& model,
                      int limit, int first, int second, int warmUps, Messenger& messenger, Progress& progress) {
    for (int i = 0; i < warmUps; ++i) {
        int n = 0;
        InputEncodings enc;
        CountRecords(inputs, limit, messenger, nullptr, n, enc);
        RecordTable t(n);
        ReadState rs;
        ReadRecords(inputs, enc, model, t, progress, messenger, dir, rs);
        SortRecords(t, first, second, false, progress, messenger);
    }
    TimedIntake r;
    auto wall = std::chrono::steady_clock::now();
    double cpu = CpuSeconds();
    const auto lap = [&](int step) {
        const auto w = std::chrono::steady_clock::now();
        const double c = CpuSeconds();
        r.wall[step] = Seconds(wall, w);
        r.cpu[step] = c - cpu;
        wall = w;
        cpu = c;
    };
    int count = 0;
    InputEncodings encodings;
    if (!CountRecords(inputs, limit, messenger, nullptr, count, encodings)) return r;
    lap(0);
    RecordTable table(count);
    ReadState state;
    if (!ReadRecords(inputs, encodings, model, table, progress, messenger, dir, state)) return r;
    lap(1);
    if (!SortRecords(table, first, second, false, progress, messenger)) return r;
    lap(2);
    r.table.emplace(std::move(table));
    return r;
}

// Writes a UTF-8 copy of the CP932 file `from` at `to`.
bool WriteUtf8Copy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<std::string> utf8 = cp932::ToUtf8(bytes);
    if (!utf8) return false;
    std::ofstream(to, std::ios::binary) << *utf8;
    return true;
}

bool SameTables(const RecordTable& a, const RecordTable& b) {
    if (a.RecordCount() != b.RecordCount()) return false;
    for (int r = 0; r < a.RecordCount(); ++r)
        for (int k = 0; k < SlotsPerRecord; ++k)
            if (a.Slot(r, k) != b.Slot(r, k)) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // "--fast-only N": run only the program's intake N times (for profiling), then the UTF-8 case.
    const bool fastOnly = argc > 1 && std::string(argv[1]) == "--fast-only";
    const int repeats = fastOnly && argc > 2 ? std::atoi(argv[2]) : 1;
    constexpr int Files = 20, Records = 10000, Fields = 100, CodeLines = 1800;
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString() + "/";
    std::mt19937 rng(2024);

    // Code file: five-digit codes and town names.
    const std::vector<std::string> towns = {Sjis("青森市"), Sjis("弘前市"), Sjis("八戸市"), Sjis("黒石市"), Sjis("五所川原市"),
                                            Sjis("十和田市"), Sjis("三沢市"), Sjis("むつ市"), Sjis("ﾂｶﾞﾙ"), Sjis("平川市")};
    {
        std::ofstream f(dir + "codes.txt", std::ios::binary);
        for (int i = 0; i < CodeLines; ++i)
            f << (10000 + i * 7) << "," << towns[i % towns.size()] << i << "\r\n";
    }
    // Input files: fields 1-5 are converted (codes, texts and unknown values), 6 and 7 are the sort
    // keys with many repeats, the rest mixed text.
    const std::vector<std::string> words = {Sjis("山田"), Sjis("山田太郎"), Sjis("佐藤"), "ABC", "123", Sjis("ｶﾀｶﾅ"),
                                            Sjis("表示"), "\"q,uote\"", "", Sjis("東京都千代田区")};
    std::vector<std::string> inputs;
    for (int fi = 0; fi < Files; ++fi) {
        const std::string path = dir + "in" + std::to_string(fi) + ".csv";
        std::ofstream f(path, std::ios::binary);
        for (int r = 0; r < Records / Files; ++r) {
            std::string line;
            for (int k = 1; k <= Fields; ++k) {
                if (k > 1) line += ',';
                if (k <= 5) {
                    const int c = rng() % CodeLines;
                    const int kind = rng() % 10;
                    line += kind < 7   ? std::to_string(10000 + c * 7)
                            : kind < 9 ? towns[c % towns.size()] + std::to_string(c)
                                       : "x" + std::to_string(c);
                } else if (k == 6) {
                    line += towns[rng() % towns.size()];
                } else if (k == 7) {
                    line += std::to_string(rng() % 50);
                } else {
                    line += words[rng() % words.size()] + std::to_string(rng() % 1000);
                }
            }
            f << line << "\r\n";
        }
        inputs.push_back(path);
    }

    TemplateModel model;
    for (int k = 0; k < Fields; ++k) {
        TemplateCell& c = model.cells[k];
        c.isFieldCell = 1;
        c.fieldNumber = static_cast<uint16_t>(k + 1);
        if (k < 5) {
            // Stored the way a template made on another computer has it; found in the template folder.
            SetFixedString(c.codeFilePath, std::string("C:\\Quillo\\codes.txt"));
            c.codeConversion = 1;
        }
    }
    model.layout.cellCount = Fields;
    const int first = 5, second = 6;  // the settings' Key1Cmb 5, Key2Cmb 7

    // ---- the program's intake
    SilentMessenger messenger;
    QuietProgress progress;
    const TimedIntake cp932 = RunIntake(inputs, dir, model, Records, first, second, repeats - 1, messenger, progress);
    if (!cp932.table) return 1;
    const RecordTable& table = *cp932.table;
    const int count = table.RecordCount();
    const long peakFast = PeakKiB();
    std::printf("records %d, fields %d, files %d, code file %d lines, 5 converting cells, 2 sort keys\n", count,
                Fields, Files, CodeLines);
    std::printf("intake: count %.3f s + read/convert %.3f s + sort %.3f s = %.3f s\n", cp932.wall[0],
                cp932.wall[1], cp932.wall[2], cp932.Wall());
    std::printf("intake CPU time: count %.3f s + read/convert %.3f s + sort %.3f s = %.3f s\n", cp932.cpu[0],
                cp932.cpu[1], cp932.cpu[2], cp932.Cpu());
    std::printf("peak memory after intake: %ld KiB (ru_maxrss)\n", peakFast);
    std::fflush(stdout);

    // ---- the same records and code file in UTF-8
    const std::string utf8Dir = dir + "utf8/";
    QDir().mkpath(QString::fromStdString(utf8Dir));
    if (!WriteUtf8Copy(dir + "codes.txt", utf8Dir + "codes.txt")) return 1;
    std::vector<std::string> utf8Inputs;
    for (const std::string& path : inputs) {
        utf8Inputs.push_back(utf8Dir + path.substr(dir.size()));
        if (!WriteUtf8Copy(path, utf8Inputs.back())) return 1;
    }
    // Warmed up as often as the CP932 case.
    const TimedIntake utf8 = RunIntake(utf8Inputs, utf8Dir, model, Records, first, second, repeats - 1, messenger, progress);
    if (!utf8.table) return 1;
    const bool sameUtf8 = SameTables(table, *utf8.table);
    std::printf("UTF-8 intake: count %.3f s + read/convert %.3f s + sort %.3f s = %.3f s (%.2fx the CP932 intake)\n",
                utf8.wall[0], utf8.wall[1], utf8.wall[2], utf8.Wall(), utf8.Wall() / cp932.Wall());
    std::printf("UTF-8 intake CPU time: count %.3f s + read/convert %.3f s + sort %.3f s = %.3f s (%.2fx the CP932 intake)\n",
                utf8.cpu[0], utf8.cpu[1], utf8.cpu[2], utf8.Cpu(), utf8.Cpu() / cp932.Cpu());
    std::printf("UTF-8 table identical to the CP932 one: %s\n", sameUtf8 ? "yes" : "NO");
    std::fflush(stdout);
    if (fastOnly) return sameUtf8 ? 0 : 2;

    // ---- the straightforward versions on the same data
    const double lc0 = CpuSeconds();
    const auto l0 = std::chrono::steady_clock::now();
    int count2 = 0;
    InputEncodings encodings2;
    CountRecords(inputs, Records, messenger, nullptr, count2, encodings2);
    RecordTable slow(count2);
    literal::CodeState st{dir};
    literal::ReadRecords(inputs, model, slow, st);
    const auto l1 = std::chrono::steady_clock::now();
    std::printf("literal read/convert (code file re-read per value): %.3f s\n", Seconds(l0, l1));
    std::fflush(stdout);
    literal::SortRecords(slow, first, second, false);
    const auto l2 = std::chrono::steady_clock::now();
    std::printf("literal selection sort (keys rebuilt per comparison): %.3f s\n", Seconds(l1, l2));
    const double lc2 = CpuSeconds();
    const double fast = cp932.Wall(), lit = Seconds(l0, l2);
    std::printf("CPU time: intake %.3f s, literal %.3f s, ratio %.0fx\n", cp932.Cpu(), lc2 - lc0, (lc2 - lc0) / cp932.Cpu());
    const bool same = SameTables(table, slow);
    std::printf("literal total %.3f s; speed-up %.0fx; tables identical: %s\n", lit, lit / fast, same ? "yes" : "NO");
    std::printf("peak memory at end: %ld KiB\n", PeakKiB());
    return same && sameUtf8 ? 0 : 2;
}
