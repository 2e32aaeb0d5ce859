/*
 * Tests the CSV intake. `LineFile` splits raw bytes into lines. `NthField`, `SplitFields` and
 * `CountSeparators` split a line at commas, with the comma search aware of CP932 characters.
 * `CountRecords` counts records across files, stops at a limit and asks the user when field counts
 * differ. `ReadRecords` fills one table row per record, with a slot for each template field cell.
 * `IntakeRun` follows a run's order: count first, size the table by that count, then read with the
 * encodings the count found.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>

#include <random>

#include "base/Cp932.h"
#include "data/CsvReader.h"
#include "data/LineFile.h"
#include "data/RecordTable.h"
#include "data/IntakeFixture.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedMessenger.h"
#include "support/Unprivileged.h"
#include "support/Sjis.h"

namespace quillo {
namespace {

using test::MakeTemplate;
using test::RecordingProgress;
using test::ScriptedMessenger;
using test::TempFolder;
using test::Sjis;

// Gathers the lines that ForEachLine passes to its callback; a false return marks the test failed.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    EXPECT_TRUE(LineFile::ForEachLine(path, [&](std::string_view l) { lines.emplace_back(l); }));
    return lines;
}

// Lines end only at LF. A CR is dropped only right before LF, a Ctrl-Z ends the whole file even
// mid-line, and bytes such as a BOM, quotes, blanks and tabs are kept.
TEST(LineFile, SplitsLinesAsTheFileHasThem) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"lf", "a,b\nc,d\n", {"a,b", "c,d"}},
        {"crlf", "a,b\r\nc,d\r\n", {"a,b", "c,d"}},
        {"cr inside a line stays", "a\rb\n", {"a\rb"}},
        {"cr only directly before lf is dropped", "a\r\r\n", {"a\r"}},
        {"no line end at the end", "a,b\nc,d", {"a,b", "c,d"}},
        {"empty lines", "\n\r\n\n", {"", "", ""}},
        {"empty file", "", {}},
        {"ctrl-z ends the file", "a,b\n\x1A" "c,d\n", {"a,b"}},
        {"ctrl-z inside a line", "a,b\x1A" "c,d\n", {"a,b"}},
        {"bytes kept", "\xEF\xBB\xBF\"x,y\", z \t\n", {"\xEF\xBB\xBF\"x,y\", z \t"}},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadLines(dir.Write("f.csv", c.bytes)), c.lines);
    }
}

// A line of about 4.5 million bytes must come back whole. The last line has no line end.
TEST(LineFile, LinesLongerThanOneReadBlock) {
    TempFolder dir;
    const std::string longLine = std::string(3'000'000, 'x') + "," + std::string(1'500'000, 'y');
    const auto lines = ReadLines(dir.Write("long.csv", "a\r\n" + longLine + "\r\nlast"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1], longLine);
    EXPECT_EQ(lines[2], "last");
}

TEST(LineFile, FolderMissingFileFifoAndDeviceDoNotOpen) {
    TempFolder dir;
    LineFile f;
    EXPECT_FALSE(f.Open(dir.Folder()));
    EXPECT_FALSE(f.Open(dir.Folder() + "missing.csv"));
    // A FIFO without a writer would block opening; a device would never end.
    const std::string fifo = dir.Folder() + "pipe.csv";
    // mkfifo creates the FIFO with mode 0600 so Open meets a real pipe with no writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(f.Open(fifo));
    EXPECT_FALSE(f.Open("/dev/zero"));
}

// Fields are numbered from 1. Number 0 and numbers past the last field give an empty string.
// Quotes give no protection, and blanks are kept.
TEST(NthField, FieldsAreSplitAtEveryCommaCharacterWise) {
    struct Case {
        std::string line;
        int n;
        std::string field;
    };
    const std::vector<Case> cases = {
        {"a,,c", 1, "a"},
        {"a,,c", 2, ""},
        {"a,,c", 3, "c"},
        {"a,,c", 4, ""},
        {"abc", 1, "abc"},
        {"abc", 2, ""},
        {",", 1, ""},
        {",", 2, ""},
        {"a,b", 0, ""},
        {"\"x,y\",z", 1, "\"x"},
        {"\"x,y\",z", 2, "y\""},
        {" a , b ", 2, " b "},
        // ソ and 表 end in the byte 0x5C; the lead byte 0x81 swallows the comma that follows it.
        {Sjis("ソ表") + "," + Sjis("表"), 2, Sjis("表")},
        {"\x81,x,y", 1, "\x81,x"},
        {"\x81,x,y", 2, "y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + " #" + std::to_string(c.n));
        EXPECT_EQ(NthField(c.line, c.n, ','), c.field);
    }
    // The comma taken into the two-byte character is not counted, so only one separator remains.
    EXPECT_EQ(CountSeparators("\x81,x,y"), 1);
    EXPECT_EQ(CountSeparators("a,,c"), 2);
}

// Lines dense in commas, lead-byte values (also as trail bytes) and stray lead bytes: the one-pass
// split and the comma count must agree with the character-by-character search.
TEST(NthField, SplitAndCountAgreeWithCharacterSearch) {
    // A fixed seed keeps the 20000 random lines reproducible.
    std::mt19937 rng(99);
    // Three of the alphabet's characters are commas, so most lines hold several separators.
    const std::string alphabet = std::string(",,,a@\x81\x9F\xE0\xEA\xFC\x40\xB1\x5C\x80", 13);
    std::vector<std::string_view> fields;
    for (int i = 0; i < 20000; ++i) {
        std::string line;
        const int len = rng() % 24;
        for (int k = 0; k < len; ++k) line += alphabet[rng() % alphabet.size()];
        int commas = 0;
        // The reference count steps past each comma found, so every separator is counted once.
        for (size_t pos = 0; (pos = cp932::FindChar(line, ',', pos)) != std::string::npos; ++pos) ++commas;
        ASSERT_EQ(CountSeparators(line), commas) << i;
        SplitFields(line, ',', fields);
        ASSERT_EQ(static_cast<int>(fields.size()), commas + 1) << i;
        // Checks one field past the last as well, which must be empty.
        for (int n = 1; n <= commas + 2; ++n)
            ASSERT_EQ(std::string(n <= commas + 1 ? fields[n - 1] : ""), NthField(line, n, ',')) << i << " #" << n;
        // Split only as far as the fields asked for: the same fields, no more.
        const size_t limit = 1 + rng() % 3;
        // With a limit, SplitFields stops after that many fields; each field returned must match
        // NthField.
        SplitFields(line, ',', fields, limit);
        ASSERT_EQ(fields.size(), std::min<size_t>(limit, commas + 1)) << i;
        for (size_t n = 1; n <= fields.size(); ++n)
            ASSERT_EQ(std::string(fields[n - 1]), NthField(line, static_cast<int>(n), ',')) << i << " #" << n;
    }
}

// ---------------------------------------------------------------- counting

struct CountCase {
    const char* name;
    // Placeholders are turned into real paths: a missing file, or a created subfolder.
    std::vector<std::string> files;  // contents; "<missing>" and "<folder>" stand for paths that fail
    int max;
    // Answers the scripted messenger gives, in order, to questions.
    std::vector<int> answers;
    // The expected return value of CountRecords.
    bool ok;
    int count;
    std::vector<int> ids;
    // Expected message prefixes, one per shown message; "<pathN>" is replaced by the path of file
    // N.
    std::vector<std::string> prefixes;  // "<path0>" etc. stand for the path of file i
};

// Joins `n` copies of `line`, used to build files larger than a limit.
std::string Repeat(const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line;
    return s;
}

TEST(CountRecords, CountsLimitsAndChecks) {
    // Examples: with limit 1000, two 600-line files give 1000 and a message prefixed "1000件\n".
    // Files with 5 and 7 fields ask once with prefix "[5 ～ 7] ", and the answer decides the
    // result.
    const std::vector<CountCase> cases = {
        {"records only", {"a,b\nc,d\n"}, 1000, {}, true, 2, {}, {}},
        {"blank and comma-less lines skipped", {"\na,b\nplain\n\r\nc,d"}, 1000, {}, true, 2, {}, {}},
        {"quotes do not protect a comma", {"\"a,b\"\n"}, 1000, {}, true, 1, {}, {}},
        {"limit reached on the last line", {"1,a\n2,b\n3,c\n"}, 3, {}, true, 3, {34026}, {"3件\n"}},
        {"limit stops before the next file", {"1,a\n2,b\n", "<missing>"}, 2, {}, true, 2, {34026}, {"2件\n"}},
        {"limit in the second file", {Repeat("a,b\n", 600), Repeat("c,d\n", 600)}, 1000, {}, true, 1000,
         {34026}, {"1000件\n"}},
        {"no record", {"abc\n\n", ""}, 1000, {}, false, 0, {34028}, {""}},
        {"field counts differ, yes", {"1,2,3,4,5\n", "1,2,3,4,5,6,7\n"}, 1000, {AnswerYes}, true, 2, {34027},
         {"[5 ～ 7] "}},
        {"field counts differ, no", {"1,2,3,4,5\n1,2,3,4,5,6,7\n"}, 1000, {AnswerNo}, false, 2, {34027},
         {"[5 ～ 7] "}},
        // A folder is named as one, not taken for a file another program holds.
        {"unopenable files skipped", {"<missing>", "<folder>", "a,b\n"}, 1000, {}, true, 1, {34025, 34211},
         {"<path0>", "<path1>"}},
        {"nothing opens", {"<missing>"}, 1000, {}, false, 0, {34025, 34028}, {"<path0>", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::vector<std::string> paths;
        for (size_t i = 0; i < c.files.size(); ++i) {
            if (c.files[i] == "<missing>")
                paths.push_back(dir.Folder() + "missing" + std::to_string(i) + ".csv");
            else if (c.files[i] == "<folder>") {
                QDir().mkpath(QString::fromStdString(dir.Folder() + "sub"));
                paths.push_back(dir.Folder() + "sub");
            } else
                paths.push_back(dir.Write("in" + std::to_string(i) + ".csv", c.files[i]));
        }
        ScriptedMessenger messenger;
        messenger.answers.assign(c.answers.begin(), c.answers.end());
        // Starts at -1 so every case shows that CountRecords sets the count, 0 included.
        int count = -1;
        InputEncodings encodings;
        EXPECT_EQ(CountRecords(paths, c.max, messenger, nullptr, count, encodings), c.ok);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(messenger.Ids(), c.ids);
        ASSERT_EQ(messenger.shown.size(), c.prefixes.size());
        for (size_t i = 0; i < c.prefixes.size(); ++i) {
            std::string want = c.prefixes[i];
            // Only single-digit file numbers are supported, which the cases keep to.
            if (want.rfind("<path", 0) == 0) want = paths[want[5] - '0'];
            EXPECT_EQ(messenger.shown[i].prefix, want);
        }
        // Each message id must come with its own dialog style.
        for (const auto& m : messenger.shown)
            EXPECT_EQ(m.style, m.id == 34027 ? 36 : (m.id == 34025 || m.id == 34211 ? 16 : 64));
    }
}

// A file the user may not read is named as such, not taken for one another program holds.
TEST(CountRecords, FileWithoutReadPermissionSaysSo) {
    TempFolder dir;
    const std::string locked = dir.Write("locked.csv", "x,y\n");
    // The folder is then opened to all users, and locked.csv gets mode 0.
    const std::string open = dir.Write("open.csv", "a,b\n");
    ::chmod(dir.Folder().c_str(), 0755);
    ::chmod(locked.c_str(), 0);
    ScriptedMessenger messenger;
    int count = -1;
    InputEncodings encodings;
    {
        test::Unprivileged nobody;
        // The check only means something if the guard took effect, because a superuser would read
        // a mode-0 file anyway.
        ASSERT_TRUE(nobody.Effective());
        EXPECT_TRUE(CountRecords({locked, open}, 1000, messenger, nullptr, count, encodings));
    }
    // Only open.csv is counted; the locked file is skipped after one stop-style message.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(messenger.Ids(), (std::vector<int>{static_cast<int>(StringId::InputNotPermitted)}));
    EXPECT_EQ(messenger.shown.at(0).prefix, locked);
    EXPECT_EQ(messenger.shown.at(0).style, StyleStop);
}

// A limit of 0 means no limit: all 50 records count and nothing is shown.
TEST(CountRecords, UnlimitedWhenNoLimitIsSet) {
    TempFolder dir;
    ScriptedMessenger messenger;
    int count = 0;
    InputEncodings encodings;
    EXPECT_TRUE(CountRecords({dir.Write("a.csv", Repeat("a,b\n", 50))}, 0, messenger, nullptr, count, encodings));
    EXPECT_EQ(count, 50);
    EXPECT_TRUE(messenger.shown.empty());
}

// ---------------------------------------------------------------- reading

// Counts, allocates and reads like a run does.
struct IntakeRun {
    ScriptedMessenger messenger;
    RecordingProgress progress;
    ReadState state;
    InputEncodings encodings;
    RecordTable table;
    bool counted = false, read = false;

    IntakeRun(const std::vector<std::string>& files, const TemplateModel& model, int max = 1000,
        const std::string& templateFolder = "") {
        int count = 0;
        counted = CountRecords(files, max, messenger, nullptr, count, encodings);
        // The table is replaced by one sized to the counted records, 0 when counting fails.
        table = RecordTable(count);
        // Reading runs only after a successful count, as in a real run.
        if (counted) read = ReadRecords(files, encodings, model, table, progress, messenger, templateFolder, state);
    }
    // The first `width` slots of record r, defaulting to six.
    std::vector<std::string> Row(int r, int width = 6) const {
        std::vector<std::string> v;
        for (int k = 0; k < width; ++k) v.push_back(table.Slot(r, k));
        return v;
    }
};

TEST(ReadRecords, SlotsFollowTheFieldCells) {
    TempFolder dir;
    const std::vector<std::string> files = {dir.Write("a.csv", "a1,b1,c1,d1,e1\nno comma here\n\na2,b2,c2,d2,e2")};
    // Fields 2 and 9 of a five-field line, an unassigned cell, the running number, field 1.
    const auto model = MakeTemplate({{2, ""}, {9, ""}, {0, ""}, {RunningNumberField, ""}, {1, ""}});
    IntakeRun run(files, model);
    ASSERT_TRUE(run.read);
    EXPECT_EQ(run.state.recordsRead, 2);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"b1", "", "", "[Serial No]", "a1", ""}));
    EXPECT_EQ(run.Row(1), (std::vector<std::string>{"b2", "", "", "[Serial No]", "a2", ""}));
    for (int k = 5; k < SlotsPerRecord; ++k) EXPECT_EQ(run.table.Slot(1, k), "");
    // Progress advances once per record, not per line read.
    EXPECT_EQ(run.progress.positions, (std::vector<int>{1, 2}));
}

// Quotes, inner blanks and CP932 bytes stay as read; the CR of CRLF goes, and the trailing comma
// yields an empty fourth field.
TEST(ReadRecords, ValuesKeepTheirBytes) {
    TempFolder dir;
    const std::vector<std::string> files = {dir.Write("a.csv", "\"x,y\", " + Sjis("山田") + " ,\r\n")};
    IntakeRun run(files, MakeTemplate({{1, ""}, {2, ""}, {3, ""}, {4, ""}}));
    ASSERT_TRUE(run.read);
    EXPECT_EQ(run.Row(0, 4), (std::vector<std::string>{"\"x", "y\"", " " + Sjis("山田") + " ", ""}));
}

// With no field cells, every slot stays empty, yet both records still count as read.
TEST(ReadRecords, TemplateWithoutFieldCellsGivesEmptyRows) {
    TempFolder dir;
    IntakeRun run({dir.Write("a.csv", "a,b\nc,d\n")}, MakeTemplate({}));
    ASSERT_TRUE(run.read);
    EXPECT_EQ(run.state.recordsRead, 2);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < SlotsPerRecord; ++k) EXPECT_EQ(run.table.Slot(r, k), "");
}

// The second file's blank lines are not records, so the 1000 limit ends at its 400th record: slot
// 599 is "A600", 600 is "B1", 999 is "B400".
TEST(ReadRecords, StopsAtTheCountedRecords) {
    TempFolder dir;
    std::string first, second;
    for (int i = 1; i <= 600; ++i) first += "A" + std::to_string(i) + ",x\n";
    for (int i = 1; i <= 600; ++i) second += "B" + std::to_string(i) + ",y\n\n";
    IntakeRun run({dir.Write("1.csv", first), dir.Write("2.csv", second)}, MakeTemplate({{1, ""}}));
    ASSERT_TRUE(run.read);
    EXPECT_EQ(run.state.recordsRead, 1000);
    EXPECT_EQ(run.table.Slot(599, 0), "A600");
    EXPECT_EQ(run.table.Slot(600, 0), "B1");
    EXPECT_EQ(run.table.Slot(999, 0), "B400");
    EXPECT_EQ(run.messenger.Ids(), (std::vector<int>{34026}));
    EXPECT_EQ(run.progress.positions.back(), 1000);
}

// The missing file is reported once while counting and once while reading, so the same id appears
// twice.
TEST(ReadRecords, FileThatFailsIsReportedInEachPassAndSkipped) {
    TempFolder dir;
    const std::vector<std::string> files = {dir.Write("1.csv", "a,1\n"), dir.Folder() + "gone.csv",
                                            dir.Write("3.csv", "c,3\n")};
    IntakeRun run(files, MakeTemplate({{1, ""}}));
    ASSERT_TRUE(run.read);
    EXPECT_EQ(run.messenger.Ids(), (std::vector<int>{34025, 34025}));
    EXPECT_EQ(run.messenger.shown[1].prefix, files[1]);
    EXPECT_EQ(run.table.Slot(0, 0), "a");
    EXPECT_EQ(run.table.Slot(1, 0), "c");
}

// The second line has only two fields, so field 3 reads empty; counting reports the range of field
// counts "[2 ～ 3] ".
TEST(ReadRecords, MissingFieldsReadAsEmpty) {
    TempFolder dir;
    IntakeRun run({dir.Write("a.csv", "1,2,3\n1,2\n")}, MakeTemplate({{3, ""}}));
    ASSERT_TRUE(run.read);
    EXPECT_EQ(run.messenger.Ids(), (std::vector<int>{34027}));
    EXPECT_EQ(run.messenger.shown[0].prefix, "[2 ～ 3] ");
    EXPECT_EQ(run.table.Slot(0, 0), "3");
    EXPECT_EQ(run.table.Slot(1, 0), "");
}

}  // namespace
}  // namespace quillo
