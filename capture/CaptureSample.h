#pragma once
// Template capture: reads the first sheet of a sample workbook and fills the whole template model
// from it (page setup, header and footer, the cells of the heading rows and of the first tier, the
// tier geometry, column widths and row heights).
#include <string>

class QObject;

namespace quillo {

class Messenger;
class SampleConverter;
struct TemplateModel;
struct WorkbookModel;

// Reads the sample at `samplePath` (native UTF-8 path; .xlsx, or .xls and .ods that `converter`
// turns into .xlsx first; without a converter these are refused as the converter missing) and
// captures it into `model`. Every failure is reported through `messenger` with `owner` as the
// owner of the box; returns false then, and the model holds a partial capture that nobody should
// use. A conversion the user stopped is told as such, with the information icon.
bool CaptureSample(QObject* owner, const std::string& samplePath, Messenger& messenger, TemplateModel& model,
                   SampleConverter* converter);

// The capture of a workbook already read; `samplePath` names it in the messages.
bool CaptureWorkbook(QObject* owner, const WorkbookModel& workbook, const std::string& samplePath,
                     Messenger& messenger, TemplateModel& model);

}  // namespace quillo
