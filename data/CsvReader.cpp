#include "data/CsvReader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <new>

#include "base/Cp932.h"
#include "base/FileNames.h"
#include "base/Messenger.h"
#include "base/ProgramPaths.h"
#include "base/Progress.h"
#include "base/StringTable.h"
#include "data/CodeConversion.h"
#include "data/LineFile.h"
#include "data/LostCharacters.h"
#include "data/RecordTable.h"
#include "template/TemplateModel.h"

namespace quillo {

namespace {

// The message for an input file that could not be opened: a lack of permission and a folder are
// named as such; any other failure asks whether another program holds the file.
StringId OpenFailure(const LineFile& file) {
    switch (file.OpenError()) {
    case EACCES:
    case EPERM: return StringId::InputNotPermitted;
    case EISDIR: return StringId::InputIsFolder;
    default: return StringId::InputOpenFailed;
    }
}

// What a field cell puts into its slot.
struct SlotSource {
    int fieldNumber;  // 0 nothing, RunningNumberField the placeholder, else a CSV field
    bool convert;
    std::string codeFilePath;
    bool resolved = false;             // code file looked up (on the first record)
    const CodeTable* table = nullptr;  // null when it could not be opened
};

std::vector<SlotSource> SlotSources(const TemplateModel& model) {
    std::vector<SlotSource> out;
    const int cells = std::min<int>(model.CellCount(), static_cast<int>(model.cells.size()));
    for (int i = 0; i < cells && static_cast<int>(out.size()) < SlotsPerRecord; ++i) {
        const TemplateCell& c = model.cells[i];
        if (c.isFieldCell != 1) continue;
        SlotSource s{c.fieldNumber, false, {}};
        if (s.fieldNumber != 0 && s.fieldNumber != RunningNumberField && c.codeConversion != 0) {
            s.convert = true;
            s.codeFilePath = FixedString(c.codeFilePath);
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Calls onByte(position, isSeparator) for every separator byte of text, telling whether it is a
// separator character-wise. A separator byte (below 0x40, so never a valid trail byte) found by
// memchr is a real separator unless the byte before it starts a double-byte character. Any byte
// that cannot start one ends a character, so only the run of lead-byte values directly before the
// hit needs looking at: an odd run means its last byte is a lead byte and the separator byte is
// its trail. onByte returns false to stop the scan.
template <class F>
inline void ScanSeparatorBytes(std::string_view text, char sep, F&& onByte) {
    const char* p = text.data();
    const size_t n = text.size();
    size_t boundary = 0;  // a known character start
    size_t from = 0;
    while (from < n) {
        const void* hit = std::memchr(p + from, sep, n - from);
        if (!hit) return;
        const size_t j = static_cast<const char*>(hit) - p;
        size_t run = 0;
        while (j - run > boundary && cp932::IsLeadByte(static_cast<unsigned char>(p[j - run - 1]))) ++run;
        if (!onByte(j, run % 2 == 0)) return;
        boundary = from = j + 1;
    }
}

// Calls onSep(position) for every separator of text, found character-wise; onSep returns false to
// stop the scan.
template <class F>
inline void ScanSeparators(std::string_view text, char sep, F&& onSep) {
    ScanSeparatorBytes(text, sep, [&](size_t pos, bool isSeparator) { return !isSeparator || onSep(pos); });
}

// The commas of line read as UTF-8 (every comma byte, as in its CP932 text) and read as CP932, in
// one scan: until a file's bytes tell its encoding, its lines are counted both ways.
void CountCommasBothWays(std::string_view line, int& asUtf8, int& asCp932) {
    asUtf8 = asCp932 = 0;
    ScanSeparatorBytes(line, ',', [&](size_t, bool isSeparator) {
        ++asUtf8;
        asCp932 += isSeparator;
        return true;
    });
}

}  // namespace

void SplitFields(std::string_view line, char sep, std::vector<std::string_view>& fields, size_t maxFields) {
    fields.clear();
    if (maxFields == 0) return;
    size_t start = 0;
    bool cut = false;
    ScanSeparators(line, sep, [&](size_t pos) {
        fields.push_back(line.substr(start, pos - start));
        start = pos + 1;
        cut = fields.size() == maxFields;
        return !cut;
    });
    if (!cut) fields.push_back(line.substr(start));
}

std::string NthField(std::string_view line, int n, char sep) {
    if (n < 1) return std::string();
    size_t start = 0;
    for (int i = 1;; ++i) {
        const size_t end = cp932::FindChar(line, sep, start);
        if (i == n)
            return std::string(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return std::string();
        start = end + 1;
    }
}

int CountSeparators(std::string_view line, char sep) {
    int count = 0;
    ScanSeparators(line, sep, [&](size_t) {
        ++count;
        return true;
    });
    return count;
}

namespace {

// One pass's walk over the input files: in order, at most MaxInputFiles, up to the first empty
// entry. A file that cannot be opened is reported and passed over; readFile(index, file) returns
// false to end the pass.
template <class F>
void ForEachInputFile(const std::vector<std::string>& files, Messenger& messenger, QObject* owner, F&& readFile) {
    const size_t n = std::min(files.size(), static_cast<size_t>(MaxInputFiles));
    for (size_t i = 0; i < n && !files[i].empty(); ++i) {
        LineFile file;
        if (!file.Open(files[i])) {
            messenger.ShowMessage(owner, DisplayName(files[i]), OpenFailure(file), StyleStop);
            continue;
        }
        if (!readFile(i, file)) return;
    }
}

void ReportUtf16(const std::string& path, Messenger& messenger, QObject* owner) {
    messenger.ShowMessage(owner, DisplayName(path), StringId::Utf16NotRead, StyleStop);
}

// ---------------------------------------------------------------- counting

// Records counted, with their smallest and largest field count.
struct Tally {
    int records = 0;
    int smallest = INT_MAX;
    int largest = 0;

    void AddRecord(int fields) {
        ++records;
        smallest = std::min(smallest, fields);
        largest = std::max(largest, fields);
    }
    void Add(const Tally& other) {
        records += other.records;
        smallest = std::min(smallest, other.smallest);
        largest = std::max(largest, other.largest);
    }
};

// Counts the records of one file. Until its bytes decide the file's encoding, the lines are
// counted both ways: as CP932 (where a lead byte hides the comma after it) and as UTF-8 (where
// every comma byte is a comma, and stays one in the CP932 text). Counting ends where the count of
// the encoding the file has so far fills the room left under the limit; the bytes up to there
// decide, and the reading pass reads no further either.
class FileCounter {
public:
    explicit FileCounter(int room) : room_(room) {}

    // Counts the next line; false when the file need not be read any further.
    bool Count(std::string_view line) {
        line = recognizer_.Take(line);
        switch (recognizer_.Encoding()) {
            case TextEncoding::Utf16: return false;
            case TextEncoding::Utf8:
                if (recognizer_.ByMark()) {
                    AddLine(utf8_, static_cast<int>(std::count(line.begin(), line.end(), ',')));
                } else {
                    int asUtf8, asCp932;
                    CountCommasBothWays(line, asUtf8, asCp932);
                    AddLine(utf8_, asUtf8);
                    AddLine(cp932_, asCp932);
                }
                break;
            default: AddLine(cp932_, CountSeparators(line)); break;
        }
        return !Full(Current());
    }

    // The encoding the lines counted have (an empty file reads as CP932).
    TextEncoding Encoding() const {
        return recognizer_.Encoding() == TextEncoding::Unknown ? TextEncoding::Cp932 : recognizer_.Encoding();
    }
    const Tally& Result() const { return Current(); }
    bool FilledTheRoom() const { return Full(Current()); }

private:
    void AddLine(Tally& tally, int commas) {
        if (commas > 0 && !Full(tally)) tally.AddRecord(commas + 1);
    }
    bool Full(const Tally& tally) const { return tally.records >= room_; }
    const Tally& Current() const { return Encoding() == TextEncoding::Utf8 ? utf8_ : cp932_; }

    EncodingRecognizer recognizer_;
    int room_;
    Tally cp932_, utf8_;
};

bool CountRecordsIn(const std::vector<std::string>& files, int maxRecordCount, Messenger& messenger,
                    QObject* owner, int& recordCount, InputEncodings& encodings) {
    encodings.assign(files.size(), TextEncoding::Unknown);
    recordCount = 0;
    Tally total;
    const bool limited = maxRecordCount > 0;
    ForEachInputFile(files, messenger, owner, [&](size_t i, LineFile& file) {
        FileCounter counter(limited ? maxRecordCount - total.records : INT_MAX);
        std::string_view line;
        while (file.NextLine(line) && counter.Count(line)) {
        }
        encodings[i] = counter.Encoding();
        if (encodings[i] == TextEncoding::Utf16) {
            ReportUtf16(files[i], messenger, owner);
            return true;
        }
        total.Add(counter.Result());
        recordCount = total.records;
        if (!counter.FilledTheRoom()) return true;
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "%d件\n", maxRecordCount);
        messenger.ShowMessage(owner, prefix, StringId::RecordLimitReached, StyleInformation);
        return false;
    });
    if (total.records == 0) {
        messenger.ShowMessage(owner, "", StringId::NoReadableData, StyleInformation);
        return false;
    }
    if (total.smallest != total.largest) {
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "[%d ～ %d] ", total.smallest, total.largest);
        if (messenger.ShowMessage(owner, prefix, StringId::FieldCountsDiffer, StyleYesNoQuestion) != AnswerYes)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- reading

// The reading pass: the records of the files, in order, one row each, until the table is full.
class RecordReader {
public:
    RecordReader(const TemplateModel& model, RecordTable& table, Progress& progress, Messenger& messenger,
                 const std::string& templateFolder, ReadState& state)
        : table_(table),
          progress_(progress),
          messenger_(messenger),
          owner_(progress.Owner()),
          state_(state),
          sources_(SlotSources(model)),
          placeholder_(PlaceholderText()),
          neededFields_(NeededFields(sources_)),
          converter_(templateFolder, messenger, owner_, state.codeFileWarning, &lost_) {
        fields_.reserve(128);
    }

    bool Read(const std::vector<std::string>& files, const InputEncodings& encodings) {
        if (!TableFull())
            ForEachInputFile(files, messenger_, owner_, [&](size_t i, LineFile& file) {
                ReadFile(files[i], i < encodings.size() ? encodings[i] : TextEncoding::Unknown, file);
                return !TableFull();
            });
        return ConfirmLostCharacters(lost_, messenger_, owner_);
    }

private:
    static std::string PlaceholderText() {
        const char* text = LoadStringText(StringId::SerialNoPlaceholder);
        return cp932::FromUtf8(text ? text : "[Serial No]").value_or("[Serial No]");
    }

    // Only the fields some cell takes are split off (at least two, to tell a record): a line of
    // millions of commas costs no more memory than the line itself.
    static size_t NeededFields(const std::vector<SlotSource>& sources) {
        size_t needed = 2;
        for (const SlotSource& s : sources)
            if (s.fieldNumber != RunningNumberField) needed = std::max<size_t>(needed, s.fieldNumber);
        return needed;
    }

    bool TableFull() const { return state_.recordsRead >= table_.RecordCount(); }

    void ReadFile(const std::string& path, TextEncoding encoding, LineFile& file) {
        std::string_view line;
        if (!file.NextLine(line)) return;
        const TextEncoding marked = EncodingByMark(line);
        if (encoding == TextEncoding::Unknown) {
            // A file that counting could not open is known by its mark alone.
            encoding = marked == TextEncoding::Unknown ? TextEncoding::Cp932 : marked;
            if (encoding == TextEncoding::Utf16) ReportUtf16(path, messenger_, owner_);
        }
        if (encoding == TextEncoding::Utf16) return;  // told when it was counted
        if (marked == TextEncoding::Utf8) line.remove_prefix(Utf8Mark.size());
        LineDecoder decoder(encoding, DisplayFileName(path), &lost_);
        int lineNumber = 1;
        do {
            // A UTF-8 line without a comma byte is no record: it is neither converted nor told.
            if (encoding != TextEncoding::Utf8 || line.find(',') != std::string_view::npos)
                StoreRecord(decoder.Decode(line, lineNumber));
            ++lineNumber;
        } while (!TableFull() && file.NextLine(line));
    }

    // Stores the line in the next row when it is a record (has a comma).
    void StoreRecord(std::string_view line) {
        SplitFields(line, ',', fields_, neededFields_);
        if (fields_.size() < 2) return;
        const int row = state_.recordsRead;
        for (size_t k = 0; k < sources_.size(); ++k) StoreSlot(sources_[k], table_.Slot(row, static_cast<int>(k)));
        ++state_.recordsRead;
        progress_.SetPosition(state_.recordsRead);
    }

    void StoreSlot(SlotSource& source, std::string& slot) {
        if (source.fieldNumber == 0) {
            slot.clear();
            return;
        }
        if (source.fieldNumber == RunningNumberField) {
            slot = placeholder_;
            return;
        }
        const size_t n = source.fieldNumber;
        const std::string_view value = n <= fields_.size() ? fields_[n - 1] : std::string_view();
        const std::string* converted = source.convert ? Convert(source, value) : nullptr;
        if (converted)
            slot = *converted;
        else
            slot.assign(value);
    }

    // The value converted through the cell's code file (loaded on the first record), or nullptr
    // when the file has no line for it or cannot be read.
    const std::string* Convert(SlotSource& source, std::string_view value) {
        if (!source.resolved) {
            source.table = converter_.TableFor(source.codeFilePath);
            source.resolved = true;
        }
        return source.table ? source.table->Find(value) : nullptr;
    }

    RecordTable& table_;
    Progress& progress_;
    Messenger& messenger_;
    QObject* owner_;
    ReadState& state_;
    std::vector<SlotSource> sources_;
    const std::string placeholder_;
    const size_t neededFields_;
    LostCharacters lost_;
    CodeConverter converter_;
    std::vector<std::string_view> fields_;
};

}  // namespace

bool CountRecords(const std::vector<std::string>& files, int maxRecordCount, Messenger& messenger,
                  QObject* owner, int& recordCount, InputEncodings& encodings) {
    try {
        return CountRecordsIn(files, maxRecordCount, messenger, owner, recordCount, encodings);
    } catch (const std::bad_alloc&) {
        // A line too long to hold in memory.
        messenger.ShowMessage(owner, "", StringId::OutOfMemory, StyleStop);
        return false;
    }
}

bool ReadRecords(const std::vector<std::string>& files, const InputEncodings& encodings, const TemplateModel& model,
                 RecordTable& table, Progress& progress, Messenger& messenger, const std::string& templateFolder,
                 ReadState& state) {
    state.recordsRead = 0;
    state.codeFileWarning = 1;
    try {
        RecordReader reader(model, table, progress, messenger, templateFolder, state);
        return reader.Read(files, encodings);
    } catch (const std::bad_alloc&) {
        messenger.ShowMessage(progress.Owner(), "", StringId::OutOfMemory, StyleStop);
        return false;
    }
}

}  // namespace quillo
