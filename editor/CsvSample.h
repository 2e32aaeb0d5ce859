#pragma once
// A CSV file dropped on the editor: which of the dropped items is the one file to read, and the
// reading of its first three lines into the field palette.
#include <string>
#include <vector>

class QObject;

namespace quillo {

class Messenger;
struct FieldPalette;

struct DroppedItem {
    std::string path;  // native UTF-8 path
    bool isDirectory = false;
};

// Folders are passed over; the first other item is the file, and any further one means more
// than one file was dropped.
struct DroppedFile {
    enum class Kind { Nothing, OneFile, MoreThanOne } kind = Kind::Nothing;
    std::string path;  // the file for OneFile
};
DroppedFile ChooseDroppedFile(const std::vector<DroppedItem>& items);

// Reads at most three lines of `path` into the palette: each line's comma count + 1 (at most
// 100) becomes the field count, so the last line read decides it, and its fields become that
// line's sample values. Values of lines and fields the file does not have are empty. The file may
// be CP932 or UTF-8 (see TextEncoding.h); the values are CP932 either way.
// Outcomes and messages: the file cannot be opened (path + "\n" + OpenFailed, stop icon; the
// palette is unchanged); the file is UTF-16 text (path + Utf16NotRead, stop icon; the palette is
// unchanged); a line without a comma (NotCommaSeparated, information icon; the field count is 0
// afterwards, so no F box can be dragged).
enum class CsvSampleResult { Read, OpenFailed, Utf16, NotCommaSeparated };
CsvSampleResult ReadCsvSample(const std::string& path, FieldPalette& palette, Messenger& messenger, QObject* owner);

}  // namespace quillo
