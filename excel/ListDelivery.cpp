#include "excel/ListDelivery.h"

#include "base/Cp932.h"
#include "base/FileNames.h"
#include "base/StringTable.h"

namespace quillo {

namespace {

// The name part of the saved file must be one name in the output folder.
bool UsableFileName(const std::string& heading) {
    return !heading.empty() && heading != "." && heading != ".." && heading.find('/') == std::string::npos &&
           heading.find('\0') == std::string::npos;
}

void Save(ListJob& job, ExcelSession& xl) {
    QObject* owner = job.progress.Owner();
    if (!UsableFileName(job.heading)) {
        // A heading that names no single file in the output folder is a name the file system
        // cannot hold there.
        job.messenger.ShowMessage(owner, "", StringId::SaveNoSpace, StyleStop);
        return;
    }
    const std::string fileName = ListFileName(job.outputFolder, job.heading);
    if (NameTaken(fileName) &&
        job.messenger.ShowMessage(owner, DisplayName(fileName) + "\n", StringId::OverwriteFile, StyleYesNoQuestion) != AnswerYes)
        return;
    // The old file is replaced only by a complete new one (written beside it, then renamed), so a
    // failed save leaves it as it was.
    try {
        xl.SaveAs(fileName);
    } catch (const ExcelCallFailed&) {
        job.messenger.ShowMessage(owner, "", StringId::SaveError, StyleStop);
    } catch (const ExcelCallRejected&) {
        job.messenger.ShowMessage(owner, "", StringId::SaveNoSpace, StyleStop);
    }
}

}  // namespace

std::string ListFileName(const std::string& outputFolder, const std::string& heading) {
    return outputFolder + heading + ".xlsx";
}

void DeliverList(ListJob& job, ExcelSession& xl) {
    // A value outside the three methods shows the list but neither prints nor saves it.
    const OutputMethod method = job.output.method;
    if (method != OutputMethod::SaveAsFile) xl.SetVisible(true);
    if (method == OutputMethod::PrintOnly) xl.PrintOut(1, job.pageCount, job.output.copies, false);
    if (method != OutputMethod::Show) xl.SetSaved(true);
    if (method == OutputMethod::SaveAsFile) Save(job, xl);
    if (method != OutputMethod::Show) xl.Quit();
    if (method == OutputMethod::Show) {
        const auto title = cp932::FromUtf8(job.heading);
        xl.SetTitle(title ? *title : std::string("list"));
    }
    xl.Release();
}

}  // namespace quillo
