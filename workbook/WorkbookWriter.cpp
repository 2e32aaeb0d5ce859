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
#include "workbook/XmlOut.h"
#include "workbook/ZipPackage.h"

namespace quillo {

namespace {

// A fast level. On a list's sheet zlib's level 2 takes about a sixth more time than level 1 for
// a file a tenth smaller; from level 3 on, the time grows faster than the file shrinks.
constexpr int CompressionLevel = 2;

const char* const XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const SheetName = "Sheet1";

// The sheets' names in the workbook: the sections' own, or the one sheet's.
std::vector<std::string> SheetNames(const WorkbookModel& model) {
    if (model.sections.empty()) return {SheetName};
    std::vector<std::string> names;
    for (const SheetSection& s : model.sections) names.push_back(s.name);
    return names;
}

std::string SheetPart(size_t sheet) { return "worksheets/sheet" + std::to_string(sheet + 1) + ".xml"; }

std::string XmlEscaped(const std::string& text) {
    XmlOut x;
    x.Text(text);
    return x.Take();
}

std::string SheetOverrides(size_t sheets) {
    std::string x;
    for (size_t k = 0; k < sheets; ++k)
        x += "<Override PartName=\"/xl/" + SheetPart(k) +
             "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    return x;
}

std::string ContentTypesXml(size_t sheets) {
    return std::string(XmlHead) +
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
           + SheetOverrides(sheets) +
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

// The first sheet is rId1 and the styles and strings follow it, as with a single sheet; further
// sheets come after them.
std::string SheetId(size_t sheet) { return "rId" + std::to_string(sheet == 0 ? 1 : sheet + 3); }

std::string WorkbookRelsXml(size_t sheets) {
    const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::string x = std::string(XmlHead) +
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"" + type + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                    "<Relationship Id=\"rId2\" Type=\"" + type + "styles\" Target=\"styles.xml\"/>"
                    "<Relationship Id=\"rId3\" Type=\"" + type + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    for (size_t k = 1; k < sheets; ++k)
        x += "<Relationship Id=\"" + SheetId(k) + "\" Type=\"" + type + "worksheet\" Target=\"" + SheetPart(k) + "\"/>";
    return x + "</Relationships>";
}

// The sheets in order; each print area is a name local to its sheet.
std::string WorkbookXml(const XlsxSheetPlan& plan, const std::vector<std::string>& names) {
    std::string x = std::string(XmlHead) +
                    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                    "<bookViews><workbookView/></bookViews><sheets>";
    for (size_t k = 0; k < names.size(); ++k)
        x += "<sheet name=\"" + XmlEscaped(names[k]) + "\" sheetId=\"" + std::to_string(k + 1) + "\" r:id=\"" +
             SheetId(k) + "\"/>";
    x += "</sheets>";
    std::string defined;
    for (size_t k = 0; k < names.size(); ++k) {
        if (plan.PrintAreaRef(k).empty()) continue;
        // A name other than letters and digits is quoted, its quotes doubled.
        std::string ref = names[k];
        if (names.size() > 1) {
            std::string quoted = "'";
            for (char c : ref) quoted += c == '\'' ? std::string("''") : std::string(1, c);
            ref = quoted + "'";
        }
        defined += "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"" + std::to_string(k) + "\">" +
                   XmlEscaped(ref) + "!" + plan.PrintAreaRef(k) + "</definedName>";
    }
    if (!defined.empty()) x += "<definedNames>" + defined + "</definedNames>";
    return x + "</workbook>";
}

// The whole file, handed to `write`; false when writing failed.
bool WritePackage(const WorkbookModel& model, const std::function<bool(const char*, size_t)>& write) {
    const XlsxSheetPlan plan(model);
    const std::vector<std::string> names = SheetNames(model);
    std::vector<PartPlan> parts;
    for (size_t k = 0; k < plan.SheetCount(); ++k) parts.push_back(PartPlan{"xl/" + SheetPart(k), plan.SheetPieces(k)});
    parts.push_back(PartPlan{"xl/sharedStrings.xml", plan.StringPieces()});
    std::vector<DeflatedPart> big = DeflateParts(std::move(parts), CompressionLevel, CompressionThreads());
    ZipPackage zip;
    zip.AddText("[Content_Types].xml", ContentTypesXml(names.size()));
    zip.AddText("_rels/.rels", PackageRelsXml());
    zip.AddText("xl/workbook.xml", WorkbookXml(plan, names));
    zip.AddText("xl/_rels/workbook.xml.rels", WorkbookRelsXml(names.size()));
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
