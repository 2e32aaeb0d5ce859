#include "app/ScriptedRun.h"

#include <QLockFile>

#include <exception>
#include <new>
#include <ostream>
#include <vector>

#include "app/Startup.h"
#include "base/AppName.h"
#include "base/Cp932.h"
#include "base/FileNames.h"
#include "base/ProcessState.h"
#include "base/Progress.h"
#include "base/QuietProgress.h"
#include "base/Settings.h"
#include "batch/BatchRun.h"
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
// case aside, as the settings window preselects); without it, the stored name as it stands.
bool ChooseTemplate(const CommandLine& cmd, const std::string& folder, std::string& name, Messenger& messenger) {
    if (!cmd.templateName) {
        name = settings::TemplateName.Read();
        return true;
    }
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

// The --sort keys, looked up in the key list of the template (loaded here, as the settings window
// loads it to offer its keys).
bool ChooseSort(const std::string& order, const std::string& folder, const std::string& name, SortChoice& choice,
                Messenger& messenger) {
    TemplateModel& tpl = CurrentTemplate();
    if (!LoadTemplate(TemplatePath(folder, name), tpl, messenger)) return false;
    std::vector<std::string> headings;
    for (const std::string& heading : tpl.FieldHeadings()) headings.push_back(cp932::ToUtf8Lossy(heading));
    std::string badKey;
    if (ResolveSort(order, headings, choice, badKey)) return true;
    messenger.ShowMessage(nullptr, "「" + badKey + "」", StringId::CliBadSortKey, StyleStop);
    return false;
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

int Run(const CommandLine& cmd, const std::string& executablePath, std::ostream& out, Messenger& messenger) {
    const std::unique_ptr<QLockFile> lock = TakeInstanceLock(InstanceLockPath(ApplicationName()));
    if (!lock) {
        messenger.ShowMessage(nullptr, "", StringId::AlreadyRunning, StyleStop);
        return ExitLocked;
    }
    try {
        CurrentTemplate();  // the cell table, allocated once for the whole process
    } catch (const std::bad_alloc&) {
        messenger.ShowMessage(nullptr, "", StringId::OutOfMemory, StyleStop);
        return ExitOutputFailed;
    }

    // The method first: a run that could only end in a window is refused before any work.
    const OutputMethod method = cmd.output ? *cmd.output : static_cast<OutputMethod>(settings::ListOutputMethod.Read());
    if (method != OutputMethod::PrintOnly && method != OutputMethod::SaveAsFile && method != OutputMethod::SaveAsPdf) {
        messenger.ShowMessage(nullptr, "", StringId::CliShowRefused, StyleStop);
        return ExitInputRefused;
    }

    ProcessState& state = Process();
    state.maxRecordCount = settings::RecordLimit.Read();
    const size_t slash = executablePath.rfind('/');
    state.programFolder = slash == std::string::npos ? std::string("./") : executablePath.substr(0, slash + 1);
    if (!TakeInputFiles(cmd.files, state.inputFileList, messenger) || state.inputFileList.empty()) return ExitInputRefused;
    std::string defaultHeading;
    SplitOutputFolderAndHeading(state.inputFileList.front(), state.outputFolder, defaultHeading);
    // The heading dialog would insist on a heading; here there is no one to ask.
    const std::string heading = cmd.title ? *cmd.title : DisplayName(defaultHeading);
    if (heading.empty()) {
        messenger.ShowMessage(nullptr, "", StringId::NoHeading, StyleStop);
        return ExitInputRefused;
    }
    if (method != OutputMethod::PrintOnly && !UsableFileName(heading)) {
        messenger.ShowMessage(nullptr, "「" + heading + "」", StringId::CliTitleNotFileName, StyleStop);
        return ExitInputRefused;
    }

    const std::string folder = settings::TemplateFolder.Read();
    BatchChoices choices;
    choices.method = method;
    std::string name;
    if (!ChooseTemplate(cmd, folder, name, messenger)) return ExitInputRefused;
    choices.templateName = name;
    if (cmd.sort) {
        SortChoice sort;
        if (name.empty() || !ChooseSort(*cmd.sort, folder, name, sort, messenger)) {
            if (name.empty()) messenger.ShowMessage(nullptr, "", StringId::NoTemplate, StyleInformation);
            return ExitInputRefused;
        }
        choices.sort = sort;
    }

    QuietProgress progress;
    BatchHooks hooks;
    hooks.confirmHeading = [](std::string&, int) { return HeadingGoOn; };
    hooks.delivery = DesktopDelivery();
    BatchRun run(messenger, progress, std::move(hooks), heading);
    run.SetChoices(std::move(choices));
    try {
        run.Start();
    } catch (const std::exception& ex) {
        // What escapes the list generator is a failed print or conversion; its text says why.
        messenger.ShowText(nullptr, ex.what(), ApplicationName().toStdString(), StyleStop);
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

int StreamMessenger::ShowText(QObject*, const std::string& text, const std::string&, int style) {
    err_ << ErrorLines(text) << std::flush;
    return style == StyleYesNoQuestion ? AnswerYes : AnswerOk;
}

int RunCommandLine(const CommandLine& cmd, const std::string& executablePath, std::ostream& out, std::ostream& err) {
    StreamMessenger messenger(err);
    switch (cmd.kind) {
    case CommandKind::Help: out << HelpText() << std::flush; return ExitListMade;
    case CommandKind::Version: out << VersionText() << std::flush; return ExitListMade;
    case CommandKind::Refused: messenger.ShowMessage(nullptr, cmd.refusalPrefix, cmd.refusal, StyleStop); return ExitInputRefused;
    case CommandKind::Run: break;
    }
    const int status = Run(cmd, executablePath, out, messenger);
    if (status == ExitInputRefused || status == ExitOutputFailed)
        messenger.ShowMessage(nullptr, "", StringId::CliListNotMade, StyleStop);
    return status;
}

}  // namespace quillo
