// Reading the command line for scripts: the options in both forms, the refusals, the --sort
// keys looked up in a template's key list, and messages as single lines.
#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"
#include "app/ScriptedRun.h"
#include "batch/BatchRun.h"

namespace quillo {
namespace {

// IsCommandLine looks only at the first argument. The list is a command line when that argument
// starts with two dashes, so an empty list, a file path first, or a single dash is not.
TEST(CommandLine, OnlyArgumentsThatBeginWithTwoDashesAreTheCommandLine) {
    EXPECT_TRUE(IsCommandLine({"--run", "/d/a.csv"}));
    EXPECT_TRUE(IsCommandLine({"--help"}));
    EXPECT_FALSE(IsCommandLine({}));
    EXPECT_FALSE(IsCommandLine({"/d/a.csv", "--run"}));  // a drop stays a drop
    EXPECT_FALSE(IsCommandLine({"-run"}));
}

TEST(CommandLine, RunOptionsInBothFormsAndTheEndOfOptions) {
    // Values may be attached with "=" or given as the next argument, with the same result. After
    // "--" every argument is a file, so "--b.csv" lands in files rather than being refused as an
    // unknown option.
    const CommandLine a = ParseCommandLine({"--run", "--template", "名簿", "--output=pdf", "--title", "四月",
                                            "--sort=氏名,2:desc", "a.csv", "--", "--b.csv"});
    ASSERT_EQ(a.kind, CommandKind::Run);
    EXPECT_EQ(a.templateName, "名簿");
    EXPECT_EQ(a.output, OutputMethod::SaveAsPdf);
    EXPECT_EQ(a.title, "四月");
    EXPECT_EQ(a.sort, "氏名,2:desc");
    EXPECT_EQ(a.files, (std::vector<std::string>{"a.csv", "--b.csv"}));

    // Options may come before --run. "save" gives SaveAsFile and "print" gives PrintOnly, and a
    // template that is not given stays unset rather than empty.
    const CommandLine b = ParseCommandLine({"--output", "save", "--run", "--title=", "x.csv"});
    ASSERT_EQ(b.kind, CommandKind::Run);
    EXPECT_EQ(b.output, OutputMethod::SaveAsFile);
    EXPECT_EQ(b.title, "");  // given empty: refused later, as the heading dialog would
    EXPECT_FALSE(b.templateName.has_value());
    EXPECT_EQ(ParseCommandLine({"--run", "--output", "print", "x.csv"}).output, OutputMethod::PrintOnly);

    // --group and --group-numbering take no value, and --group alone leaves numbering off.
    EXPECT_FALSE(a.group);
    const CommandLine grouped = ParseCommandLine({"--run", "--group", "x.csv"});
    EXPECT_TRUE(grouped.group);
    EXPECT_FALSE(grouped.groupNumbering);
    const CommandLine numbered = ParseCommandLine({"--group-numbering", "--run", "x.csv"});
    EXPECT_TRUE(numbered.group);  // numbering per group implies the groups
    EXPECT_TRUE(numbered.groupNumbering);

    // --help decides the kind even when --run follows it.
    EXPECT_EQ(ParseCommandLine({"--help", "--run"}).kind, CommandKind::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}).kind, CommandKind::Version);
}

// Each case must come out Refused with its message id and the text put in front of the message.
// That text is the bad value for --output, the whole argument for an unknown option (including
// "=value" on a flag), or the option left without a value at the end. "show" is a known output but
// has its own refusal.
TEST(CommandLine, Refusals) {
    const struct {
        std::vector<std::string> args;
        StringId why;
        std::string prefix;
    } cases[] = {
        {{"--run", "--output", "show", "a.csv"}, StringId::CliShowRefused, ""},
        {{"--run", "--output=fax", "a.csv"}, StringId::CliBadOutput, "fax"},
        {{"--run", "--colour", "a.csv"}, StringId::CliUnknownOption, "--colour"},
        {{"--run=yes", "a.csv"}, StringId::CliUnknownOption, "--run=yes"},
        {{"--run", "--group=yes", "a.csv"}, StringId::CliUnknownOption, "--group=yes"},
        {{"--run", "a.csv", "--template"}, StringId::CliMissingValue, "--template"},
        {{"--run"}, StringId::CliNoFiles, ""},
        {{"--run", "--"}, StringId::CliNoFiles, ""},
        {{"--template", "名簿", "a.csv"}, StringId::CliNeedsRun, ""},
    };
    for (const auto& c : cases) {
        const CommandLine cmd = ParseCommandLine(c.args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(cmd.kind, CommandKind::Refused);
        EXPECT_EQ(cmd.refusal, c.why);
        EXPECT_EQ(cmd.refusalPrefix, c.prefix);
    }
}

TEST(CommandLine, SortKeysByHeadingOrNumber) {
    // A key is matched against these headings first. Only a key that names no heading is read as a
    // column number from 1 to 5, so "3" gives index 2 while "12" names the fourth heading, index
    // 3.
    const std::vector<std::string> headings = {"No", "氏名", "フリガナ", "12", "市町村"};
    const struct {
        const char* order;
        bool ok;
        // key1Cmb is a column index and sortJun is 1 for descending. key2Cmb is one more than the
        // column index, 0 meaning no second key: "氏名,5" gives 1 and 5, "市町村,フリガナ:desc" gives 4, 3
        // and 1.
        SortChoice want;
        const char* badKey;
    } cases[] = {
        {"none", true, {false, 0, 0, 0}, ""},
        {"氏名", true, {true, 1, 0, 0}, ""},
        {"3", true, {true, 2, 0, 0}, ""},
        {"1", true, {true, 0, 0, 0}, ""},         // the first number and the last
        {"5", true, {true, 4, 0, 0}, ""},
        {"氏名,5", true, {true, 1, 5, 0}, ""},
        {"12", true, {true, 3, 0, 0}, ""},        // a heading that is a number wins over the number
        {"市町村,フリガナ:desc", true, {true, 4, 3, 1}, ""},
        {"2,1:asc", true, {true, 1, 1, 0}, ""},
        {"性別", false, {}, "性別"},
        {"氏名,0", false, {}, "0"},
        {"6", false, {}, "6"},
        {"0", false, {}, "0"},
        {"4294967297", false, {}, "4294967297"},  // would wrap round to 1
        {":desc", false, {}, ":desc"},
        {"氏名:up", false, {}, "氏名:up"},        // no direction: the whole is one key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        // Starting every field at 9 makes a field the resolver leaves unset show up as a mismatch.
        SortChoice got{true, 9, 9, 9};
        std::string badKey;
        // On refusal ResolveSort names the offending key: an unknown heading, a number outside
        // 1..5, or the whole key when the text after ':' is no direction.
        ASSERT_EQ(ResolveSort(c.order, headings, got, badKey), c.ok);
        if (!c.ok) {
            EXPECT_EQ(badKey, c.badKey);
            continue;
        }
        EXPECT_EQ(got.on, c.want.on);
        // With sorting off the key fields are not compared.
        if (!c.want.on) continue;
        EXPECT_EQ(got.key1Cmb, c.want.key1Cmb);
        EXPECT_EQ(got.key2Cmb, c.want.key2Cmb);
        EXPECT_EQ(got.sortJun, c.want.sortJun);
    }
}

// ErrorLines gives each non-empty line its own "quillo: " prefix and drops blank lines.
TEST(CommandLine, EachLineOfAMessageIsItsOwnAndQuestionsSayTheirAnswer) {
    EXPECT_EQ(ErrorLines("保存します\n\nディスクがいっぱいです\n"), "quillo: 保存します\nquillo: ディスクがいっぱいです\n");
    std::ostringstream err;
    // The detail is written before the message. A yes/no question is answered Yes without waiting,
    // with the answer written after the question, and a stop message returns Ok.
    StreamMessenger messenger(err);
    EXPECT_EQ(messenger.ShowMessage(nullptr, "/d/a.xlsx\n", StringId::OverwriteFile, StyleYesNoQuestion), AnswerYes);
    EXPECT_EQ(messenger.ShowMessage(nullptr, "", StringId::CliListNotMade, StyleStop), AnswerOk);
    EXPECT_EQ(err.str(), "quillo: /d/a.xlsx\nquillo: 同じ名前のファイルが既に存在しますが、上書きしますか " +
                             StringText(StringId::CliAnsweredYes) + "\nquillo: 一覧表は作成されませんでした\n");
    // The question about characters that have no Shift-JIS form points at the counts above it.
    std::ostringstream lost;
    StreamMessenger(lost).ShowMessage(nullptr, "1 文字\n　a.csv 1行目「𠮷」(U+20BB7)\n\n", StringId::NoCp932Form, StyleYesNoQuestion);
    // rfind from position 0 checks only that the output starts with these lines, whatever follows
    // them.
    EXPECT_EQ(lost.str().rfind("quillo: 1 文字\nquillo: 　a.csv 1行目「𠮷」(U+20BB7)\nquillo: シフトJISで表せない文字が、上の数だけあります\n", 0), 0u)
        << lost.str();
}

}  // namespace
}  // namespace quillo
