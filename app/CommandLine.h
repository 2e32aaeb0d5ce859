#pragma once
// The command line for scripts: quillo --help, quillo --version, and
// quillo --run [--template NAME] [--output print|save|pdf] [--title TEXT] [--sort ORDER] [--group]
// [--group-numbering] FILE...
// Every option also in the form --name=value; "--" ends the options. Only an argument list that
// begins with "--" is read this way: a plain list of files is a drop, as always.
#include <optional>
#include <string>
#include <vector>

#include "base/Settings.h"
#include "base/StringTable.h"

namespace quillo {

struct SortChoice;

enum class CommandKind {
    Help,
    Version,
    Run,
    Refused,  // a wrong option or value: `refusal` says which
};

struct CommandLine {
    CommandKind kind = CommandKind::Refused;
    std::optional<std::string> templateName;
    std::optional<OutputMethod> output;
    std::optional<std::string> title;
    std::optional<std::string> sort;  // as given; its keys are looked up in the template later
    bool group = false;           // a new page for each group of the first key (else as stored)
    bool groupNumbering = false;  // and the running number from 1 in each group (implies group)
    std::optional<int> groupNamePlace;  // where the group's value is printed: a position code, -1 nowhere
    std::vector<std::string> files;

    // Why the command line is refused: the message and its prefix (the option or value).
    StringId refusal = StringId::CliNeedsRun;
    std::string refusalPrefix;
};

// True when the arguments are for the command line rather than a drop: the first one begins
// with "--". Dropped files are full paths, so they never do.
bool IsCommandLine(const std::vector<std::string>& args);

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The sort of a --sort ORDER for a template whose key list is `headings` (UTF-8, in the settings
// window's order): "none", or KEY1[,KEY2][:asc|:desc], each KEY a heading or its number from 1;
// ascending unless ":desc". False with `badKey` set (the whole ORDER when its form is wrong)
// when a key names no heading.
bool ResolveSort(const std::string& order, const std::vector<std::string>& headings, SortChoice& choice,
                 std::string& badKey);

// What --help and --version print (UTF-8, ending with a line break).
std::string HelpText();
std::string VersionText();

}  // namespace quillo
