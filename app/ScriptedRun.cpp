#include "app/ScriptedRun.h"

#include <QLockFile>

#include <exception>
#include <new>
#include <ostream>
#include <vector>

#include "app/Startup.h"
#include "base/Failure.h"
#include "base/AppName.h"
#include "base/Cp932.h"
#include "base/FileNames.h"
#include "base/Progress.h"
#include "base/QuietProgress.h"
#include "base/Settings.h"
#include "batch/BatchRun.h"
#include "batch/ListRequest.h"
#include "list/ListDelivery.h"
#include "manage/TemplateList.h"
#include "office/DesktopSession.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"
#include "template/TemplatePath.h"

namespace quillo {

namespace {

const char* const kCommandName = "quillo: ";

// The template to run, as the template folder lists it: --template is looked up there (letter
// case aside, as the settings window preselects); without it, `name` stays the stored one.
bool ChooseTemplate(const CommandLine& cmd, const std::string& folder, std::string& name, Messenger& messenger) {
    if (!cmd.templateName) return true;
    const std::string wanted = UpperCaseName(*cmd.templateName);
    for (const std::string& listed : ListTemplateNames(folder)) {
        if (UpperCaseName(listed) == wanted) {
            name = listed;
            return true;
        }
    }
    messenger.ShowMessage(nullptr, "「" + *cmd.templateName + "」", StringId::CliTemplateNotFound, StyleStop);
    return false;
}

// The --sort keys, looked up in the key list of the template, as the settings window offers it.
bool ChooseSort(const std::string& order, const TemplateModel& tpl, SortChoice& choice, Messenger& messenger) {
    std::vector<std::string> headings;
    for (const std::string& heading : tpl.FieldHeadings()) headings.push_back(cp932::ToUtf8Lossy(heading));
    std::string badKey;
    if (ResolveSort(order, headings, choice, badKey)) return true;
    messenger.ShowMessage(nullptr, "「" + badKey + "」", StringId::CliBadSortKey, StyleStop);
    return false;
}

// True when --template names a template file rather than a name of the template folder's list:
// a path, or a name that ends in ".TLT" (any letter case).
bool NamesTemplateFile(const std::string& value) {
    if (value.find('/') != std::string::npos) return true;
    return value.size() > 4 && UpperCaseName(value.substr(value.size() - 4)) == ".TLT";
}

// The template of the run into `request`, loaded once, with the --sort keys looked up in it. With
// --sort it is loaded and its keys resolved first, and the folder and the tiers are checked after:
// the messages come in that order. A template file named by --template is loaded from where it
// is, and its folder is the run's template folder (its code files lie beside it). False after the
// message that says why.
bool TakeTemplate(const CommandLine& cmd, ListRequest& request, Messenger& messenger) {
    ListChoices& choices = request.choices;
    BatchEnd refused = BatchEnd::NoTemplateName;
    if (cmd.templateName && NamesTemplateFile(*cmd.templateName)) {
        const std::string& path = *cmd.templateName;
        const size_t slash = path.rfind('/');
        request.templateFolder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        choices.templateName = file.substr(0, file.rfind('.'));
        if (!LoadTemplate(path, request.tpl, messenger)) return false;
        if (cmd.sort && !ChooseSort(*cmd.sort, request.tpl, choices.sort, messenger)) return false;
        return TemplateHasTiers(request.tpl, messenger, nullptr, refused);
    }
    request.templateFolder = settings::TemplateFolder.Read();
    const std::string& folder = request.templateFolder;
    // Before the settings window was ever opened no folder is set: say so, and the two ways out.
    if (folder.empty()) {
        messenger.ShowMessage(nullptr, "", StringId::CliNoTemplateFolder, StyleStop);
        return false;
    }
    if (!ChooseTemplate(cmd, folder, choices.templateName, messenger)) return false;
    const std::string& name = choices.templateName;
    if (cmd.sort) {
        if (name.empty()) {
            messenger.ShowMessage(nullptr, "", StringId::NoTemplate, StyleInformation);
            return false;
        }
        if (!LoadTemplate(TemplatePath(folder, name), request.tpl, messenger)) return false;
        if (!ChooseSort(*cmd.sort, request.tpl, choices.sort, messenger)) return false;
        if (!TemplateChoiceUsable(name, folder, messenger, nullptr, refused)) return false;
    } else {
        if (!TemplateChoiceUsable(name, folder, messenger, nullptr, refused)) return false;
        if (!LoadTemplate(TemplatePath(folder, name), request.tpl, messenger)) return false;
    }
    return TemplateHasTiers(request.tpl, messenger, nullptr, refused);
}

// The exit status of a run that went through its steps.
int StatusOf(const BatchRun& run) {
    switch (run.End()) {
    case BatchEnd::TableNotAllocated:
    case BatchEnd::ListFailed: return ExitOutputFailed;
    case BatchEnd::Generated: break;
    default: return ExitInputRefused;
    }
    switch (run.Delivered()) {
    case ListDelivered::Printed:
    case ListDelivered::Saved: return ExitListMade;
    case ListDelivered::Declined: return ExitInputRefused;
    default: return ExitOutputFailed;
    }
}

int Run(const CommandLine& cmd, std::ostream& out, Messenger& messenger) {
    const std::unique_ptr<QLockFile> lock = TakeInstanceLock(InstanceLockPath(ApplicationName()));
    if (!lock) {
        messenger.ShowMessage(nullptr, "", StringId::AlreadyRunning, StyleStop);
        return ExitLocked;
    }
    // The request, with its cell table, is made before any work: a shortage is told first.
    std::unique_ptr<ListRequest> request;
    try {
        request = std::make_unique<ListRequest>();
    } catch (const std::bad_alloc&) {
        messenger.ShowMessage(nullptr, "", StringId::OutOfMemory, StyleStop);
        return ExitOutputFailed;
    }

    // The method first: a run that could only end in a window is refused before any work.
    ListChoices& choices = request->choices;
    choices = ChoicesFromSettings();
    const OutputMethod method = cmd.output ? *cmd.output : choices.output.method;
    if (method != OutputMethod::PrintOnly && method != OutputMethod::SaveAsFile && method != OutputMethod::SaveAsPdf) {
        messenger.ShowMessage(nullptr, "", StringId::CliShowRefused, StyleStop);
        return ExitInputRefused;
    }
    choices.output.method = method;
    if (cmd.groupNamePlace) choices.output.groupNamePosition = *cmd.groupNamePlace;

    RunInput& input = request->input;
    if (!TakeInputFiles(cmd.files, input.files, messenger) || input.files.empty()) return ExitInputRefused;
    std::string defaultHeading;
    SplitOutputFolderAndHeading(input.files.front(), input.outputFolder, defaultHeading);
    // The heading dialog would insist on a heading; here there is no one to ask.
    input.heading = cmd.title ? *cmd.title : DisplayName(defaultHeading);
    if (input.heading.empty()) {
        messenger.ShowMessage(nullptr, "", StringId::NoHeading, StyleStop);
        return ExitInputRefused;
    }
    if (method != OutputMethod::PrintOnly && !UsableFileName(input.heading)) {
        messenger.ShowMessage(nullptr, "「" + input.heading + "」", StringId::CliTitleNotFileName, StyleStop);
        return ExitInputRefused;
    }

    if (!TakeTemplate(cmd, *request, messenger)) return ExitInputRefused;
    // The groups are the first key's runs of equal values: without a sort there are none.
    if (cmd.group) {
        if (!choices.sort.on) {
            messenger.ShowMessage(nullptr, "", StringId::CliGroupNeedsSort, StyleStop);
            return ExitInputRefused;
        }
        choices.group.newPagePerGroup = true;
        choices.group.numberPerGroup = choices.group.numberPerGroup || cmd.groupNumbering;
    }

    request->hooks.confirmHeading = [](std::string&, int) { return HeadingGoOn; };
    request->hooks.delivery = DesktopDelivery();
    QuietProgress progress;
    BatchRun run(messenger, progress, *request);
    try {
        run.Run();
    } catch (...) {
        // What escapes the list generator is a failed print or conversion, told by its cause;
        // anything else is a fault of the program, told as one.
        TellCaughtFailure(messenger, nullptr);
        return ExitOutputFailed;
    }
    const int status = StatusOf(run);
    if (status == ExitListMade && !run.SavedFile().empty()) out << run.SavedFile() << '\n';
    return status;
}

}  // namespace

std::string ErrorLines(const std::string& text, const std::string& lastLineEnd) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n' || c == '\r')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        out += kCommandName + lines[i];
        if (i + 1 == lines.size() && !lastLineEnd.empty()) out += ' ' + lastLineEnd;
        out += '\n';
    }
    if (out.empty() && !lastLineEnd.empty()) out = kCommandName + lastLineEnd + '\n';
    return out;
}

int StreamMessenger::ShowMessage(QObject*, const std::string& prefix, StringId id, int style) {
    const char* text = LoadStringText(id);
    if (!text) return AnswerNone;
    if (style != StyleYesNoQuestion) {
        err_ << ErrorLines(prefix + text) << std::flush;
        return AnswerOk;
    }
    // Every question a run can meet is answered "go on" (see the header), and the answer is said.
    err_ << ErrorLines(prefix + text, StringText(StringId::CliAnsweredYes)) << std::flush;
    return AnswerYes;
}

int RunCommandLine(const CommandLine& cmd, std::ostream& out, std::ostream& err) {
    StreamMessenger messenger(err);
    switch (cmd.kind) {
    case CommandKind::Help: out << HelpText() << std::flush; return ExitListMade;
    case CommandKind::Version: out << VersionText() << std::flush; return ExitListMade;
    case CommandKind::Refused: messenger.ShowMessage(nullptr, cmd.refusalPrefix, cmd.refusal, StyleStop); return ExitInputRefused;
    case CommandKind::Run: break;
    }
    const int status = Run(cmd, out, messenger);
    if (status == ExitInputRefused || status == ExitOutputFailed)
        messenger.ShowMessage(nullptr, "", StringId::CliListNotMade, StyleStop);
    return status;
}

}  // namespace quillo
