#pragma once
// Builds the list of one batch run on a new workbook model: page 1 from the template, copied to
// every page, filled record by record; then page setup, header and footer, and delivery (print,
// save or show, as the job's output says).
#include <functional>
#include <memory>
#include <string>

#include <QDateTime>

#include "base/Messenger.h"
#include "base/Progress.h"
#include "data/RecordTable.h"
#include "list/ListGroups.h"
#include "list/ListOutput.h"
#include "template/TemplateModel.h"
#include "workbook/WorkbookDelivery.h"
#include "workbook/WorkbookModel.h"

namespace quillo {

// What became of a list once it was handed over; a run without dialogs tells its caller by it.
enum class ListDelivered {
    NotBuilt,   // no list: the records would pass the sheet's last row (ListTooLong) or the
                // template holds a value the sheet cannot take; the message has been shown
    Nothing,    // built, not delivered: stopped before delivery, or an error escaped
    Printed,
    Saved,      // as a workbook or a PDF: ListJob::savedFile
    Shown,
    Declined,   // the file existed and the answer was not to overwrite it
    NotSaved,   // the save failed; its message has been shown
};

struct ListJob {
    // The job's inputs in member order; what became of the list starts empty.
    ListJob(const TemplateModel& tpl, const RecordTable& records, int pageCount, std::string heading,
            std::string outputFolder, Progress& progress, Messenger& messenger,
            std::shared_ptr<WorkbookDelivery> delivery, ListOutput output)
        : tpl(tpl), records(records), pageCount(pageCount), heading(std::move(heading)),
          outputFolder(std::move(outputFolder)), progress(progress), messenger(messenger),
          delivery(std::move(delivery)), output(output) {}

    const TemplateModel& tpl;
    const RecordTable& records;     // RecordCount rows; slot l = l-th field cell
    int pageCount;                  // groups.PageCount(RecordCount, tiersPerPage), set by the driver
    std::string heading;            // UTF-8; the saved file's base name
    std::string outputFolder;       // UTF-8, ends with '/' (or empty: the current folder)
    Progress& progress;             // status line, bar, message pump, stop flag
    Messenger& messenger;
    // Prints, makes the PDF and shows the finished list; none: only a saved workbook can leave.
    std::shared_ptr<WorkbookDelivery> delivery;
    ListOutput output;              // output method, copies, header and footer
    // Where each group starts a new page, and how the running number counts; none: the records
    // run on from page to page, numbered over the whole list.
    ListGroups groups;
    // After a refused save: the file to save the list as instead (UTF-8), chosen by the user from
    // the refused one; empty when they chose none. Unset: nothing is offered (the command line).
    std::function<std::string(const std::string& refusedFile)> chooseOtherFile;
    // The date and time the printed pages carry; invalid: the time they are printed. A list
    // delivered after its preview carries the preview's, so that its pages are the ones seen.
    QDateTime printTime;
    ListDelivered delivered = ListDelivered::NotBuilt;  // set as the list is built and delivered
    std::string savedFile;          // UTF-8: the file the list was saved as
};

// Builds the list into `model` (replaced) with its page setup; false, with job.delivered
// NotBuilt and the message shown, when there is no list to deliver.
bool BuildList(ListJob& job, WorkbookModel& model);

// Builds and delivers the list; job.delivered tells what became of it. Failures of printing and
// showing propagate as the delivery throws them; the page setup and the save report their own.
void GenerateList(ListJob& job);

}  // namespace quillo
