/*
 * Tries the openers in order, one QProcess at a time: TryNext starts the next command with the
 * folder as its last argument, and its failure to start or its end reaches Ended, which moves on
 * or reports success. done_ is taken with std::exchange before it is called, so each Open reports
 * at most once.
 */
#include "office/FolderOpener.h"

#include <QProcess>

#include <utility>

namespace quillo {

std::vector<FolderOpenerCommand> DesktopFolderOpeners() {
    return {{QStringLiteral("xdg-open"), {}}, {QStringLiteral("gio"), {QStringLiteral("open")}}};
}

FolderOpener::FolderOpener(std::vector<FolderOpenerCommand> openers, QObject* parent)
    : QObject(parent), openers_(std::move(openers)) {}

void FolderOpener::Open(const QString& folder, std::function<void(bool opened)> done) {
    folder_ = folder;
    done_ = std::move(done);
    next_ = 0;
    TryNext();
}

void FolderOpener::TryNext() {
    if (next_ >= openers_.size()) {
        // Every opener used up, or none given: the caller hears false.
        if (auto done = std::exchange(done_, nullptr)) done(false);
        return;
    }
    const FolderOpenerCommand& command = openers_[next_++];
    auto* opener = new QProcess(this);
    // Nothing to read from us; what it prints goes where ours goes.
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(opener, &QProcess::errorOccurred, this, [this, opener](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) Ended(opener, false);  // a crash is told by finished
    });
    connect(opener, &QProcess::finished, this, [this, opener](int code, QProcess::ExitStatus status) {
        Ended(opener, status == QProcess::NormalExit && code == 0);
    });
    // start returns at once; a program that cannot start is reported through errorOccurred.
    opener->start(command.program, QStringList(command.leadingArguments) << folder_);
}

void FolderOpener::Ended(QProcess* opener, bool opened) {
    // deleteLater rather than delete, because Ended runs inside one of this process's own signals.
    opener->deleteLater();
    if (!opened) {
        TryNext();
        return;
    }
    if (auto done = std::exchange(done_, nullptr)) done(true);
}

}  // namespace quillo
