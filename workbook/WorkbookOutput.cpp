#include "workbook/WorkbookOutput.h"

#include <stdlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <QDateTime>

#include "base/Failure.h"
#include "base/FileNames.h"
#include "base/FileReplacement.h"
#include "base/RunFolder.h"
#include "workbook/PrintStamp.h"
#include "workbook/WorkbookWriter.h"

namespace quillo {

namespace {

// Saves the model to a private temporary .xlsx named after `baseName` and returns its path.
std::string SaveToPrivateTemp(const WorkbookModel& model, const std::string& baseName) {
    const std::string pattern = TempFolder() + "/quillo-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw Failure(StringId::NoTemporaryFolder, DisplayName(TempFolder()), errno);
    std::string name = baseName;
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    // Room for the extension and the temporary name the writer uses beside it.
    if (name.size() > 200) {
        size_t cut = 200;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    if (name.empty() || name == "." || name == "..") name = "list";
    const std::string path = std::string(buf.data()) + "/" + name + ".xlsx";
    // The list is the user's data: readable by its owner only while it waits here.
    const PrivateFilesScope ownerOnly;
    WriteWorkbookFile(model, path);
    return path;
}

// The copy printing and the PDF hand to the delivery: the time of printing (invalid: now) written
// into the header and footer in place of their codes (of every sheet, when the list has a sheet
// per group), and the number of pages when it is given; the model itself keeps the codes.
std::string SaveCopyForPrinting(WorkbookModel& model, const QDateTime& printTime, int pageTotal = 0) {
    const PageSetupModel keptPage = model.page;
    const std::vector<SheetSection> keptSections = model.sections;
    const QDateTime when = printTime.isValid() ? printTime : QDateTime::currentDateTime();
    StampPrintTime(model.page, when);
    if (pageTotal > 0) StampPageTotal(model.page, pageTotal);
    for (SheetSection& section : model.sections)
        for (std::string& text : section.headerFooter) {
            text = StampPrintTime(text, when);
            if (pageTotal > 0) text = StampPageTotal(text, pageTotal);
        }
    struct Restore {
        WorkbookModel& model;
        const PageSetupModel& page;
        const std::vector<SheetSection>& sections;
        ~Restore() {
            model.page = page;
            model.sections = sections;
        }
    } restore{model, keptPage, keptSections};
    return SaveToPrivateTemp(model, "list");
}

// Removes a private temporary folder with everything in it when the scope ends.
struct PrivateFolderCleanup {
    std::string folder;
    ~PrivateFolderCleanup() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// Copies the bytes of `from` into the replacement, as one whole file.
bool CopyInto(const std::string& from, FileReplacement& to) {
    FILE* f = std::fopen(from.c_str(), "rb");
    if (!f) return false;
    std::array<char, 1 << 16> buf;
    bool ok = true;
    while (ok) {
        const size_t n = std::fread(buf.data(), 1, buf.size(), f);
        if (n > 0) ok = to.WriteAll(buf.data(), n);
        if (n < buf.size()) {
            ok = ok && !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    return ok;
}

[[noreturn]] void ThrowNotWritten(const std::string& path, int error) {
    throw Failure(SaveRefusal(error), DisplayName(path), error);
}

}  // namespace

void PrintWorkbook(WorkbookModel& model, WorkbookDelivery& delivery, int fromPage, int toPage, int copies, bool collate,
                   const QDateTime& printTime) {
    const std::string path = SaveCopyForPrinting(model, printTime);
    PrivateFolderCleanup cleanup{FolderOf(path)};
    delivery.Print(path, fromPage, toPage, copies, collate);
}

void ExportWorkbookPdf(WorkbookModel& model, WorkbookDelivery& delivery, const std::string& target,
                       const QDateTime& printTime) {
    // The place is taken first: a folder that cannot hold the file is known before the slow
    // conversion, and the old file stays until the new one is whole.
    FileReplacement out(target);
    if (!out.Created()) ThrowNotWritten(target, out.Error());
    const std::string xlsx = SaveCopyForPrinting(model, printTime);
    PrivateFolderCleanup cleanup{FolderOf(xlsx)};
    const std::string pdf = FolderOf(xlsx) + "/list.pdf";
    delivery.ConvertToPdf(xlsx, pdf);
    if (!CopyInto(pdf, out)) {
        if (out.Error() == 0) throw Failure(StringId::ConversionFailed, DisplayName(pdf), errno);
        ThrowNotWritten(target, out.Error());
    }
    if (!out.Commit()) ThrowNotWritten(target, out.Error());
}

void ConvertWorkbookPdf(WorkbookModel& model, WorkbookDelivery& delivery, const QDateTime& printTime, int pageTotal,
                        const std::string& pdfPath) {
    const std::string xlsx = SaveCopyForPrinting(model, printTime, pageTotal);
    PrivateFolderCleanup cleanup{FolderOf(xlsx)};
    delivery.ConvertToPdf(xlsx, pdfPath);
}

void ShowWorkbook(const WorkbookModel& model, WorkbookDelivery& delivery, const std::string& title) {
    const std::string path = SaveToPrivateTemp(model, title.empty() ? "list" : title);
    delivery.Show(path, title);
}

}  // namespace quillo
