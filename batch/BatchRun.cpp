/*
 * Runs one list request from counting to delivery. RunSteps counts the records, checks the pages
 * against the sheet, asks the heading question, allocates the record table and times BuildList,
 * which reads, sorts, lets the user select, forms groups, checks the sheet again and hands a
 * ListJob to GenerateList. Hooks from the request show the method and count lines, the wait
 * cursor, the heading question and the selection; without confirmHeading the run goes on, without
 * selectRecords the selection is cancelled. BuildPreview rereads the files into its own table, and
 * DeliverAsPreviewed, called before BuildList, makes the list leave unselected by the previewed
 * method and print time.
 */
#include "batch/BatchRun.h"
#include "batch/ListRequest.h"

#include <chrono>
#include <cstdio>
#include <new>

#include "base/Messenger.h"
#include "base/Progress.h"
#include "base/QuietProgress.h"
#include "base/Settings.h"
#include "base/WaitCursor.h"
#include "base/StringTable.h"
#include "data/CsvReader.h"
#include "data/RecordTable.h"
#include "data/Sorting.h"
#include "list/ListGeometry.h"
#include "template/TemplateModel.h"

namespace quillo {

// Days are dropped and only the remainder within a day shows: 90061 s gives 90061 % 86400 = 3661,
// "01h01m01s"; a negative span shows as zero.
std::string FormatElapsed(long long seconds) {
    if (seconds < 0) seconds = 0;
    const long long inDay = seconds % 86400;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lldh%02lldm%02llds", inDay / 3600, inDay % 3600 / 60, inDay % 60);
    return buf;
}

// Any stored value other than save, show or PDF falls to the print text.
std::string OutputMethodLine(int storedMethod) {
    const StringId id = storedMethod == static_cast<int>(OutputMethod::SaveAsFile) ? StringId::MethodSave
                        : storedMethod == static_cast<int>(OutputMethod::Show)     ? StringId::MethodShow
                        : storedMethod == static_cast<int>(OutputMethod::SaveAsPdf) ? StringId::MethodPdf
                                                                                 : StringId::MethodPrint;
    return "【 出力方法 】" + StringText(id);
}

// The group count appears only when above 0: (120, 4, 0) gives "120 件、4 ページ", while (120, 6, 3)
// adds "、3 グループ".
std::string CountPageText(int records, int pages, int groups) {
    char buf[96];
    if (groups > 0)
        std::snprintf(buf, sizeof buf, "%d 件、%d ページ、%d グループ", records, pages, groups);
    else
        std::snprintf(buf, sizeof buf, "%d 件、%d ページ", records, pages);
    return buf;
}

// Groups exist only when sorting is on and a new page per group was chosen; they are formed by the
// key1Cmb slot.
ListGroups GroupsOf(const SortChoice& sort, const GroupChoice& group, const RecordTable& records) {
    if (!sort.on || !group.newPagePerGroup) return ListGroups{};
    return GroupsBySlot(records, sort.key1Cmb, group.numberPerGroup);
}

// Rounds up: 10 records at 4 tiers give 9 / 4 + 1 = 3 pages, and 0 records give 1 page because -1
// / 4 truncates to 0; tiersPerPage must be above 0.
int PageCountFor(int records, int tiersPerPage) { return (records - 1) / tiersPerPage + 1; }

// heading_ starts as the input's heading and takes the user's edit once the heading question is
// answered.
BatchRun::BatchRun(Messenger& messenger, Progress& progress, const ListRequest& request)
    : messenger_(messenger), progress_(progress), request_(request), hooks_(request.hooks), heading_(request.input.heading) {}

BatchRun::~BatchRun() = default;

bool BatchRun::Sort(const TemplateModel& tpl) {
    const SortChoice& c = request_.choices.sort;
    return SortStep(*table_, tpl.FieldHeadings(), c.key1Cmb, c.key2Cmb, c.sortJun, progress_, messenger_);
}

// A clock hook replaces the system clock, so the elapsed time can be given from outside; both
// count whole seconds.
long long BatchRun::Now() const {
    if (hooks_.clock) return hooks_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

BatchEnd BatchRun::Run() {
    if (hooks_.setMethodLine) hooks_.setMethodLine(OutputMethodLine(static_cast<int>(request_.choices.output.method)));
    // An empty setWaitCursor hook makes the WaitCursor show nothing.
    WaitCursor wait(hooks_.setWaitCursor);
    // What End() tells when an error escapes a step (the list generator's, chiefly): the run
    // was abandoned there.
    end_ = BatchEnd::ListFailed;
    end_ = RunSteps();
    return end_;
}

BatchEnd BatchRun::RunSteps() {
    const TemplateModel& tpl = request_.tpl;

    // The counted encodings live in the member, so BuildPreview later reads the files with the
    // same ones.
    InputEncodings& encodings = encodings_;
    if (!CountRecords(request_.input.files, request_.choices.recordLimit, messenger_, progress_.Owner(), recordCount_, encodings))
        return BatchEnd::CountFailed;
    // A list longer than the sheet is refused now, before anything is read or built; the
    // selection can only make it shorter.
    if (tpl.layout.tiersPerPage > 0 &&
        !ListFitsSheet(tpl.layout, PageCountFor(recordCount_, tpl.layout.tiersPerPage), messenger_, progress_.Owner()))
        return BatchEnd::ListTooLong;

    // The heading hook edits a copy; only a go-on or select answer keeps it, and any other answer
    // ends the run before the table is allocated.
    std::string heading = heading_;
    const int answer = hooks_.confirmHeading ? hooks_.confirmHeading(heading, recordCount_) : HeadingGoOn;
    if (answer != HeadingGoOn && answer != HeadingSelectRecords) return BatchEnd::HeadingCancelled;
    heading_ = heading;

    progress_.SetRange(0, recordCount_);
    progress_.SetPosition(0);
    try {
        // A table too large for memory is reported and ends the run with its own result instead of
        // throwing out of Run.
        table_ = std::make_unique<RecordTable>(recordCount_);
    } catch (const std::bad_alloc&) {
        messenger_.ShowMessage(progress_.Owner(), "", StringId::OutOfMemory, StyleStop);
        return BatchEnd::TableNotAllocated;
    }

    // The time covers reading, sorting, selecting and output, but not counting or the heading
    // question.
    const long long start = Now();
    const BatchEnd end = BuildList(encodings, answer == HeadingSelectRecords);
    // A cancelled selection ends the run on the spot: nothing is written to Last, and the
    // table stays until this run object goes.
    if (end == BatchEnd::SelectionCancelled) return end;
    // Every end but a cancelled selection frees the table and writes the time, a failed read or
    // sort included.
    table_.reset();
    settings::LastRunTime.Write(FormatElapsed(Now() - start));
    return end;
}

BatchEnd BatchRun::BuildList(const InputEncodings& encodings, bool select) {
    const TemplateModel& tpl = request_.tpl;
    const bool sort = request_.choices.sort.on;
    progress_.SetStatus(StringText(StringId::StatusReading));

    ReadState state;
    const bool read = ReadRecords(request_.input.files, encodings, tpl, *table_, progress_, messenger_, request_.templateFolder, state);
    // Kept before the result is checked, so the records read and the code-file warning stay known
    // after a failed read.
    recordsRead_ = state.recordsRead;
    codeFileWarning_ = state.codeFileWarning;
    if (!read) return BatchEnd::ReadFailed;
    progress_.SetStatus(StringText(StringId::StatusReadDone));
    if (sort && !Sort(tpl)) return BatchEnd::SortFailed;
    // What the preview showed is what leaves: a list printed or saved from it is not selected.
    if (select && !previewedMethod_) {
        // A missing selection hook counts as a cancel; afterwards the count is the table's, as the
        // selection left it.
        if (!hooks_.selectRecords || !hooks_.selectRecords(*table_)) return BatchEnd::SelectionCancelled;
        recordCount_ = table_->RecordCount();
    }

    ListGroups groups = GroupsOf(request_.choices.sort, request_.choices.group, *table_);
    pageCount_ = groups.PageCount(recordCount_, tpl.layout.tiersPerPage);
    groupCount_ = groups.GroupCount();
    // The count after counting had no page breaks yet; the groups' pages are checked now.
    const int64_t pagesThatFit = ListGeometry::Of(tpl.layout).PagesThatFit();
    if (!ListFitsSheet(tpl.layout, pageCount_, messenger_, progress_.Owner(),
                       groups.RecordsOnPages(recordCount_, tpl.layout.tiersPerPage, pagesThatFit)))
        return BatchEnd::ListTooLong;
    // The count line is stored in Last before generation, so it stays even when generation throws.
    const std::string countText = CountPageText(recordCount_, pageCount_, groupCount_);
    if (hooks_.setCountLine) hooks_.setCountLine(countText);
    settings::LastCountAndPages.Write(countText);

    // A copy of the requested output, so the previewed method replaces it without changing the
    // request.
    ListOutput output = request_.choices.output;
    if (previewedMethod_) output.method = *previewedMethod_;
    ListJob job{tpl, *table_, pageCount_, heading_, request_.input.outputFolder, progress_, messenger_, hooks_.delivery, output};
    job.chooseOtherFile = hooks_.chooseSaveFile;
    job.printTime = previewedPrintTime_;
    job.groups = std::move(groups);
    // GenerateList reports through the job what was delivered and the file saved; listSaved is
    // called only for a saved list.
    GenerateList(job);
    delivered_ = job.delivered;
    savedFile_ = job.savedFile;
    if (delivered_ == ListDelivered::Saved && hooks_.listSaved) hooks_.listSaved(savedFile_);
    // Generated whatever was delivered; delivered_ tells the outcome.
    return BatchEnd::Generated;
}

// Reads and sorts the files again into a local table sized by the counted records, leaving the
// run's table alone; no selection and no groups, the request's output and the given heading.
bool BatchRun::BuildPreview(const std::string& heading, PreviewLists& lists) {
    const TemplateModel& tpl = request_.tpl;
    // Under the heading dialog: its messages are owned by the run's window, but nothing paints
    // there and nothing is pumped, so the dialog's own events wait.
    OwnedQuietProgress quiet(progress_.Owner());
    std::unique_ptr<RecordTable> table;
    try {
        table = std::make_unique<RecordTable>(recordCount_);
    } catch (const std::bad_alloc&) {
        messenger_.ShowMessage(progress_.Owner(), "", StringId::OutOfMemory, StyleStop);
        return false;
    }
    ReadState state;
    if (!ReadRecords(request_.input.files, encodings_, tpl, *table, quiet, messenger_, request_.templateFolder, state))
        return false;
    const SortChoice& c = request_.choices.sort;
    if (c.on && !SortStep(*table, tpl.FieldHeadings(), c.key1Cmb, c.key2Cmb, c.sortJun, quiet, messenger_)) return false;
    // The pages follow the records actually read into this table.
    const int records = table->RecordCount();
    ListJob job{tpl, *table, PageCountFor(records, tpl.layout.tiersPerPage), heading, request_.input.outputFolder,
                quiet, messenger_, hooks_.delivery, request_.choices.output};
    return BuildPreviewLists(job, lists);
}

// Only stored: the next BuildList skips the selection and delivers with this method and print
// time.
void BatchRun::DeliverAsPreviewed(OutputMethod method, const QDateTime& printTime) {
    previewedMethod_ = method;
    previewedPrintTime_ = printTime;
}

}  // namespace quillo
