#pragma once
// The template folder: where the templates, their code files and the sample files live. It is
// decided when the settings window first opens, changed by the user after a write test (and then
// given the sample files that lie beside the program), and opened in the desktop's file manager.
// Every change is stored at once, without the settings window's save button.
#include <functional>
#include <string>
#include <vector>

class QObject;

namespace quillo {

class Messenger;
struct ProgramPaths;

// True when a file can be created in `folder` (with or without its final '/'). The probe is a
// file named "temp" created there exclusively and removed again. A file that already has that
// name is never replaced or removed: a probe of a name of its own is created beside it instead.
bool CanWriteFolder(const std::string& folder);

// The template folder at the settings window's opening. A stored folder is used as it is, even
// one that no longer exists. With none stored (the first start), `programFolder` is taken and
// stored at once when it can be written; otherwise NoTemplateFolder is shown (information icon)
// and the folder stays empty.
std::string LoadTemplateFolder(const std::string& programFolder, Messenger& messenger, QObject* owner);

// True when a template folder is set but no folder is there any more (moved away or deleted).
bool FolderGone(const std::string& folder);

// Says why `folder` cannot hold templates, and that "変更(&H)" chooses another: NoTemplateFolder
// when none is set, the folder + "\n" + FolderGoneChooseAnother when it is gone (both information
// icon). False, saying nothing, when the folder is there.
bool TellFolderUnusable(const std::string& folder, Messenger& messenger, QObject* owner);

// Where the folder dialog starts: at `current` when that folder exists, else the home folder.
std::string FolderDialogStart(const std::string& current);

enum class FolderChange { Cancelled, NotWritable, Changed };

// Makes `chosen` (a folder from the folder dialog; empty when the dialog was cancelled) the
// template folder. A folder that cannot be written is refused with FolderNotWritable (stop icon)
// and nothing changes. Otherwise the folder, with a final '/', becomes paths.templateFolder and
// is stored at once; when it is not the program folder, the sample files are copied into it
// (CopySampleFiles).
FolderChange ChangeTemplateFolder(const std::string& chosen, ProgramPaths& paths, Messenger& messenger, QObject* owner);

// Copies the files of SampleFileList, in order, from folder `from` to folder `to` (both ending
// with '/'). A file that `to` already holds is left as it is, and a file that cannot be copied
// (missing beside the program, no room) is skipped without a message; a copy that fails half-way
// is removed again. Returns the names copied.
std::vector<std::string> CopySampleFiles(const std::string& from, const std::string& to);

// Opens the template folder `folder` in the desktop's file manager through `open` (unset: the desktop's
// handler of the folder's URL, started without a shell). A folder that does not exist, or no
// folder at all, gives the folder + "\n" + FolderMissing (information icon); a file manager that
// cannot be started gives FileManagerFailed (stop icon). True when the file manager was started.
bool ShowTemplateFolder(const std::string& folder, Messenger& messenger, QObject* owner,
                        const std::function<bool(const std::string& folder)>& open = {});

}  // namespace quillo
