#pragma once
// The list of the benchmarks: 10,000 records (1,000 pages) from a template of 20 columns,
// 3 heading rows and 10 tiers of 3 rows with 30 field cells; and, for the whole run, the same
// records as 20 CP932 CSV files with the template file and the settings beside them.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "base/Messenger.h"
#include "base/Settings.h"
#include "base/StringTable.h"
#include "data/RecordTable.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"
#include "support/Sjis.h"

namespace quillo::bench {

inline constexpr int RecordCount = 10000;
inline constexpr int FieldCount = 30;
inline constexpr int CsvFiles = 20;
inline constexpr const char* TemplateName = "bench";

using test::Sjis;

inline TemplateModel BenchTemplate() {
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

// The grouped case: the last field names one of 500 groups of 20 records ("G000" ... "G499"),
// in reading order, so that sorting by it keeps the groups whole. With 10 records a page each
// group fills two pages: the list has as many pages as without groups.
inline constexpr int GroupCount = 500;
inline constexpr int GroupField = FieldCount - 1;  // its number in the key list is FieldCount

inline std::string GroupLabel(int k) {
    char label[8];
    std::snprintf(label, sizeof label, "G%03d", k / (RecordCount / GroupCount));
    return label;
}

// Value l (0-based field) of record k, CP932.
inline std::string RecordValue(int k, int l, bool grouped = false) {
    static const std::string name = Sjis("山田太郎"), town = Sjis("青森市新町");
    if (grouped && l == GroupField) return GroupLabel(k);
    switch (l % 5) {
    case 0: return l == 0 ? "[Serial No]" : std::to_string(k * 31 + l);
    case 1: return name + std::to_string(k);
    case 2: return "0220" + std::to_string(l % 10);
    case 3: return town;
    default: return "A-" + std::to_string(k % 97);
    }
}

inline RecordTable BenchRecords(bool grouped = false) {
    RecordTable records(RecordCount);
    for (int k = 0; k < RecordCount; ++k)
        for (int l = 0; l < FieldCount; ++l) records.Slot(k, l) = RecordValue(k, l, grouped);
    return records;
}

// The output settings of the benchmarks: the list is saved, with page numbers in the header.
inline void WriteBenchSettings() {
    settings::ListOutputMethod.Write(static_cast<int32_t>(OutputMethod::SaveAsFile));
    settings::HeaderFooter.Write(1);
    settings::PageNumbersOn.Write(1);
    settings::RecordLimit.Write(2 * RecordCount);  // room above the count: reaching the cap is reported
}

class QuietMessenger : public Messenger {
public:
    int count = 0;
    // Every message is unexpected in a benchmark: it is counted and shown on the error stream.
    int ShowMessage(QObject*, const std::string& prefix, StringId id, int) override {
        std::fprintf(stderr, "message %d: %s%s\n", static_cast<int>(id), prefix.c_str(), StringText(id).c_str());
        return ++count, AnswerYes;
    }
};

// The case of a whole run under `folder`: tpl/bench.TLT and data/list01.csv ... list20.csv
// (500 records each), the last field naming the groups when `grouped`. Returns the CSV paths; the
// settings name the template (settings are written to the current XDG_CONFIG_HOME).
inline std::vector<std::string> WriteRunCase(const std::filesystem::path& folder, bool grouped = false) {
    std::filesystem::create_directories(folder / "tpl");
    std::filesystem::create_directories(folder / "data");
    QuietMessenger messenger;
    if (!WriteTemplate((folder / "tpl" / (std::string(TemplateName) + ".TLT")).string(), BenchTemplate(), messenger))
        throw std::runtime_error("cannot write the template");
    settings::TemplateName.Write(TemplateName);
    settings::TemplateFolder.Write((folder / "tpl").string() + "/");
    WriteBenchSettings();
    std::vector<std::string> files;
    const int perFile = RecordCount / CsvFiles;
    for (int f = 0; f < CsvFiles; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "list%02d.csv", f + 1);
        const auto path = folder / "data" / name;
        std::ofstream out(path, std::ios::binary);
        for (int k = f * perFile; k < (f + 1) * perFile; ++k) {
            for (int l = 0; l < FieldCount; ++l) out << (l ? "," : "") << RecordValue(k, l, grouped);
            out << "\r\n";
        }
        if (!out) throw std::runtime_error("cannot write " + path.string());
        files.push_back(path.string());
    }
    return files;
}

// ---- measuring ----

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Processor time of the process (every thread), user and system.
inline double CpuSeconds() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + r.ru_stime.tv_sec + r.ru_stime.tv_usec / 1e6;
}

inline double PeakMegabytes() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024.0;
}

inline long MinorFaults() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_minflt;
}

// Runs this program again with `--once` `runs` times, each a fresh process as the real program
// is (a second run in the same process finds its memory already mapped, and is much faster
// than any user would see), and returns the figures each printed on its last line.
inline std::vector<std::vector<double>> RunFreshProcesses(int runs, QStringList extra = {}) {
    std::vector<std::vector<double>> out;
    for (int run = 1; run <= runs; ++run) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), QStringList{"--once"} + extra);
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "run %d failed\n", run);
            std::exit(1);
        }
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split('\n');
        std::vector<double> figures;
        for (const QString& f : lines.last().split(' ', Qt::SkipEmptyParts)) figures.push_back(f.toDouble());
        out.push_back(figures);
    }
    return out;
}

// Column i of the runs' figures.
inline std::vector<double> Column(const std::vector<std::vector<double>>& rows, size_t i) {
    std::vector<double> v;
    for (const auto& r : rows) v.push_back(i < r.size() ? r[i] : 0);
    return v;
}

// "min / median / max" of some runs' figures.
inline std::string Spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.3f / %.3f / %.3f", v.front(), v[v.size() / 2], v.back());
    return buf;
}

}  // namespace quillo::bench
