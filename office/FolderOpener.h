#pragma once
// A folder opened with the desktop's default handler, from a program without widgets (the notice
// helper, office/SavedListNotice.h). The openers are tried in turn, each started with an argument
// list (never a shell), until one starts and ends with status 0; the caller hears whether any did.
// Waits in the event loop: nothing blocks.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QProcess;

namespace quillo {

// A program that opens what it is given as its last argument.
struct FolderOpenerCommand {
    QString program;
    QStringList leadingArguments;
};

// The desktop's openers in the order tried: xdg-open, then GIO's "gio open" (which answers where
// xdg-open finds no handler of its own).
std::vector<FolderOpenerCommand> DesktopFolderOpeners();

class FolderOpener : public QObject {
    Q_OBJECT
public:
    explicit FolderOpener(std::vector<FolderOpenerCommand> openers = DesktopFolderOpeners(), QObject* parent = nullptr);

    // Opens `folder`; `done` hears true once an opener has ended well, false when none could start
    // or each ended with an error. One opening at a time.
    void Open(const QString& folder, std::function<void(bool opened)> done);

private:
    void TryNext();
    void Ended(QProcess* opener, bool opened);

    std::vector<FolderOpenerCommand> openers_;
    QString folder_;
    std::function<void(bool)> done_;
    size_t next_ = 0;
};

}  // namespace quillo
