/*
 * Checks code-file lookup, where each line of a code file pairs a code with a text. The in-memory
 * `CodeConverter` is compared against `literal::ConvertCode`, which reads the file line by line,
 * on hand-written cases and on random files. Further tests cover finding a stored path in the
 * template folder by its file name, and how `ReadRecords` applies code files to template fields.
 * Within one reading run, a missing file is reported once and each file is loaded once.
 */
#include <gtest/gtest.h>

#include <QDir>

#include <random>

#include "base/Cp932.h"
#include "data/CodeConversion.h"
#include "data/CsvReader.h"
#include "data/IntakeFixture.h"
#include "data/LiteralIntake.h"
#include "data/RecordTable.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedMessenger.h"
#include "support/Sjis.h"

namespace quillo {
namespace {

using test::MakeTemplate;
using test::RecordingProgress;
using test::ScriptedMessenger;
using test::TempFolder;
using test::Sjis;

TEST(ConvertCode, FirstMatchingLineDecidesInBothDirections) {
    struct Case {
        const char* name;
        std::string file;
        std::string value;
        std::string result;
    };
    const std::string aomori = Sjis("02201,青森市\n02202,弘前市\n");
    const std::vector<Case> cases = {
        {"code to text", aomori, "02202", Sjis("弘前市")},
        {"text to code", aomori, Sjis("青森市"), "02201"},
        {"no match", aomori, "99999", "99999"},
        {"blanks count", aomori, "02202 ", "02202 "},
        {"text keeps later commas and quotes", "1,A,\"B\"\n", "1", "A,\"B\""},
        {"whole text matches back", "1,A,B\n", "A,B", "1"},
        {"earlier line's text beats later code", "A,B\nB,C\n", "B", "A"},
        {"earlier line's code beats later text", "B,C\nA,B\n", "B", "C"},
        {"lines without comma and crlf", "junk\r\n\r\nK,V\r\n", "K", "V"},
        {"empty value: empty code first", ",none\nx,\n", "", "none"},
        {"empty value: empty text first", "x,\n,none\n", "", "x"},
        {"empty value, nothing empty", "a,b\n", "", ""},
        {"ctrl-z ends the code file", "a,b\x1A" "c,d\n", "c", "c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.Write("codes.txt", c.file);
        ScriptedMessenger messenger;
        // `warning` is passed by reference. With 1 the converter may report a missing file; a
        // later test shows 0 keeps it silent.
        int warning = 1;
        CodeConverter converter(dir.Folder(), messenger, nullptr, warning);
        EXPECT_EQ(converter.ConvertCode(path, c.value), c.result);
        literal::CodeState st{dir.Folder()};
        EXPECT_EQ(literal::ConvertCode(path, c.value, st), c.result);
        // Every case's code file exists, so neither lookup may show a message.
        EXPECT_TRUE(messenger.shown.empty());
    }
}

// A stored path that no longer exists is looked up again under its file name in the template
// folder. The name starts only after a real '/' or '\\', never after a 0x5C trail byte.
TEST(ConvertCode, FallsBackToTheTemplateFolderByFileName) {
    TempFolder dir;
    // 表 ends in the byte 0x5C; only a real separator may start the file name.
    const std::string name = Sjis("市町村表.txt");
    // The file is created under its UTF-8 name, while the stored paths in the cases carry the
    // CP932 bytes.
    dir.Write(cp932::ToUtf8(name).value(), "1,one\n");
    struct Case {
        const char* name;
        std::string stored;
        bool found;
    };
    const std::vector<Case> cases = {
        {"windows path", "C:\\Users\\" + Sjis("田中") + "\\codes\\" + name, true},
        {"stale native path", "/gone/folder/" + name, true},
        {"mixed separators", "D:/old\\" + name, true},
        {"bare name has no folder part", name, false},
        {"other file", "C:\\x\\other.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessenger messenger;
        int warning = 1;
        CodeConverter converter(dir.Folder(), messenger, nullptr, warning);
        EXPECT_EQ(converter.ConvertCode(c.stored, "1"), c.found ? "one" : "1");
        // On failure, exactly one message is shown, prefixed with the stored path converted to
        // UTF-8 and a newline.
        EXPECT_EQ(messenger.Ids(), c.found ? std::vector<int>{} : std::vector<int>{34008});
        if (!c.found) {
            EXPECT_EQ(messenger.shown[0].prefix, cp932::ToUtf8(c.stored).value() + "\n");
        }
    }
    // The template folder may be given without its final '/'.
    ScriptedMessenger messenger;
    int warning = 1;
    // Drops the trailing '/' from the folder. The lookup below also goes text to code ("one" gives
    // "1"), so the fallback serves both directions.
    std::string folder = dir.Folder();
    folder.pop_back();
    CodeConverter converter(folder, messenger, nullptr, warning);
    EXPECT_EQ(converter.ConvertCode("C:\\a\\" + name, "one"), "1");
}

TEST(ConvertCode, EachCodeFileIsReadOncePerRunAndMissingOnesReportedOnce) {
    TempFolder dir;
    const std::string codes = dir.Write("codes.txt", "A,alpha\nB,beta\n");
    std::string csv;
    // Fifty lines alternate "B,x,B" (even i) and "A,x,B"; records 0 and 1 come from i = 0 and i =
    // 1.
    for (int i = 0; i < 50; ++i) csv += std::string(i % 2 ? "A" : "B") + ",x,B\n";
    const std::vector<std::string> files = {dir.Write("in.csv", csv)};
    // Pairs of field number and code file. Field 2 has two code files that do not exist: one in
    // the template folder and one whose name is absent there too. Only the first is reported
    // below.
    const auto model = MakeTemplate({{1, codes}, {2, dir.Folder() + "missing1.txt"}, {3, codes},
                                     {2, "C:\\nowhere\\missing2.txt"}});
    ScriptedMessenger messenger;
    RecordingProgress progress;
    ReadState state;
    RecordTable table(50);
    ASSERT_TRUE(ReadRecords(files, {}, model, table, progress, messenger, dir.Folder(), state));
    EXPECT_EQ(messenger.Ids(), (std::vector<int>{34008}));
    EXPECT_EQ(messenger.shown[0].prefix, dir.Folder() + "missing1.txt\n");
    EXPECT_EQ(messenger.shown[0].style, 16);
    // After the single report, the run's codeFileWarning is 0.
    EXPECT_EQ(state.codeFileWarning, 0);
    // Record 1 traced: field 1 "A" gives "alpha". Field 2 keeps "x" because its code file is
    // missing. Field 3 "B" gives "beta".
    EXPECT_EQ(table.Slot(0, 0), "beta");
    EXPECT_EQ(table.Slot(1, 0), "alpha");
    EXPECT_EQ(table.Slot(1, 1), "x");
    EXPECT_EQ(table.Slot(1, 2), "beta");

    // A new run reports again, and a run that already reported stays silent.
    RecordTable again(50);
    ScriptedMessenger second;
    ASSERT_TRUE(ReadRecords(files, {}, model, again, progress, second, dir.Folder(), state));
    EXPECT_EQ(second.Ids(), (std::vector<int>{34008}));
    // A converter built with warning 0 shows nothing for another missing file, so `second` still
    // holds one message.
    int warning = 0;
    CodeConverter converter(dir.Folder(), second, nullptr, warning);
    converter.ConvertCode("/missing3", "v");
    EXPECT_EQ(second.shown.size(), 1u);
    for (int i = 0; i < 100; ++i) converter.ConvertCode(codes, "A");
    // A hundred lookups in the same file load it only once.
    EXPECT_EQ(converter.FilesLoaded(), 1);
}

// Random code files full of repeats, empties and codes that are also texts: the in-memory lookup
// must give what reading the file line by line gives, and so must a whole reading pass.
TEST(ConvertCode, SameResultsAsLineByLineLookup) {
    // A fixed seed makes every failing value reproducible.
    std::mt19937 rng(12345);
    // The atoms include an empty string, a blank, quotes and one containing a comma, so keys can
    // be empty, padded or split.
    const std::vector<std::string> atoms = {"", "1", "2", "01", "A", "a", " ", Sjis("青森"), Sjis("表"), "\"q\"", "1,2"};
    auto pick = [&] { return atoms[rng() % atoms.size()]; };
    TempFolder dir;
    std::string file;
    for (int i = 0; i < 40; ++i) {
        // Kind 0 writes a lone atom, kind 1 a CRLF line, the rest LF lines. Each side of the comma
        // joins two atoms.
        const int kind = rng() % 6;
        if (kind == 0) file += pick() + "\n";  // no comma unless the atom has one
        else file += pick() + pick() + "," + pick() + pick() + (kind == 1 ? "\r\n" : "\n");
    }
    const std::string codes = dir.Write("codes.txt", file);
    ScriptedMessenger messenger;
    int warning = 1;
    CodeConverter converter(dir.Folder(), messenger, nullptr, warning);
    literal::CodeState st{dir.Folder()};
    for (int i = 0; i < 500; ++i) {
        // Each value is one or two atoms, so it can equal a code, a text or neither.
        const std::string v = pick() + (rng() % 2 ? pick() : "");
        EXPECT_EQ(converter.ConvertCode(codes, v), literal::ConvertCode(codes, v, st)) << v;
    }

    std::string csv;
    for (int r = 0; r < 200; ++r) {
        const int fields = 3 + rng() % 4;
        for (int f = 0; f < fields; ++f) csv += (f ? "," : "") + pick();
        // About one row in three is followed by a comma-less line and a blank line, which must not
        // become records.
        csv += rng() % 3 ? "\n" : "\nno comma\n\n";
    }
    const std::vector<std::string> files = {dir.Write("in.csv", csv)};
    // The template mixes code-file fields, plain fields, the running number and an unassigned
    // cell. It also has a Windows path that falls back to codes.txt by name, and field 7, which
    // the 3- to 6-field rows never have.
    const auto model = MakeTemplate({{1, codes}, {2, ""}, {RunningNumberField, ""}, {3, codes}, {0, ""},
                                     {4, "C:\\elsewhere\\codes.txt"}, {7, codes}, {5, ""}});
    int count = 0;
    InputEncodings encodings;
    // Counting sizes both tables and fills `encodings`, which ReadRecords then needs.
    ASSERT_TRUE(CountRecords(files, 1000, messenger, nullptr, count, encodings));
    RecordTable fast(count), slow(count);
    RecordingProgress progress;
    ReadState state;
    ASSERT_TRUE(ReadRecords(files, encodings, model, fast, progress, messenger, dir.Folder(), state));
    // The line-by-line reader reuses `st` from the lookups above.
    literal::ReadRecords(files, model, slow, st);
    for (int r = 0; r < count; ++r)
        for (int k = 0; k < SlotsPerRecord; ++k) ASSERT_EQ(fast.Slot(r, k), slow.Slot(r, k)) << r << "/" << k;
}

}  // namespace
}  // namespace quillo
