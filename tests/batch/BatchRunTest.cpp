// The batch run end to end in-process: real template file, CP932 CSV files, settings in a
// private folder, the in-process engine saving the list; the two dialogs answered by script.
#include <gmock/gmock.h>

#include <QFileInfo>

#include <sys/stat.h>

#include <cstdio>

#include "base/Failure.h"
#include "batch/BatchRun.h"
#include "batch/BatchFixture.h"
#include "batch/RecordSelection.h"
#include "data/RecordTable.h"
#include "workbook/WorkbookDelivery.h"
#include "support/PagedPdfDelivery.h"
#include "support/RecordingProgress.h"

namespace quillo::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using Rows = std::vector<std::vector<std::string>>;

// Scripts the hooks a run calls. The heading dialog records what it was shown and answers with
// headingAnswer and typedHeading. Selection defers to `select`. The method and count lines and the
// wait cursor are recorded, and a fake clock stands in for time.
class BatchRunTest : public BatchWorld {
protected:
    // Records status texts and ranges, and can press stop after a set number of pumps.
    RecordingProgress progress;
    std::string methodLine, countLine;
    int headingCalls = 0;
    // Stays -1 unless the heading dialog is reached.
    int shownCount = -1;
    std::string shownHeading;
    int headingAnswer = HeadingGoOn;
    std::string typedHeading = "会員一覧";
    // When unset, the selection hook accepts the table unchanged.
    std::function<bool(RecordTable&)> select;
    // Fake seconds, starting at 1000, so only differences between reads matter.
    long long clock = 1000;
    int cursorOn = 0, cursorOff = 0;

    BatchHooks Hooks() {
        BatchHooks h;
        // Overwrites the heading in place with typedHeading. The cancel test shows the run keeps
        // its own heading when the answer is HeadingCancel.
        h.confirmHeading = [this](std::string& heading, int count) {
            ++headingCalls;
            shownHeading = heading;
            shownCount = count;
            heading = typedHeading;
            clock += 30;  // time in the heading dialog is not counted
            return headingAnswer;
        };
        h.selectRecords = [this](RecordTable& t) { return select ? select(t) : true; };
        h.setMethodLine = [this](const std::string& s) { methodLine = s; };
        h.setCountLine = [this](const std::string& s) { countLine = s; };
        // Counts turning on and off separately, so a run that sets the cursor and always clears it
        // shows 1 and 1.
        h.setWaitCursor = [this](bool on) { ++(on ? cursorOn : cursorOff); };
        // Every read first adds 25, so two consecutive reads differ by exactly 25.
        h.clock = [this] { return clock += 25; };
        return h;
    }

    // Line ends mix CRLF and LF, and the last line has none. The comma-less line and the empty
    // line give no record, leaving five in file order: 佐藤 02, 鈴木 01, 高橋 03, 田中 01, 伊藤 02.
    void Members5() {
        AddCsv("data/会員.csv", "佐藤,02\r\n鈴木,01\nblank line follows\n\n高橋,03\r\n田中,01\r\n伊藤,02");
    }
};

// Sorts ascending on the converted city code, then on the name. The list is saved as an xlsx file.
TEST_F(BatchRunTest, NormalRunSavesSortedConvertedNumberedList) {
    SettingsStore::WriteInt("Setting", "Sort", 1);
    SettingsStore::WriteInt("Setting", "Key1Cmb", 2);  // 市町村 (the converted code)
    SettingsStore::WriteInt("Setting", "Key2Cmb", 2);  // then 氏名
    SettingsStore::WriteInt("Setting", "SortJun", 0);
    Members5();
    const std::optional<ListRequest> request = Request(Hooks(), "会員");
    ASSERT_TRUE(request);
    BatchRun run(messenger, progress, *request);
    run.Run();
    EXPECT_EQ(run.End(), BatchEnd::Generated);
    EXPECT_TRUE(messenger.shown.empty()) << messenger.shown.front().text;

    EXPECT_EQ(methodLine, "【 出力方法 】Ｅｘｃｅｌファイルに変換して保存する");
    EXPECT_EQ(shownHeading, "会員");
    EXPECT_EQ(shownCount, 5);
    // The page count rounds up: 5 records at 2 tiers a page need 3 pages.
    EXPECT_EQ(run.PageCount(), 3);  // 5 records, 2 a page
    EXPECT_EQ(countLine, "5 件、3 ページ");
    EXPECT_EQ(Last("DspCntPage"), "5 件、3 ページ");
    // The clock is read when the table exists and at the end: 25 s; the heading's 30 s not.
    EXPECT_EQ(Last("DspTime"), "00h00m25s");
    EXPECT_EQ(cursorOn, 1);
    EXPECT_EQ(cursorOff, 1);
    // A generated run releases its table. The cancelled-selection and failed-list runs below keep
    // theirs.
    EXPECT_EQ(run.Table(), nullptr);  // released
    EXPECT_THAT(progress.statuses, Contains("ただ今、データ読込み中…、　このままで、お待ち下さい"));
    EXPECT_THAT(progress.statuses, Contains("データ読込み、正常終了"));
    EXPECT_THAT(progress.statuses,
                Contains("ソート中…、　しばらくお待ち下さい[第１キー：市町村，第２キー：氏名]"));

    // Sorted by the converted text, then by name, in CP932 code order.
    const Rows rows = ReadList("data/会員一覧.xlsx");
    ASSERT_EQ(rows.size(), 8u);  // 3 pages of 3 rows, the last tier empty
    EXPECT_EQ(rows[0], (std::vector<std::string>{"No", "氏名", "市町村"}));
    std::vector<std::vector<std::string>> records;
    // Each page is 3 rows (heading plus 2 tiers), so record k sits at row (k/2)*3 + 1 + k%2. For
    // example, k = 4 is row 7, the first tier of page 3.
    for (int k = 0; k < 5; ++k) records.push_back(rows[(k / 2) * 3 + 1 + k % 2]);
    std::vector<std::string> cities, names, numbers;
    for (auto& r : records) {
        numbers.push_back(r[0]);
        names.push_back(r[1]);
        cities.push_back(r[2]);
    }
    EXPECT_THAT(numbers, ElementsAre("1", "2", "3", "4", "5"));
    // Expected order computed from the CP932 codes of the keys.
    std::vector<std::pair<std::string, std::string>> keys = {
        {"弘前市", "佐藤"}, {"青森市", "鈴木"}, {"八戸市", "高橋"}, {"青森市", "田中"}, {"弘前市", "伊藤"}};
    // Sorting the pairs by the CP932 bytes of city, then name, gives the order the run must
    // produce.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        const std::string ka = Sjis(a.first), kb = Sjis(b.first);
        if (ka != kb) return ka < kb;  // same length, byte order equals CP932 code order here
        return Sjis(a.second) < Sjis(b.second);
    });
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(cities[k], keys[k].first) << k;
        EXPECT_EQ(names[k], keys[k].second) << k;
    }
    // Row 3 is the first row of page 2.
    EXPECT_EQ(rows[3][0], "No");  // page 2 starts with the heading row
}

// Cancelling at the heading stores nothing. The old count line stays, DspTime is never written, no
// file is saved, progress is given no range, and the wait cursor is still turned off.
TEST_F(BatchRunTest, CancelledHeadingWritesNothing) {
    SettingsStore::WriteString("Last", "DspCntPage", "前回");
    Members5();
    headingAnswer = HeadingCancel;
    const std::optional<ListRequest> request = Request(Hooks(), "会員");
    ASSERT_TRUE(request);
    BatchRun run(messenger, progress, *request);
    run.Run();
    EXPECT_EQ(run.End(), BatchEnd::HeadingCancelled);
    EXPECT_EQ(run.Heading(), "会員");  // the dialog's text is not taken
    EXPECT_EQ(Last("DspCntPage"), "前回");
    EXPECT_EQ(Last("DspTime"), "<none>");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("data/会員一覧.xlsx"))));
    EXPECT_TRUE(progress.ranges.empty());
    EXPECT_EQ(cursorOff, 1);
}

// With no sort set, the selection sees the file order: 0 佐藤, 1 鈴木, 2 高橋, 3 田中, 4 伊藤. Dropping 1
// and moving 4 above 3 leaves 佐藤, 高橋 on page 1 and 伊藤, 田中 on page 2, numbered 1 to 4.
TEST_F(BatchRunTest, SelectionDropsOneAndMovesOneUp) {
    Members5();
    headingAnswer = HeadingSelectRecords;
    bool asked = false;
    select = [&](RecordTable& t) {
        asked = true;
        RecordSelection sel(t, {Sjis("No"), Sjis("氏名"), Sjis("市町村")});
        sel.Flip(1);                 // 鈴木 not output
        EXPECT_TRUE(sel.MoveUp(4));  // 伊藤 before 田中
        EXPECT_EQ(sel.Apply(), RecordSelection::Outcome::Filtered);
        return true;
    };
    const std::optional<ListRequest> request = Request(Hooks(), "会員");
    ASSERT_TRUE(request);
    BatchRun run(messenger, progress, *request);
    run.Run();
    ASSERT_TRUE(asked);
    EXPECT_EQ(run.RecordCount(), 4);
    EXPECT_EQ(Last("DspCntPage"), "4 件、2 ページ");
    const Rows rows = ReadList("data/会員一覧.xlsx");
    // Two full pages of 3 rows each.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "佐藤", "弘前市"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"2", "高橋", "八戸市"}));
    EXPECT_EQ(rows[4], (std::vector<std::string>{"3", "伊藤", "弘前市"}));
    EXPECT_EQ(rows[5], (std::vector<std::string>{"4", "田中", "青森市"}));
}

// Each city a page set of its own, numbered from 1; a city whose records are all dropped in the
// selection makes no page.
TEST_F(BatchRunTest, EachGroupStartsAPageAndASelectionCanDropAWholeGroup) {
    // Sorted on the city alone, with both group settings on, so each city starts its own page and
    // numbering.
    SettingsStore::WriteInt("Setting", "Sort", 1);
    SettingsStore::WriteInt("Setting", "Key1Cmb", 2);  // 市町村 (the converted code)
    SettingsStore::WriteInt("Setting", "Key2Cmb", 0);
    SettingsStore::WriteInt("Setting", "Key1KaiPage", 1);
    SettingsStore::WriteInt("Setting", "GroupRenban", 1);
    Members5();
    const std::vector<std::string> heads{"No", "氏名", "市町村"};
    // 2 tiers a page. Sorted: 弘前市 (伊藤, 佐藤), 青森市 (田中, 鈴木), 八戸市 (高橋).
    {
        const std::optional<ListRequest> request = Request(Hooks(), "会員");
        ASSERT_TRUE(request);
        BatchRun run(messenger, progress, *request);
        run.Run();
        // The count line gains a group part only when there are groups.
        EXPECT_EQ(run.GroupCount(), 3);
        EXPECT_EQ(countLine, "5 件、3 ページ、3 グループ");
        EXPECT_EQ(Last("DspCntPage"), "5 件、3 ページ、3 グループ");
        const Rows rows = ReadList("data/会員一覧.xlsx");
        ASSERT_EQ(rows.size(), 8u);  // the last page's second tier stays empty
        // 八戸市 has one record, so its page's empty second tier is trimmed by ReadList, giving 8
        // rows rather than 9.
        EXPECT_EQ(rows, (Rows{heads, {"1", "伊藤", "弘前市"}, {"2", "佐藤", "弘前市"},
                              heads, {"1", "田中", "青森市"}, {"2", "鈴木", "青森市"},
                              heads, {"1", "高橋", "八戸市"}}));
    }
    headingAnswer = HeadingSelectRecords;
    select = [&](RecordTable& t) {
        RecordSelection sel(t, {Sjis("No"), Sjis("氏名"), Sjis("市町村")});
        // The selection sees the table already sorted (伊藤, 佐藤, 田中, 鈴木, 高橋), so index 4 is 高橋.
        sel.Flip(4);  // 高橋, the only one of 八戸市
        EXPECT_EQ(sel.Apply(), RecordSelection::Outcome::Filtered);
        return true;
    };
    const std::optional<ListRequest> request = Request(Hooks(), "会員");
    ASSERT_TRUE(request);
    BatchRun run(messenger, progress, *request);
    run.Run();
    // Dropping the only record of a city removes its group and its page: 4 records, 2 pages, 2
    // groups.
    EXPECT_EQ(countLine, "4 件、2 ページ、2 グループ");
    EXPECT_EQ(ReadList("data/会員一覧.xlsx"),
              (Rows{heads, {"1", "伊藤", "弘前市"}, {"2", "佐藤", "弘前市"}, heads, {"1", "田中", "青森市"}, {"2", "鈴木", "青森市"}}));
}

// Without sorting there is no first key to group by: the stored choice changes nothing.
TEST_F(BatchRunTest, GroupsNeedTheSort) {
    SettingsStore::WriteInt("Setting", "Sort", 0);
    SettingsStore::WriteInt("Setting", "Key1KaiPage", 1);
    SettingsStore::WriteInt("Setting", "GroupRenban", 1);
    Members5();
    const std::optional<ListRequest> request = Request(Hooks(), "会員");
    ASSERT_TRUE(request);
    BatchRun run(messenger, progress, *request);
    run.Run();
    // Zero groups even though the group settings are on.
    EXPECT_EQ(run.GroupCount(), 0);
    EXPECT_EQ(countLine, "5 件、3 ページ");
}

// A cancelled selection leaves both Last values as they were and does not release the table.
TEST_F(BatchRunTest, CancelledSelectionKeepsLastAndTable) {
    SettingsStore::WriteString("Last", "DspCntPage", "前回");
    SettingsStore::WriteString("Last", "DspTime", "00h00m01s");
    Members5();
    headingAnswer = HeadingSelectRecords;
    select = [](RecordTable&) { return false; };
    const std::optional<ListRequest> request = Request(Hooks(), "会員");
    ASSERT_TRUE(request);
    BatchRun run(messenger, progress, *request);
    run.Run();
    EXPECT_EQ(run.End(), BatchEnd::SelectionCancelled);
    EXPECT_EQ(Last("DspCntPage"), "前回");
    EXPECT_EQ(Last("DspTime"), "00h00m01s");
    EXPECT_NE(run.Table(), nullptr);
}

// The stop ends the filling, not the run: the run still ends Generated and stores the full count
// of 5 records and 3 pages.
TEST_F(BatchRunTest, StopDuringFillingKeepsWrittenRecordsAndCount) {
    Members5();
    progress.stopAfterPumps = 2;  // pressed while the second record is written
    const std::optional<ListRequest> request = Request(Hooks(), "会員");
    ASSERT_TRUE(request);
    BatchRun run(messenger, progress, *request);
    run.Run();
    EXPECT_EQ(run.End(), BatchEnd::Generated);
    EXPECT_EQ(Last("DspCntPage"), "5 件、3 ページ");
    EXPECT_NE(Last("DspTime"), "<none>");
    const Rows rows = ReadList("data/会員一覧.xlsx");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[1][1], "佐藤");
    EXPECT_EQ(rows[2][1], "鈴木");
    // Apart from the heading rows, every row after the two written records must have an empty
    // name.
    for (size_t r = 3; r < rows.size(); ++r) {
        if (rows[r][0] != "No") {
            EXPECT_EQ(rows[r][1], "") << r;
        }
    }
}

// The record limit is the one stored when the run's request is made: the count stops there.
TEST_F(BatchRunTest, TheStoredRecordLimitBoundsTheRun) {
    // TblMax is read when the request is made, so the heading dialog and the run both see only 3
    // records. A RecordLimitReached message is shown, and the run still ends Generated.
    SettingsStore::WriteInt("Setting", "TblMax", 3);
    Members5();
    const std::optional<ListRequest> request = Request(Hooks(), "会員");
    ASSERT_TRUE(request);
    BatchRun run(messenger, progress, *request);
    EXPECT_EQ(run.Run(), BatchEnd::Generated);
    EXPECT_EQ(shownCount, 3);
    EXPECT_EQ(run.RecordCount(), 3);
    EXPECT_THAT(messenger.Ids(), Contains(static_cast<int>(StringId::RecordLimitReached)));
}

// The template is the request's, loaded when the request was made: the run reads no file of it.
TEST_F(BatchRunTest, TheRunUsesTheTemplateOfItsRequest) {
    Members5();
    const std::optional<ListRequest> request = Request(Hooks(), "会員");
    ASSERT_TRUE(request);
    // Deleting the file after the request succeeds shows the request already holds the loaded
    // template.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("tpl/名簿.TLT"))));
    BatchRun run(messenger, progress, *request);
    EXPECT_EQ(run.Run(), BatchEnd::Generated);
    EXPECT_TRUE(messenger.shown.empty()) << messenger.shown.front().text;
    EXPECT_EQ(run.PageCount(), 3);
    EXPECT_EQ(ReadList("data/会員一覧.xlsx").size(), 8u);
}

// When templateUsable is false, Request itself returns nothing and reports `end` through its
// out-parameter. When it is true, the request is made and Run must end early with `end`.
struct EarlyEnd {
    const char* name;
    std::function<void(BatchWorld&)> arrange;
    bool templateUsable;  // the request is made; the run ends early
    BatchEnd end;
    int messageId;
};

TEST_F(BatchRunTest, EarlyEndsWriteNothing) {
    // messageId is the id of the first message shown for each cause.
    const EarlyEnd cases[] = {
        {"no template name", [](BatchWorld&) { SettingsStore::WriteString("Setting", "TemplateName", ""); },
         false, BatchEnd::NoTemplateName, 34036},
        {"missing template file", [](BatchWorld&) { SettingsStore::WriteString("Setting", "TemplateName", "無い"); },
         false, BatchEnd::TemplateNotLoaded, 34008},
        // The folder is named as the cause, not the template file it would hold.
        {"no template folder", [](BatchWorld&) { SettingsStore::WriteString("Setting", "TemplateFolder", ""); },
         false, BatchEnd::TemplateNotLoaded, 34075},
        {"template folder moved away",
         [](BatchWorld& w) { SettingsStore::WriteString("Setting", "TemplateFolder", w.Path("移動済み") + "/"); },
         false, BatchEnd::TemplateNotLoaded, 34212},
        {"no tiers per page", [](BatchWorld& w) { w.WriteListTemplate(0); },
         false, BatchEnd::NoTiersPerPage, 34097},
        {"nothing to read", [](BatchWorld& w) { w.AddCsv("data/空.csv", "no comma\n"); },
         true, BatchEnd::CountFailed, 34028},
    };
    // All cases share one fixture and one config folder. Each case therefore restores the
    // template, settings, input list, messages and Last values an earlier case may have changed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore::WriteString("Setting", "TemplateName", "名簿");
        SettingsStore::WriteString("Setting", "TemplateFolder", Path("tpl") + "/");
        WriteListTemplate(2);
        input.files.clear();
        messenger.shown.clear();
        headingCalls = 0;
        SettingsStore::WriteString("Last", "DspCntPage", "前回");
        SettingsStore::WriteString("Last", "DspTime", "前回");
        c.arrange(*this);
        // A case that added its own CSV keeps only that file; the others get the five members.
        if (input.files.empty()) Members5();
        BatchEnd end = BatchEnd::Generated;
        const std::optional<ListRequest> request = Request(Hooks(), "会員", &end);
        EXPECT_EQ(request.has_value(), c.templateUsable);
        // Only a usable request is run; otherwise `end` already holds the refusal from Request.
        if (request) end = BatchRun(messenger, progress, *request).Run();
        EXPECT_EQ(end, c.end);
        ASSERT_FALSE(messenger.shown.empty());
        EXPECT_EQ(messenger.shown.front().id, c.messageId);
        // No early end reaches the heading dialog or stores either Last value.
        EXPECT_EQ(headingCalls, 0);
        EXPECT_EQ(Last("DspCntPage"), "前回");
        EXPECT_EQ(Last("DspTime"), "前回");
    }
}

// A page takes 1 + tiers × 30 rows. With 34000 tiers that is 1,020,001 rows, so one page fits in a
// sheet's 1,048,576 rows and 34001 records needing a second page do not. With 65535 tiers, one
// page is already 1,966,051 rows. The prefix tells how many records would fit: 34000 or 0.
TEST_F(BatchRunTest, AListLongerThanTheSheetIsRefusedRightAfterCounting) {
    // Tiers of 30 rows below one heading row: how many tiers a page has decides how many records
    // one sheet holds.
    const struct {
        int tiersPerPage;
        int records;
        const char* fit;
    } cases[] = {
        {34000, 34001, "34000件\n"},  // one page of 1,020,001 rows fits, a second does not
        {65535, 5, "0件\n"},          // not even one page fits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tiersPerPage);
        TemplateModel tpl = ListTemplate(2, Sjis(Path("tpl/codes.csv")));
        tpl.layout.tiersPerPage = static_cast<uint16_t>(c.tiersPerPage);
        tpl.layout.rowsPerTier = 30;
        ASSERT_TRUE(WriteTemplate(Path("tpl/名簿.TLT"), tpl, messenger));
        std::string csv;
        for (int i = 0; i < c.records; ++i) csv += "name,01\n";
        input.files.clear();
        AddCsv("data/many.csv", csv);
        messenger.shown.clear();
        headingCalls = 0;
        BatchHooks h = Hooks();
        std::optional<ListRequest> request = Request(std::move(h), "会員");
        ASSERT_TRUE(request);
        // Lifts the record limit so the count reaches every record in the file.
        request->choices.recordLimit = 0;  // no limit
        BatchRun run(messenger, progress, *request);
        EXPECT_EQ(run.Run(), BatchEnd::ListTooLong);
        ASSERT_EQ(messenger.Ids(), std::vector<int>{34131});
        EXPECT_EQ(messenger.shown[0].prefix, c.fit);
        EXPECT_EQ(messenger.shown[0].style, 16);
        EXPECT_EQ(headingCalls, 0);
        // The refusal comes before the heading dialog and before any page is built, and the table
        // is released.
        EXPECT_THAT(progress.statuses, ::testing::Not(Contains(StringText(StringId::StatusBuildingFirstPage))));  // nothing built
        EXPECT_EQ(run.Table(), nullptr);
    }
}

// The folder's name is raw CP932 bytes. The list must be saved there under its name in UTF-8,
// beside the CSV it was read from.
TEST_F(BatchRunTest, FilesInAFolderNamedInCp932AreReadAndTheListIsSavedBesideThem) {
    const std::string folder = Path("data") + "/" + Sjis("名簿");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("data"))));
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string csv = folder + "/" + Sjis("会員.csv");
    {
        QFile f;
        // fopen takes the CP932 path bytes as they are, and QFile then writes through that handle.
        ASSERT_TRUE(f.open(::fopen(csv.c_str(), "w"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        f.write(QByteArray::fromStdString(Sjis("佐藤,02\n")));
    }
    input.files = {csv};
    input.outputFolder = folder + "/";
    const std::optional<ListRequest> request = Request(Hooks(), "会員");
    ASSERT_TRUE(request);
    BatchRun run(messenger, progress, *request);
    run.Run();
    EXPECT_EQ(run.End(), BatchEnd::Generated);
    EXPECT_TRUE(messenger.shown.empty()) << messenger.shown.front().text;
    struct stat st;
    EXPECT_EQ(::stat((folder + "/会員一覧.xlsx").c_str(), &st), 0);
}

// A printer that refuses every list.
struct RefusingPrinter : WorkbookDelivery {
    // Every print throws Failure(JobRefused); Show does nothing.
    void Print(const std::string&, int, int, int, bool) override { throw Failure(StringId::JobRefused); }
    void Show(const std::string&, const std::string&) override {}
};

// The Failure from printing leaves Run and ends the run as ListFailed. The count line was stored
// before the list was built, but DspTime is not stored. The table is kept and the wait cursor is
// cleared.
TEST_F(BatchRunTest, ListErrorEscapesWithoutDspTime) {
    Members5();
    BatchHooks h = Hooks();
    h.delivery = std::make_shared<RefusingPrinter>();
    std::optional<ListRequest> request = Request(std::move(h), "会員");
    ASSERT_TRUE(request);
    // Switched to print only so that the delivery's Print is what runs.
    request->choices.output.method = OutputMethod::PrintOnly;
    BatchRun run(messenger, progress, *request);
    EXPECT_THROW(run.Run(), Failure);
    EXPECT_EQ(run.End(), BatchEnd::ListFailed);
    EXPECT_EQ(Last("DspCntPage"), "5 件、3 ページ");  // stored before the list was built
    EXPECT_EQ(Last("DspTime"), "<none>");
    EXPECT_NE(run.Table(), nullptr);
    EXPECT_EQ(cursorOff, 1);  // the wait cursor does not outlive the run
}

// 3725 s is 1h 2m 5s. 86400 + 3661 shows as 01h01m01s, so whole days are dropped. PageCountFor
// rounds up: 45 records at 10 a page is 5. An out-of-range method such as 7 gives the same line as
// method 0.
TEST(BatchTexts, ElapsedPagesAndMethod) {
    EXPECT_EQ(FormatElapsed(75), "00h01m15s");
    EXPECT_EQ(FormatElapsed(3725), "01h02m05s");
    EXPECT_EQ(FormatElapsed(86400 + 3661), "01h01m01s");
    EXPECT_EQ(FormatElapsed(0), "00h00m00s");
    EXPECT_EQ(PageCountFor(45, 10), 5);
    EXPECT_EQ(PageCountFor(40, 10), 4);
    EXPECT_EQ(PageCountFor(1, 10), 1);
    EXPECT_EQ(CountPageText(20, 6, 3), "20 件、6 ページ、3 グループ");
    EXPECT_EQ(CountPageText(20, 4), "20 件、4 ページ");
    EXPECT_EQ(OutputMethodLine(0), "【 出力方法 】自動で印刷のみをする");
    EXPECT_EQ(OutputMethodLine(2), "【 出力方法 】Ｅｘｃｅｌを起動して表示する");
    EXPECT_EQ(OutputMethodLine(7), "【 出力方法 】自動で印刷のみをする");
}

TEST_F(BatchRunTest, PreviewIsTheRunsListAndItsPrintCarriesThePreviewsTime) {
    SettingsStore::WriteInt("Setting", "Sort", 1);
    SettingsStore::WriteInt("Setting", "Key1Cmb", 2);  // 市町村
    SettingsStore::WriteInt("Setting", "Key2Cmb", 2);  // then 氏名
    SettingsStore::WriteInt("Setting", "HeaderFooter", 1);
    SettingsStore::WriteInt("Setting", "InsatuNichijiSet", 1);
    Members5();
    BatchHooks hooks = Hooks();
    hooks.delivery = std::make_shared<PagedPdfDelivery>(3);
    // Set after the run is built and before Run, so the heading hook can call back into the
    // running list.
    BatchRun* running = nullptr;
    PreviewLists lists;
    const QDateTime previewed(QDate(2020, 1, 2), QTime(3, 4));
    // The preview is built and printed from inside the heading dialog. The HeadingSelectRecords
    // answer is then not acted on, since the list has already been delivered.
    hooks.confirmHeading = [&](std::string& heading, int) {
        heading = "会員一覧";
        EXPECT_TRUE(running->BuildPreview(heading, lists));
        running->DeliverAsPreviewed(OutputMethod::PrintOnly, previewed);
        return static_cast<int>(HeadingSelectRecords);  // a printed preview is not selected again
    };
    bool selected = false;
    select = [&](RecordTable&) { return selected = true; };
    // Request copies the hooks, so the request shares the same delivery object that is read back
    // below.
    const std::optional<ListRequest> request = Request(hooks, "会員");
    ASSERT_TRUE(request);
    BatchRun run(messenger, progress, *request);
    running = &run;
    run.Run();
    EXPECT_EQ(run.End(), BatchEnd::Generated);
    EXPECT_EQ(run.Delivered(), ListDelivered::Printed);
    EXPECT_FALSE(selected);
    // Printing only, so no xlsx file is saved.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("data/会員一覧.xlsx"))));
    // The list printed is the list previewed (sorted, three pages, the first pages not split off),
    // its pages dated with the preview's time.
    const auto printed = static_cast<PagedPdfDelivery&>(*request->hooks.delivery).Printed();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(lists.pageCount, 3);
    EXPECT_FALSE(lists.firstPages);
    EXPECT_EQ(CellTexts(lists.whole), CellTexts(printed[0]));
    EXPECT_EQ(CellTexts(lists.whole).size(), 8u);
    bool dated = false;
    // With the header-footer settings on, at least one header or footer text must carry the time
    // given to DeliverAsPreviewed, not the time of printing.
    for (const std::string& text : printed[0].page.headerFooter) dated = dated || text.find("2020/1/2 3:04") != std::string::npos;
    EXPECT_TRUE(dated);
}

}  // namespace
}  // namespace quillo::test
