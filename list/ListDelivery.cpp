#include "list/ListDelivery.h"

#include <cerrno>
#include <optional>

#include "base/Cp932.h"
#include "base/FileNames.h"
#include "base/StringTable.h"
#include "base/WaitingProgress.h"

namespace quillo {

namespace {

// A save the system refused for want of permission or on a read-only file system; any other
// refusal is taken for a full disk or quota.
bool RefusedForPermission(int error) { return error == EACCES || error == EPERM || error == EROFS; }

enum class SavedForm { Workbook, Pdf };

// The folder part of a file name, its last '/' kept (the current folder: "./").
std::string FolderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
}

// Writes the list at `fileName`, replacing a file there only by a complete new one. Returns why
// it could not, or nothing when it is saved. A failed PDF conversion passes on, as a failed print
// does.
std::optional<StringId> Write(ExcelSession& xl, SavedForm kind, const std::string& fileName) {
    try {
        if (kind == SavedForm::Pdf)
            xl.ExportPdf(fileName);
        else
            xl.SaveAs(fileName);
    } catch (const FileRefused& e) {
        return RefusedForPermission(e.error) ? StringId::SaveNotPermitted : StringId::SaveNoSpace;
    } catch (const ExcelCallRejected&) {
        if (kind == SavedForm::Pdf) throw;
        return StringId::SaveNoSpace;
    } catch (const ExcelCallFailed&) {
        if (kind == SavedForm::Pdf) throw;
        return StringId::SaveError;
    }
    return std::nullopt;
}

// Saves the list next to the input files as a workbook or a PDF: one name rule, one overwrite
// question, and the old file replaced only by a complete new one (written beside it, then
// renamed), so a failed save leaves it as it was.
void Save(ListJob& job, ExcelSession& xl, SavedForm kind) {
    QObject* owner = job.progress.Owner();
    if (!UsableFileName(job.heading)) {
        // A heading that names no single file in the output folder is a name the file system
        // cannot hold there.
        job.messenger.ShowMessage(owner, "", StringId::SaveNoSpace, StyleStop);
        job.delivered = ListDelivered::NotSaved;
        return;
    }
    // Without the converter there is nothing to ask about overwriting.
    if (kind == SavedForm::Pdf && !xl.CanExportPdf()) {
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
        const std::optional<StringId> refusal = Write(xl, kind, target);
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

namespace {

void Deliver(ListJob& job, ExcelSession& xl) {
    // A value outside the four methods shows the list but neither prints nor saves it.
    const OutputMethod method = job.output.method;
    const bool toFile = method == OutputMethod::SaveAsFile || method == OutputMethod::SaveAsPdf;
    if (!toFile) xl.SetVisible(true);
    if (method == OutputMethod::PrintOnly) {
        xl.PrintOut(1, job.pageCount, job.output.copies, false);
        job.delivered = ListDelivered::Printed;
    }
    if (method != OutputMethod::Show) xl.SetSaved(true);
    if (method == OutputMethod::SaveAsFile) Save(job, xl, SavedForm::Workbook);
    if (method == OutputMethod::SaveAsPdf) Save(job, xl, SavedForm::Pdf);
    if (method != OutputMethod::Show) xl.Quit();
    if (method == OutputMethod::Show) {
        const auto title = cp932::FromUtf8(job.heading);
        xl.SetTitle(title ? *title : std::string("list"));
    }
    xl.Release();
    if (method == OutputMethod::Show) job.delivered = ListDelivered::Shown;
}

}  // namespace

void DeliverList(ListJob& job, ExcelSession& xl) {
    // Printing, showing and the PDF wait on other programs; those waits keep the progress window
    // live and its stop button answers them. A stop pressed while the records were filled has
    // been answered already: what was filled is delivered.
    job.progress.ClearStopRequest();
    job.progress.EnableStopButton(true);
    if (job.output.method != OutputMethod::SaveAsFile) job.progress.SetStatus(StringText(StringId::StatusDelivering));
    WaitingProgressScope waits(job.progress);
    try {
        Deliver(job, xl);
    } catch (const OutputStopped&) {
        xl.Quit();
        xl.Release();
        job.messenger.ShowMessage(job.progress.Owner(), "", StringId::OutputStopped, StyleInformation);
    }
}

}  // namespace quillo
