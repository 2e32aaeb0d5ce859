// Saving a WorkbookModel as .xlsx: the spreadsheet XML is printed here, straight from the model;
// zlib compresses the big parts in pieces on every core (PieceDeflate); libzip makes the
// container (ZipPackage); the file replaces its target only when complete (FileReplacement).
#include "workbook/WorkbookWriter.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "base/FileNames.h"
#include "base/FileReplacement.h"
#include "workbook/PieceDeflate.h"
#include "workbook/XlsxSheetPlan.h"
#include "workbook/XlsxStyles.h"
#include "workbook/ZipPackage.h"

namespace quillo {

namespace {

// A fast level. On a list's sheet zlib's level 2 takes about a sixth more time than level 1 for
// a file a tenth smaller; from level 3 on, the time grows faster than the file shrinks.
constexpr int CompressionLevel = 2;

const char* const XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const SheetName = "Sheet1";

std::string ContentTypesXml() {
    return std::string(XmlHead) +
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
           "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
           "<Override PartName=\"/xl/sharedStrings.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
           "</Types>";
}

std::string PackageRelsXml() {
    return std::string(XmlHead) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
           "Target=\"xl/workbook.xml\"/></Relationships>";
}

std::string WorkbookRelsXml() {
    const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    return std::string(XmlHead) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" + type + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"" + type + "styles\" Target=\"styles.xml\"/>"
           "<Relationship Id=\"rId3\" Type=\"" + type + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
           "</Relationships>";
}

// One sheet; the print area is a name local to it.
std::string WorkbookXml(const XlsxSheetPlan& plan) {
    std::string x = std::string(XmlHead) +
                    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                    "<bookViews><workbookView/></bookViews><sheets><sheet name=\"" + SheetName +
                    "\" sheetId=\"1\" r:id=\"rId1\"/></sheets>";
    if (!plan.PrintAreaRef().empty())
        x += "<definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">" + std::string(SheetName) +
             "!" + plan.PrintAreaRef() + "</definedName></definedNames>";
    return x + "</workbook>";
}

// The whole file, handed to `write`; false when writing failed.
bool WritePackage(const WorkbookModel& model, const std::function<bool(const char*, size_t)>& write) {
    const XlsxSheetPlan plan(model);
    std::vector<DeflatedPart> big = DeflateParts(
        {PartPlan{"xl/worksheets/sheet1.xml", plan.SheetPieces()}, PartPlan{"xl/sharedStrings.xml", plan.StringPieces()}},
        CompressionLevel, CompressionThreads());
    ZipPackage zip;
    zip.AddText("[Content_Types].xml", ContentTypesXml());
    zip.AddText("_rels/.rels", PackageRelsXml());
    zip.AddText("xl/workbook.xml", WorkbookXml(plan));
    zip.AddText("xl/_rels/workbook.xml.rels", WorkbookRelsXml());
    zip.AddText("xl/styles.xml", xlsxstyles::StylesXml(plan.Formats()));
    for (DeflatedPart& part : big) zip.AddDeflated(std::move(part));
    return zip.Finish(write);
}

[[noreturn]] void Refused(const std::string& path, int err) {
    throw Failure(SaveRefusal(err), DisplayName(path), err);
}

}  // namespace

StringId SaveRefusal(int error) {
    return error == EACCES || error == EPERM || error == EROFS ? StringId::SaveNotPermitted : StringId::SaveNoSpace;
}

void WriteWorkbookFile(const WorkbookModel& model, const std::string& path) {
    if (path.empty() || path.back() == '/') throw Failure(StringId::SaveNoSpace, DisplayName(path));  // no name the system can hold
    // The new file takes shape under a temporary name beside the target; the target is
    // replaced only by a complete file.
    FileReplacement file(path);
    if (!file.Created()) Refused(path, file.Error());
    bool written = false;
    try {
        written = WritePackage(model, [&](const char* data, size_t size) { return file.WriteAll(data, size); });
    } catch (const std::bad_alloc&) {
        throw Failure(StringId::SaveError, DisplayName(path));
    }
    if (!written || !file.Commit()) Refused(path, file.Error());
}

}  // namespace quillo
