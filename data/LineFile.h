#pragma once
// Reads a CP932 text file line by line in large blocks. A line ends at LF; a CR directly before
// the LF is not part of it. A Ctrl-Z byte (0x1A) ends the file. Lines may be of any length;
// bytes are returned exactly as they stand.
#include <memory>
#include <string>
#include <string_view>

namespace quillo {

class LineFile {
public:
    LineFile() = default;
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Opens path (bytes, as the file system has it) for reading. False when it cannot be opened
    // or is not a regular file (a folder, FIFO or device counts as a file that cannot be opened;
    // opening never waits).
    bool Open(const std::string& path);
    // Why the last Open failed: errno of the refused open (EACCES without permission), EISDIR for a
    // folder, EINVAL for anything else that is not a regular file.
    int OpenError() const { return openError_; }
    // The next line, valid until the next call; false at the end of the file. A read error
    // after opening ends the file early.
    bool NextLine(std::string_view& line);
    void Close();

    // Reads the whole file as lines (for small files such as code files). False when it cannot
    // be opened.
    template <class F>
    static bool ForEachLine(const std::string& path, F&& f) {
        LineFile file;
        if (!file.Open(path)) return false;
        std::string_view line;
        while (file.NextLine(line)) f(line);
        return true;
    }

private:
    bool Fill();

    int fd_ = -1;
    int openError_ = 0;
    bool eof_ = false;
    std::unique_ptr<char[]> buf_;  // not zero-filled: only [0, size_) is ever read
    size_t capacity_ = 0;
    size_t size_ = 0;
    size_t pos_ = 0;  // start of the next line
};

}  // namespace quillo
