#include "office/SampleConversion.h"

#include "base/Failure.h"
#include "base/FileNames.h"
#include "base/RunFolder.h"
#include "office/LibreOfficeRunner.h"
#include "workbook/XlsxReader.h"

namespace quillo {

std::string LibreOfficeConverter::ConvertToXlsx(const std::string& path, const std::string& folder) {
    try {
        return LibreOfficeRunner::Convert(path, folder, "xlsx");
    } catch (const LibreOfficeError& e) {
        switch (e.kind()) {
        case LibreOfficeError::Kind::Stopped: throw Failure(StringId::SampleConversionStopped);
        case LibreOfficeError::Kind::NotInstalled: throw Failure(StringId::SampleConverterMissing, DisplayName(path));
        case LibreOfficeError::Kind::TimedOut: throw Failure(StringId::SampleConversionTimedOut, DisplayName(path));
        case LibreOfficeError::Kind::NoTemporaryFolder:
            throw Failure(StringId::SampleNoConversionFolder, DisplayName(TempFolder()), e.error());
        case LibreOfficeError::Kind::Failed:
        case LibreOfficeError::Kind::NoOutput: break;
        }
        throw Failure(StringId::SampleNotConverted, DisplayName(path));
    }
}

WorkbookModel ReadSampleFile(const std::string& path) {
    LibreOfficeConverter converter;
    return ReadWorkbookFile(path, &converter);
}

}  // namespace quillo
