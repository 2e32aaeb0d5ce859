#pragma once
// The printed pages of a list before it leaves the program: the PDF that printing and the PDF
// output make (the same conversion, the same page setup, one print time), made on a worker
// thread in a private folder while the window that shows it stays live.
//
// A long list would keep the user waiting for its whole conversion (about 20 s for 2,000 pages),
// so its first pages are built and converted on their own first, numbered as pages of the whole
// list (the footer's "&N" written out), and shown while the whole list is converted after them.
// Every page is a copy of page 1 filled with its own records, so the first pages converted alone
// are the first pages of the whole list.
//
// A stop ends the conversion under way within a second (the office suite's process group is
// killed); the private folder, with every PDF in it, goes with the object.
#include <QDateTime>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "base/Failure.h"
#include "list/GenerateList.h"
#include "workbook/WorkbookDelivery.h"
#include "workbook/WorkbookModel.h"

namespace quillo {

// The pages converted first: few enough to be on screen within a couple of seconds, enough to
// page through while the rest is made.
constexpr int PreviewFirstPages = 5;

// The lists a preview converts: the whole list and, when it is longer than PreviewFirstPages,
// its first pages alone.
struct PreviewLists {
    WorkbookModel whole;
    std::optional<WorkbookModel> firstPages;
    int pageCount = 0;  // pages of the whole list
};

// Builds the lists of `job` (its pageCount the whole list's) as GenerateList would build them,
// nothing delivered. False, after the message, when there is no list (as BuildList).
bool BuildPreviewLists(ListJob& job, PreviewLists& lists);

class ListPreview {
public:
    // What has been made so far; the paths stay valid until the preview goes.
    struct Status {
        std::string firstPagesPdf;  // the first pages alone (empty until made, or for a short list)
        std::string wholePdf;       // the whole list (empty until made)
        bool working = false;       // a conversion is under way
        bool stopped = false;       // Stop() ended it before the whole list was made
        std::optional<Failure> failure;  // why the conversion failed (the user is told by the window)
    };

    // `printTime`: the date and time every page carries (invalid: now).
    ListPreview(std::shared_ptr<WorkbookDelivery> delivery, PreviewLists lists, QDateTime printTime = {});
    ~ListPreview();  // stops, waits for the worker and removes the private folder
    ListPreview(const ListPreview&) = delete;
    ListPreview& operator=(const ListPreview&) = delete;

    // Starts the conversions on the worker thread: the first pages, then the whole list. A
    // folder that cannot be made is a failure in Poll().
    void Start();
    // Ends the conversion under way and waits for the worker (within a second). What was made
    // stays until the preview goes.
    void Stop();
    Status Poll() const;

    int PageCount() const { return pageCount_; }
    const QDateTime& PrintTime() const { return printTime_; }
    const std::string& Folder() const { return folder_; }

private:
    void Work();
    // Converts `model` into the private folder as `name`; false when stopped or failed (recorded).
    bool Convert(WorkbookModel& model, const char* name, std::string Status::*made);

    std::shared_ptr<WorkbookDelivery> delivery_;
    PreviewLists lists_;
    const int pageCount_;
    const QDateTime printTime_;
    std::string folder_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    Status status_;
    std::thread worker_;
};

}  // namespace quillo
