/*
 * Implements the template folder's operations with POSIX file calls and Qt's desktop services. A
 * folder comes from settings or, on first start, from the program folder once a write probe
 * succeeds. A change passes the same probe, is stored at once and is followed by copying the
 * sample files the folder lacks. Each failure is reported through Messenger with a string id and
 * an icon style, and folders get a final '/' before they are stored or joined with file names.
 */
#include "settings/TemplateFolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/FileNames.h"
#include "base/Messenger.h"
#include "base/ProgramPaths.h"
#include "base/Settings.h"

namespace quillo {

namespace {

// Appends '/' only when it is missing, so "a" and "a/" both give "a/"; an empty string gives "/".
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Copies one file into a new file at `to`, which must not exist yet; the new file is removed
// again when the copy does not complete.
bool CopyNewFile(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st;
    // Only a regular file is copied; a folder of that name fails here, before the target exists,
    // so nothing has to be removed.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    // O_EXCL makes the open fail when `to` has appeared since the caller's NameTaken check, so an
    // existing file is never truncated.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        // Reads until end of file (0); an interrupted read is retried, and any other error ends
        // the copy as failed.
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // A write may take fewer bytes than asked, so the rest of the chunk is written from `done`
        // on: 65536 read and 40000 written leaves 25536 for the next call.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    ::close(in);
    // A write error can first show at close, so a failed close also fails the copy.
    if (::close(out) != 0) ok = false;
    if (!ok) ::unlink(to.c_str());  // ours: created exclusively above
    return ok;
}

bool OpenInFileManager(const std::string& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

}  // namespace

bool CanWriteFolder(const std::string& folder) {
    if (folder.empty()) return false;
    const std::string dir = WithSlash(folder);
    const std::string probe = dir + "temp";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());  // a failed removal changes nothing about the answer
        return true;
    }
    // Any error other than an existing name, such as a missing permission or folder, means the
    // folder cannot be written.
    if (errno != EEXIST) return false;
    // Someone's own "temp" is there: it stays untouched, and a probe of a unique name answers.
    std::string unique = dir + "temp.XXXXXX";
    // mkstemp fills in the X's with a name that does not exist yet and creates it exclusively, so
    // the existing "temp" is left alone.
    fd = ::mkstemp(unique.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(unique.c_str());
    return true;
}

std::string LoadTemplateFolder(const std::string& programFolder, Messenger& messenger, QObject* owner) {
    std::string folder = settings::TemplateFolder.Read();
    // A stored folder is returned without checking that it still exists.
    if (!folder.empty()) return folder;
    if (CanWriteFolder(programFolder)) {
        folder = WithSlash(programFolder);
        settings::TemplateFolder.Write(folder);
    } else {
        messenger.ShowMessage(owner, "", StringId::NoTemplateFolder, StyleInformation);
    }
    return folder;
}

// An empty folder counts as unset rather than gone; TellFolderUnusable reports it separately.
bool FolderGone(const std::string& folder) { return !folder.empty() && KindOf(folder) != FileKind::Folder; }

bool TellFolderUnusable(const std::string& folder, Messenger& messenger, QObject* owner) {
    // Returns true whenever a message was shown, so the caller can tell an unusable folder from a
    // usable one.
    if (folder.empty()) {
        messenger.ShowMessage(owner, "", StringId::NoTemplateFolder, StyleInformation);
        return true;
    }
    if (!FolderGone(folder)) return false;
    messenger.ShowMessage(owner, folder + "\n", StringId::FolderGoneChooseAnother, StyleInformation);
    return true;
}

std::string FolderDialogStart(const std::string& current) {
    if (KindOf(current) == FileKind::Folder) return current;
    return QDir::homePath().toStdString();
}

FolderChange ChangeTemplateFolder(const std::string& chosen, ProgramPaths& paths, Messenger& messenger, QObject* owner) {
    if (chosen.empty()) return FolderChange::Cancelled;
    const std::string folder = WithSlash(chosen);
    if (!CanWriteFolder(folder)) {
        messenger.ShowMessage(owner, "", StringId::FolderNotWritable, StyleStop);
        return FolderChange::NotWritable;
    }
    paths.templateFolder = folder;
    settings::TemplateFolder.Write(folder);
    // Both sides carry a final '/', so choosing the program folder with or without it skips the
    // copy; the list of copied names is not used here.
    if (folder != WithSlash(paths.programFolder)) CopySampleFiles(WithSlash(paths.programFolder), folder);
    return FolderChange::Changed;
}

std::vector<std::string> CopySampleFiles(const std::string& from, const std::string& to) {
    std::vector<std::string> copied;
    for (const std::string& name : SampleFileList()) {
        const std::string target = to + name;
        // NameTaken is checked first, and CopyNewFile's exclusive create also refuses a name that
        // appears in between.
        if (NameTaken(target)) continue;  // never overwritten
        if (CopyNewFile(from + name, target)) copied.push_back(name);
    }
    return copied;
}

bool ShowTemplateFolder(const std::string& folder, Messenger& messenger, QObject* owner,
                        const std::function<bool(const std::string&)>& open) {
    if (KindOf(folder) != FileKind::Folder) {
        messenger.ShowMessage(owner, folder + "\n", StringId::FolderMissing, StyleInformation);
        return false;
    }
    // An injected `open` replaces the desktop handler; a false result from either gives
    // FileManagerFailed.
    const bool started = open ? open(folder) : OpenInFileManager(folder);
    if (!started) messenger.ShowMessage(owner, "", StringId::FileManagerFailed, StyleStop);
    return started;
}

}  // namespace quillo
