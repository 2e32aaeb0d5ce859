#pragma once
// What one batch run is asked to do, made whole by whoever starts it (the progress window from
// the settings, the command line from its options) and handed to BatchRun: the files, the
// choices, the template loaded once, and the rules that answer the run's questions.
#include <optional>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "list/ListOutput.h"
#include "template/TemplateModel.h"

class QObject;

namespace quillo {

class Messenger;

// The dropped or named files: in order, at most MaxInputFiles, full paths.
struct RunInput {
    std::vector<std::string> files;
    std::string outputFolder;  // folder of the first file, ends with '/' (empty without one)
    std::string heading;       // the default list heading, UTF-8
};

// The choices of a run, each from the settings unless the command line gave its own.
struct ListChoices {
    std::string templateName;  // UTF-8, as the template list shows it
    ListOutput output;         // the output method and how the list is printed
    SortChoice sort;
    GroupChoice group;
    int recordLimit = 1000;    // TblMax: records read at most (0: no limit)
};

// The choices as the settings hold them now.
ListChoices ChoicesFromSettings();

struct ListRequest {
    RunInput input;
    std::string templateFolder;  // ends with '/'
    ListChoices choices;
    TemplateModel tpl;           // choices.templateName of templateFolder, loaded
    // The answers to the run's questions (heading, record selection, saving elsewhere), its
    // display and the session the list is built in.
    BatchHooks hooks;
};

// A template name and folder a run can load from: NoTemplate (information) without a name,
// NoTemplateFolder without a folder, the folder + TemplateFolderGone when it is not there (both
// stop). False after the message, with `end` set.
bool TemplateChoiceUsable(const std::string& name, const std::string& folder, Messenger& messenger, QObject* owner,
                          BatchEnd& end);

// Every page holds tiersPerPage records: a template without tiers has no page to put a record
// on (NoTiersPerPage, stop). False after the message, with `end` set.
bool TemplateHasTiers(const TemplateModel& tpl, Messenger& messenger, QObject* owner, BatchEnd& end);

// The request of a drop: `input`, the settings' choices, their template folder and the template
// loaded from it, in this order of checks (TemplateChoiceUsable, the loader, TemplateHasTiers).
// Empty, after the message that says why, when the template cannot be used; `end` tells which.
std::optional<ListRequest> RequestFromSettings(RunInput input, BatchHooks hooks, Messenger& messenger, QObject* owner,
                                               BatchEnd& end);

}  // namespace quillo
