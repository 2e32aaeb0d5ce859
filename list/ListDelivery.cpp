#include "list/ListDelivery.h"

#include <cerrno>
#include <optional>

#include "base/Cp932.h"
#include "base/Failure.h"
#include "base/FileNames.h"
#include "base/StringTable.h"
#include "base/WaitingProgress.h"
#include "list/ModelText.h"
#include "workbook/WorkbookOutput.h"
#include "workbook/WorkbookWriter.h"

namespace quillo {

namespace {

enum class SavedForm { Workbook, Pdf };

// The folder part of a file name, its last '/' kept (the current folder: "./").
std::string FolderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
}

WorkbookDelivery& DeliveryOf(ListJob& job) {
    if (!job.delivery) throw InternalFault("the list must be printed or shown, but the job has no delivery");
    return *job.delivery;
}

// Writes the list at `fileName`, replacing a file there only by a complete new one. Returns why
// it could not, or nothing when it is saved. A failed PDF conversion passes on, as a failed print
// does.
std::optional<StringId> Write(ListJob& job, WorkbookModel& model, SavedForm kind, const std::string& fileName) {
    try {
        if (kind == SavedForm::Pdf)
            ExportWorkbookPdf(model, DeliveryOf(job), fileName, job.printTime);
        else
            WriteWorkbookFile(model, fileName);
    } catch (const Failure& e) {
        // The save's own failures are answered here, where another place can be offered.
        if (e.id == StringId::SaveNotPermitted || e.id == StringId::SaveNoSpace || e.id == StringId::SaveError)
            return e.id;
        throw;
    }
    return std::nullopt;
}

// Saves the list next to the input files as a workbook or a PDF: one name rule, one overwrite
// question, and the old file replaced only by a complete new one (written beside it, then
// renamed), so a failed save leaves it as it was.
void Save(ListJob& job, WorkbookModel& model, SavedForm kind) {
    QObject* owner = job.progress.Owner();
    if (!UsableFileName(job.heading)) {
        // A heading that names no single file in the output folder is a name the file system
        // cannot hold there.
        job.messenger.ShowMessage(owner, "", StringId::SaveNoSpace, StyleStop);
        job.delivered = ListDelivered::NotSaved;
        return;
    }
    // Without the converter there is nothing to ask about overwriting.
    if (kind == SavedForm::Pdf && !(job.delivery && job.delivery->CanConvertToPdf())) {
        job.messenger.ShowMessage(owner, "", StringId::NoLibreOfficeForPdf, StyleStop);
        job.delivered = ListDelivered::NotSaved;
        return;
    }
    const std::string fileName = kind == SavedForm::Pdf ? PdfFileName(job.outputFolder, job.heading)
                                                       : ListFileName(job.outputFolder, job.heading);
    if (NameTaken(fileName) &&
        job.messenger.ShowMessage(owner, DisplayName(fileName) + "\n", StringId::OverwriteFile, StyleYesNoQuestion) != AnswerYes) {
        job.delivered = ListDelivered::Declined;
        return;
    }
    job.delivered = ListDelivered::NotSaved;
    std::string target = fileName;
    for (;;) {
        const std::optional<StringId> refusal = Write(job, model, kind, target);
        if (!refusal) break;
        // The built list is not thrown away: where a window can ask, another place is offered.
        const std::string where = DisplayName(FolderOf(target)) + "\n";
        if (!job.chooseOtherFile) {
            job.messenger.ShowMessage(owner, where, *refusal, StyleStop);
            return;
        }
        const std::string reason = where + StringText(*refusal) + "\n\n";
        if (job.messenger.ShowMessage(owner, reason, StringId::SaveElsewhere, StyleYesNoQuestion) != AnswerYes) return;
        target = job.chooseOtherFile(target);
        if (target.empty()) return;
    }
    job.delivered = ListDelivered::Saved;
    job.savedFile = target;
}

// The name the shown workbook carries: the heading as far as the list's texts can hold it.
std::string ShownTitle(const std::string& heading) {
    const auto cp932 = cp932::FromUtf8(heading);
    return cp932 ? ModelText(*cp932) : std::string("list");
}

void Deliver(ListJob& job, WorkbookModel& model) {
    // A value outside the four methods neither prints, saves nor shows the list.
    switch (job.output.method) {
    case OutputMethod::PrintOnly:
        PrintWorkbook(model, DeliveryOf(job), 1, job.pageCount, job.output.copies, false, job.printTime);
        job.delivered = ListDelivered::Printed;
        break;
    case OutputMethod::SaveAsFile: Save(job, model, SavedForm::Workbook); break;
    case OutputMethod::SaveAsPdf: Save(job, model, SavedForm::Pdf); break;
    case OutputMethod::Show:
        ShowWorkbook(model, DeliveryOf(job), ShownTitle(job.heading));
        job.delivered = ListDelivered::Shown;
        break;
    default: break;
    }
}

}  // namespace

bool UsableFileName(const std::string& heading) {
    return !heading.empty() && heading != "." && heading != ".." && heading.find('/') == std::string::npos &&
           heading.find('\0') == std::string::npos;
}

std::string ListFileName(const std::string& outputFolder, const std::string& heading) {
    return outputFolder + heading + ".xlsx";
}

std::string PdfFileName(const std::string& outputFolder, const std::string& heading) {
    return outputFolder + heading + ".pdf";
}

void DeliverList(ListJob& job, WorkbookModel& model) {
    // Printing, showing and the PDF wait on other programs; those waits keep the progress window
    // live and its stop button answers them. A stop pressed while the records were filled has
    // been answered already: what was filled is delivered.
    job.progress.ClearStopRequest();
    job.progress.EnableStopButton(true);
    if (job.output.method != OutputMethod::SaveAsFile) job.progress.SetStatus(StringText(StringId::StatusDelivering));
    WaitingProgressScope waits(job.progress);
    try {
        Deliver(job, model);
    } catch (const OutputStopped&) {
        job.messenger.ShowMessage(job.progress.Owner(), "", StringId::OutputStopped, StyleInformation);
    }
}

}  // namespace quillo
