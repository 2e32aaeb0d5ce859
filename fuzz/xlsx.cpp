// The .xlsx reader. An input that starts like a zip archive is read as the file itself; any other
// is cut into the parts of a one-sheet workbook (workbook, sheet, styles, shared strings,
// relationships of the workbook), stored in an archive around them, so that the XML readers get
// most of the mutations rather than the archive's checksums.
#include <zip.h>

#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "workbook/ExcelSession.h"
#include "workbook/XlsxReader.h"

using namespace quillo;

namespace {

const char* const kPartNames[] = {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/styles.xml",
                                  "xl/sharedStrings.xml", "xl/_rels/workbook.xml.rels"};

const char kDefaultRels[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
    "</Relationships>";

std::string Archive(const std::string& path, std::string_view input) {
    const auto parts = fuzz::Parts(input, 5);
    std::map<std::string, std::string> files;
    for (size_t i = 0; i < 5; ++i) files[kPartNames[i]] = std::string(parts[i]);
    if (files["xl/_rels/workbook.xml.rels"].empty()) files["xl/_rels/workbook.xml.rels"] = kDefaultRels;
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return {};
    for (const auto& [name, bytes] : files) {
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        if (zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) < 0) zip_source_free(src);
    }
    return zip_close(z) == 0 ? path : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string path = input.substr(0, 2) == "PK" ? fuzz::WriteFile("in.xlsx", input)
                                                        : Archive(fuzz::Folder() + "/in.xlsx", input);
    if (path.empty()) return 0;
    try {
        ReadXlsxFile(path);
    } catch (const ExcelCallRejected&) {
        // A file that is not a workbook is refused: the expected way out.
    }
    return 0;
}
