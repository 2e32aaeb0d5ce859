#include "app/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <unistd.h>

#include <optional>

#include <algorithm>

#include "base/ExitCleanup.h"
#include "base/FileNames.h"
#include "base/Messenger.h"
#include "base/ProgramPaths.h"
#include "base/RunFolder.h"
#include "base/Settings.h"

namespace quillo {

bool TakeInputFiles(const std::vector<std::string>& args, std::vector<std::string>& files, Messenger& messenger) {
    files.clear();
    size_t n = args.size();
    if (n > static_cast<size_t>(MaxInputFiles)) {
        messenger.ShowMessage(nullptr, "", StringId::TooManyFiles, StyleInformation);
        n = MaxInputFiles;
    }
    std::vector<std::string> taken;
    for (size_t j = 0; j < n; ++j) {
        std::string entry;
        for (char c : args[j])
            if (c != '"') entry.push_back(c);
        if (entry.empty()) break;
        // The name goes to the file system as the bytes it is; only the messages decode it.
        switch (KindOf(entry)) {
        case FileKind::Missing:
            messenger.ShowMessage(nullptr, DisplayName(entry), StringId::FileNotFound, StyleInformation);
            return false;
        case FileKind::Other:
            // A FIFO or a device would block the reading or never end: it is not read.
            messenger.ShowMessage(nullptr, DisplayName(entry), StringId::NotARegularFile, StyleInformation);
            continue;
        case FileKind::Folder:  // passes here; reading it fails later with its own message
        case FileKind::Regular:
            break;
        }
        // The list holds full paths, so that the output folder does not depend on the
        // working folder of whoever started the program.
        taken.push_back(AbsolutePath(entry));
    }
    files = std::move(taken);
    return true;
}

void SplitOutputFolderAndHeading(const std::string& firstFile, std::string& folder, std::string& heading) {
    const size_t slash = firstFile.rfind('/');
    const size_t p = slash == std::string::npos ? 0 : slash + 1;
    folder = firstFile.substr(0, p);
    const std::string name = firstFile.substr(p);
    const size_t dot = name.rfind('.');
    heading = dot == std::string::npos ? std::string() : name.substr(0, dot);
}

StartPlan PrepareStart(const std::vector<std::string>& args, const std::string& executablePath, Messenger& messenger) {
    StartPlan plan;
    plan.programFolder = ProgramFolderOf(executablePath);
    if (args.empty()) {
        plan.mode = StartMode::Settings;
        return plan;
    }
    if (!TakeInputFiles(args, plan.input.files, messenger)) {
        plan.mode = StartMode::End;
        return plan;
    }
    if (plan.input.files.empty()) {
        // Only an empty first argument: there is nothing to process, as with no arguments. When
        // every file named was skipped, there is nothing to process either, and the run ends.
        const bool firstEmpty = std::all_of(args.front().begin(), args.front().end(), [](char c) { return c == '"'; });
        plan.mode = firstEmpty ? StartMode::Settings : StartMode::End;
        return plan;
    }
    std::string heading;
    SplitOutputFolderAndHeading(plan.input.files.front(), plan.input.outputFolder, heading);
    plan.input.heading = DisplayName(heading);
    plan.mode = StartMode::Batch;
    return plan;
}

QString InstanceLockPath(const QString& appName) {
    // Read here rather than asked of the toolkit, which warns on the terminal when the variable
    // is unset (a login shell, cron). Without it, the folder the session manager makes for the
    // user is the same one the desktop's runs use, so a script and a window still exclude each
    // other.
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = QStringLiteral("/run/user/%1").arg(::getuid());
    if (QFileInfo(dir).isDir() && QFileInfo(dir).isWritable())
        return dir + QLatin1Char('/') + appName + QStringLiteral(".lock");
    // The shared temporary folder: one lock for each user.
    return QString::fromStdString(SystemTempFolder()) + QLatin1Char('/') + appName + QLatin1Char('-') +
           QString::number(::getuid()) + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> TakeInstanceLock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    // Never treat a lock as stale by its age: a settings window may stay open for hours. A lock
    // whose process has died is still recognised and taken over.
    lock->setStaleLockTime(0);
    // A lock file cut short by a signal names no process and, never stale by age, would refuse
    // every later start: while it is written the ending signals wait, and once it is ours they
    // remove it with the rest.
    const exit_cleanup::EndingSignalsHeld held;
    if (!lock->tryLock(0)) return nullptr;
    static std::optional<exit_cleanup::FileToRemove> heldLock;
    heldLock.emplace(QFile::encodeName(path).toStdString());
    return lock;
}

}  // namespace quillo
