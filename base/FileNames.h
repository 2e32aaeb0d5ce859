#pragma once
// File names are bytes on this system: a path reaches the file system exactly as it came (from
// the command line, a drop or a folder listing), whatever its encoding, and is decoded only to
// be shown. Names from archives made on Windows are often CP932.
#include <string>
#include <string_view>

namespace quillo {

// A path as text for the screen (UTF-8): unchanged when it is valid UTF-8, else decoded as CP932,
// else with the bytes that fit neither shown as U+FFFD.
std::string DisplayName(std::string_view bytes);

// The file name of path (what follows its last '/') as text for the screen, as DisplayName.
std::string DisplayFileName(std::string_view path);

enum class FileKind {
    Missing,  // nothing of that name (or it cannot be looked at)
    Regular,  // a regular file, or a link to one
    Folder,
    Other,    // a FIFO, a device or a socket: never read as input
};

// What `path` names, links followed.
FileKind KindOf(const std::string& path);

// True when anything has the name `path`: a link counts, even one that leads nowhere.
bool NameTaken(const std::string& path);

// `path` made absolute against the current folder; its bytes are kept as they are.
std::string AbsolutePath(const std::string& path);

// Reads at most `limit` bytes of the regular file `path` into `out`. False when it cannot be
// opened, is not a regular file (opening never waits on a FIFO) or a read fails.
bool ReadRegularFile(const std::string& path, size_t limit, std::string& out);

// The running program's own path, as bytes.
std::string ExecutablePath();

}  // namespace quillo
