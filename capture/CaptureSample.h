#pragma once
// Template capture: reads the first sheet of a sample workbook through the spreadsheet session
// and fills the whole template model from it (page setup, header and footer, the cells of the
// heading rows and of the first tier, the tier geometry, column widths and row heights).
#include <functional>
#include <memory>
#include <string>

#include "workbook/ExcelSession.h"

class QObject;

namespace quillo {

class Messenger;
struct TemplateModel;

// Opens `samplePath` (native UTF-8 path) in a session made by `makeSession` (null: the engine
// cannot start; reported as SpreadsheetNotStarted) and captures it into `model`. Every failure is reported
// through `messenger` with `owner` as the owner of the box; returns false then, and the model
// holds a partial capture that nobody should use. The session is quit and released on every path.
bool CaptureSample(QObject* owner, const std::string& samplePath, Messenger& messenger, TemplateModel& model,
                   const SessionMaker& makeSession);

// The same on a session the caller made (it is quit and released here too).
bool CaptureSample(QObject* owner, const std::string& samplePath, Messenger& messenger, TemplateModel& model,
                   ExcelSession& session);

// The default: the desktop session, into the process-wide template.
bool CaptureSample(QObject* owner, const std::string& samplePath, Messenger& messenger);

}  // namespace quillo
