#pragma once
// The two passes over the input files of a run: counting (limit and field-count check) and
// reading into the RecordTable, one value per field cell of the template. Each file may be CP932
// or UTF-8 (see TextEncoding.h); both passes see the CP932 text of the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/TextEncoding.h"

class QObject;

namespace quillo {

class Messenger;
class Progress;
class RecordTable;
struct TemplateModel;

// Counters of the reading pass that belong to the batch driver.
struct ReadState {
    int recordsRead = 0;      // rows stored so far
    int codeFileWarning = 1;  // 1 while no code-file failure has been reported in this run
};

// The n-th field (from 1) of line, split at sep character-wise in CP932 (a trail byte never
// matches). Empty when the line has fewer than n fields or n < 1.
std::string NthField(std::string_view line, int n, char sep = ',');

// The first maxFields fields of line at once (all of them by default; at least one when maxFields
// > 0); field n of it equals NthField(line, n, sep).
void SplitFields(std::string_view line, char sep, std::vector<std::string_view>& fields,
                 size_t maxFields = SIZE_MAX);

// Number of separators in line, found character-wise; a line is a record when this is > 0.
int CountSeparators(std::string_view line, char sep = ',');

// The encoding of each input file as the counting pass found it, in the order of the file list
// (Unknown for a file it did not read), so that the reading pass reads every file the same way
// without reading it once more to find out.
using InputEncodings = std::vector<TextEncoding>;

// Counts the records (lines with a comma) of files in order, at most MaxInputFiles of them, up to
// maxRecordCount (a limit of 0 or less means no limit); fills encodings. The commas of a UTF-8
// file are those of its CP932 text. Messages: InputOpenFailed per file that cannot be opened and
// Utf16NotRead per file in UTF-16 (both skipped), RecordLimitReached when the limit is reached,
// NoReadableData when there is no record (fails), FieldCountsDiffer yes/no when field counts
// differ (no fails). recordCount is set to the count reached, also on failure.
bool CountRecords(const std::vector<std::string>& files, int maxRecordCount, Messenger& messenger,
                  QObject* owner, int& recordCount, InputEncodings& encodings);

// Reads the records of files, each in the encoding counting found, into table (which must have
// RecordCount rows) until table.RecordCount() rows are stored: slot k of a row holds the value
// of the k-th field cell of model. Values of converting cells go through their code files (read
// once per call, i.e. once per run; the template folder is the fall-back location). Resets state
// (recordsRead 0, codeFileWarning 1) first; sets progress position to recordsRead after each
// record. Characters of UTF-8 files and code files that CP932 cannot hold become 〓, and
// NoCp932Form then asks once whether to go on: no fails. Messages go to messenger with
// progress.Owner() as owner.
bool ReadRecords(const std::vector<std::string>& files, const InputEncodings& encodings, const TemplateModel& model,
                 RecordTable& table, Progress& progress, Messenger& messenger, const std::string& templateFolder,
                 ReadState& state);

}  // namespace quillo
