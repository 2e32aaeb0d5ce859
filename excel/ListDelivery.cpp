#include "excel/ListDelivery.h"

#include <sys/stat.h>

#include <cstdlib>

#include "base/Cp932.h"
#include "base/FileNames.h"
#include "base/StringTable.h"

namespace quillo {

namespace {

bool FileExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;  // a link counts, even one that leads nowhere
}

enum class SavedForm { Workbook, Pdf };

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
    const std::string fileName = kind == SavedForm::Pdf ? PdfFileName(job.outputFolder, job.heading)
                                                       : ListFileName(job.outputFolder, job.heading, xl.Version());
    if (FileExists(fileName) &&
        job.messenger.ShowMessage(owner, DisplayName(fileName) + "\n", StringId::OverwriteFile, StyleYesNoQuestion) != AnswerYes) {
        job.delivered = ListDelivered::Declined;
        return;
    }
    job.delivered = ListDelivered::NotSaved;
    try {
        if (kind == SavedForm::Pdf)
            xl.ExportPdf(fileName);  // a failed conversion passes on, as a failed print does
        else
            xl.SaveAs(fileName);
    } catch (const ListFileNotWritten&) {
        job.messenger.ShowMessage(owner, "", StringId::SaveNoSpace, StyleStop);
        return;
    } catch (const ExcelCallRejected&) {
        if (kind == SavedForm::Pdf) throw;
        job.messenger.ShowMessage(owner, "", StringId::SaveNoSpace, StyleStop);
        return;
    } catch (const ExcelCallFailed&) {
        if (kind == SavedForm::Pdf) throw;
        job.messenger.ShowMessage(owner, "", StringId::SaveError, StyleStop);
        return;
    }
    job.delivered = ListDelivered::Saved;
    job.savedFile = fileName;
}

}  // namespace

bool UsableFileName(const std::string& heading) {
    return !heading.empty() && heading != "." && heading != ".." && heading.find('/') == std::string::npos &&
           heading.find('\0') == std::string::npos;
}

std::string ListFileName(const std::string& outputFolder, const std::string& heading, const std::string& version) {
    // The first spreadsheet version that writes .xlsx.
    constexpr int kFirstXlsxVersion = 12;
    const int major = std::atoi(version.c_str());
    return outputFolder + heading + (major < kFirstXlsxVersion ? ".xls" : ".xlsx");
}

std::string PdfFileName(const std::string& outputFolder, const std::string& heading) {
    return outputFolder + heading + ".pdf";
}

void DeliverList(ListJob& job, ExcelSession& xl) {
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

}  // namespace quillo
