/*
 * Converts .xls or .ods samples to .xlsx through LibreOfficeRunner and maps its failures onto the
 * workbook reader's exceptions; ReadSampleFile hands such a converter to ReadWorkbookFile.
 */
#include "office/SampleConversion.h"

#include "workbook/ExcelSession.h"
#include "office/LibreOfficeRunner.h"
#include "workbook/XlsxReader.h"

namespace quillo {

std::string LibreOfficeConverter::ConvertToXlsx(const std::string& path, const std::string& folder) {
    try {
        return LibreOfficeRunner::Convert(path, folder, "xlsx");
    } catch (const LibreOfficeError& e) {
        // A stop keeps its own exception, a missing or stuck suite becomes a failed call, and
        // anything else a rejected workbook.
        if (e.kind() == LibreOfficeError::Kind::Stopped) throw OutputStopped(e.what());
        const std::string what = std::string("LibreOffice で変換できません: ") + e.what();
        if (e.kind() == LibreOfficeError::Kind::NotInstalled || e.kind() == LibreOfficeError::Kind::TimedOut)
            throw ExcelCallFailed(what);
        throw ExcelCallRejected("ブックを読み取れません: " + what);
    }
}

WorkbookModel ReadSampleFile(const std::string& path) {
    LibreOfficeConverter converter;
    return ReadWorkbookFile(path, &converter);
}

}  // namespace quillo
