#pragma once
// One batch run, from the dropped CSV files to the delivered list, without any widget: the
// progress dialog drives it from its start timer and gives it the dialog's status line and bar
// (Progress), the message boxes (Messenger) and, in the request (ListRequest), the two dialogs
// of the run as callbacks.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDateTime>

#include "data/CsvReader.h"
#include "list/GenerateList.h"
#include "list/ListPreview.h"

namespace quillo {

class Messenger;
class Progress;
class RecordTable;
struct ListRequest;
struct TemplateModel;

// Answers of the heading confirmation.
enum HeadingAnswer : int {
    HeadingGoOn = 0,            // "このまま処理を続ける"
    HeadingSelectRecords = 1,   // "１件ずつ出力の要否を判断する"
    HeadingCancel = 2,
};

// Dialog results of the progress dialog.
enum BatchDialogResult : int { BatchResultOk = 1, BatchResultCancel = 2 };

// How a run ended, for the dialog and for tests.
enum class BatchEnd {
    NoTemplateName,      // NoTemplate
    TemplateNotLoaded,   // the loader's message
    NoTiersPerPage,      // NoTiersPerPage
    CountFailed,
    ListTooLong,         // ListTooLong: the records would not fit on one sheet
    HeadingCancelled,
    TableNotAllocated,   // OutOfMemory
    ReadFailed,
    SortFailed,
    SelectionCancelled,
    ListFailed,          // an error escaped a step (the list generator's, chiefly); the run was abandoned there
    Generated,           // the list generator ran: Delivered() tells what became of the list
};

struct BatchHooks {
    // Shows the count and the heading (UTF-8, may be changed); returns a HeadingAnswer.
    std::function<int(std::string& heading, int recordCount)> confirmHeading;
    // Lets the user mark, move and drop records; false when cancelled. May lower the count.
    std::function<bool(RecordTable& table)> selectRecords;
    // Line 1006 (output method) and line 1009 (record and page count), UTF-8.
    std::function<void(const std::string&)> setMethodLine;
    std::function<void(const std::string&)> setCountLine;
    // The wait cursor for the length of the run.
    std::function<void(bool on)> setWaitCursor;
    // Prints, makes the PDF and shows the finished list.
    std::shared_ptr<WorkbookDelivery> delivery;
    // Seconds on a steady clock; empty: the system clock. Tests give their own.
    std::function<long long()> clock;
    // Told the full name (UTF-8) of a list saved next to the input files; may be empty.
    std::function<void(const std::string& savedFile)> listSaved;
    // After a refused save: another file to save the built list as (UTF-8), empty when none was
    // chosen. Unset: nothing is offered.
    std::function<std::string(const std::string& refusedFile)> chooseSaveFile;
};

// The sort of a run as the settings hold it: keys as indexes of the two key lists (the second
// list's entry 0 is "no second key"), direction 0 ascending, 1 descending.
struct SortChoice {
    bool on = false;
    int key1Cmb = 0;
    int key2Cmb = 0;
    int sortJun = 0;
};

// A new page for each group of equal first-key values, and the running number counted from 1 in
// each group; both apply only to a sorted run with a first key.
struct GroupChoice {
    bool newPagePerGroup = false;
    bool numberPerGroup = false;
};

class BatchRun {
public:
    // `request` (its template loaded) outlives the run.
    BatchRun(Messenger& messenger, Progress& progress, const ListRequest& request);
    ~BatchRun();

    // The output method line, then the run itself. An exception of the list generator passes
    // through; the record table is then kept (released with this object) and DspTime is not
    // written.
    BatchEnd Run();

    BatchEnd End() const { return end_; }
    // What became of the list, and the file it was saved as (UTF-8), once it was generated.
    ListDelivered Delivered() const { return delivered_; }
    const std::string& SavedFile() const { return savedFile_; }
    const std::string& Heading() const { return heading_; }
    int PageCount() const { return pageCount_; }
    // The groups that started a page each; 0 when the run was not grouped.
    int GroupCount() const { return groupCount_; }
    int RecordCount() const { return recordCount_; }
    int RecordsRead() const { return recordsRead_; }
    // Present from the allocation until the run releases it (kept after a cancelled selection).
    const RecordTable* Table() const { return table_.get(); }

    // While the heading is confirmed: the lists a preview shows, built as the run would build
    // them with `heading` (the records read and sorted; a selection is not made). False, after
    // the message, when there is none.
    bool BuildPreview(const std::string& heading, PreviewLists& lists);
    // The user chose to print the previewed list or save it as a PDF: the run delivers it that
    // way, its pages carrying the preview's print time.
    void DeliverAsPreviewed(OutputMethod method, const QDateTime& printTime);

private:
    long long Now() const;
    // The steps of Run: count, check, confirm, allocate; then read, sort, select, build.
    BatchEnd RunSteps();
    BatchEnd BuildList(const InputEncodings& encodings, bool select);
    // The sort step with the request's keys.
    bool Sort(const TemplateModel& tpl);

    Messenger& messenger_;
    Progress& progress_;
    const ListRequest& request_;
    const BatchHooks& hooks_;
    std::string heading_;
    BatchEnd end_ = BatchEnd::ListFailed;
    int recordCount_ = 0;
    int pageCount_ = 0;
    int groupCount_ = 0;
    int recordsRead_ = 0;
    int codeFileWarning_ = 1;
    InputEncodings encodings_;  // of the counted files, for a preview's reading
    std::optional<OutputMethod> previewedMethod_;
    QDateTime previewedPrintTime_;
    std::unique_ptr<RecordTable> table_;
    ListDelivered delivered_ = ListDelivered::Nothing;
    std::string savedFile_;
};

// "%Hh%Mm%Ss" of a duration: hours within the day (whole days dropped), minutes, seconds, two
// digits each.
std::string FormatElapsed(long long seconds);

// "【 出力方法 】" + the text of the output method OutHouhou (1 save, 2 show, 3 PDF, else print).
std::string OutputMethodLine(int storedMethod);

// "%d 件、%d ページ", followed by "、%d グループ" when the list starts a page for each group.
std::string CountPageText(int records, int pages, int groups = 0);

// The groups of a run's records as chosen: by the first key's slot when the run sorts and
// starts a page for each group, else none (the records run on).
ListGroups GroupsOf(const SortChoice& sort, const GroupChoice& group, const RecordTable& records);

// The pages a list of `records` needs at `tiersPerPage` records a page (tiersPerPage >= 1).
int PageCountFor(int records, int tiersPerPage);

}  // namespace quillo
