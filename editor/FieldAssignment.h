#pragma once
// What the editor changes in a field cell: the field number dropped on it with its label, and
// the code file through which its value is converted.
#include <QPoint>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QObject;

namespace quillo {

class Messenger;
struct TemplateCell;
struct TemplateModel;

// The first field cell, in record order, whose rectangle holds picture point p; -1 for none.
int HitFieldCell(const TemplateModel& model, QPoint p);

// A dropped box written into the cell: field k (1-100) with the label "F%d", the running number
// with "No", or NoField with "未使用". Whatever was dropped, the cell loses its code file.
void AssignField(TemplateCell& cell, uint16_t fieldNumber);

// The first field cell holding p whose field is a CSV field (1-1000); -1 for none. Only such a
// cell can convert its value through a code file.
int CodeCellAt(const TemplateModel& model, QPoint p);

// Why a chosen code file's path cannot be kept: the cell holds the path as at most 259 CP932
// bytes, and a path is refused rather than cut.
enum class CodeFilePathProblem { None, TooLong, NoCp932Form };
CodeFilePathProblem CheckCodeFilePath(const std::string& path);

// A double click on a code cell: a converting cell asks (prefix "コードファイル：" + path + "\n",
// CancelCodeConversion) and on yes stops converting ("F%d"); any other asks `chooseFile` for a
// file (nullopt: the user cancelled) and converts through it ("*F%d"). A path that cannot be
// kept is refused with CodeFilePathTooLong or CodeFilePathNotCp932 (information icon). Returns
// whether the cell changed.
using CodeFileChooser = std::function<std::optional<std::string>()>;  // native UTF-8 path
bool ToggleCodeFile(TemplateCell& cell, Messenger& messenger, QObject* owner, const CodeFileChooser& chooseFile);

}  // namespace quillo
