/*
 * Sets which field a template cell holds and whether it converts through a code file. The hit
 * tests return the first field cell, in table order, whose stored rectangle contains the point.
 * AssignField rewrites the cell's shown text and drops any code file. ToggleCodeFile either
 * cancels a conversion after a yes/no question, or asks the chooser for a path, checks that its
 * CP932 form fits, and labels the cell "*F".
 */
#include "editor/FieldAssignment.h"

#include <algorithm>

#include "base/Cp932.h"
#include "base/Messenger.h"
#include "editor/FieldPalette.h"
#include "editor/SheetPicture.h"
#include "template/TemplateModel.h"

namespace quillo {

namespace {

// Fields a code file can convert: CSV fields, never the running number.
constexpr uint16_t kLastCodeField = 1000;

std::string FieldLabel(uint16_t fieldNumber, bool converting) {
    return (converting ? "*F" : "F") + std::to_string(fieldNumber);
}

template <class Match>
int FirstFieldCell(const TemplateModel& model, QPoint p, Match match) {
    // The first match wins, so a cell earlier in the table shadows later ones at the same point.
    const int count = std::min<int>(model.layout.cellCount, CellTableCapacity);
    for (int i = 0; i < count; ++i) {
        const TemplateCell& cell = model.cells[i];
        if (cell.isFieldCell == 1 && match(cell) && StoredRect(cell).Contains(p)) return i;
    }
    return -1;
}

void ClearCodeFile(TemplateCell& cell) {
    cell.codeConversion = 0;
    SetFixedString(cell.codeFilePath, "");
}

}  // namespace

int HitFieldCell(const TemplateModel& model, QPoint p) {
    return FirstFieldCell(model, p, [](const TemplateCell&) { return true; });
}

void AssignField(TemplateCell& cell, uint16_t fieldNumber) {
    cell.fieldNumber = fieldNumber;
    if (fieldNumber == RunningNumberField)
        SetFixedString(cell.text, "No");
    else if (fieldNumber == NoField)
        SetFixedString(cell.text, cp932::FromUtf8(StringText(StringId::Unused)).value_or(""));
    else
        SetFixedString(cell.text, FieldLabel(fieldNumber, false));
    ClearCodeFile(cell);
}

int CodeCellAt(const TemplateModel& model, QPoint p) {
    return FirstFieldCell(model, p, [](const TemplateCell& c) {
        return c.fieldNumber >= 1 && c.fieldNumber <= kLastCodeField;
    });
}

CodeFilePathProblem CheckCodeFilePath(const std::string& path) {
    const std::optional<std::string> bytes = cp932::FromUtf8(path);
    if (!bytes) return CodeFilePathProblem::NoCp932Form;
    // The length checked is that of the CP932 form, which can differ from the UTF-8 one; a form of
    // CodeFilePathSize bytes or more is rejected.
    if (bytes->size() > CodeFilePathSize - 1) return CodeFilePathProblem::TooLong;
    return CodeFilePathProblem::None;
}

bool ToggleCodeFile(TemplateCell& cell, Messenger& messenger, QObject* owner, const CodeFileChooser& chooseFile) {
    if (cell.codeConversion != 0) {
        const std::string path = cp932::ToUtf8Lossy(FixedString(cell.codeFilePath));
        // Any answer other than Yes leaves the conversion in place and returns false.
        if (messenger.ShowMessage(owner, "コードファイル：" + path + "\n", StringId::CancelCodeConversion,
                                  StyleYesNoQuestion) != AnswerYes)
            return false;
        SetFixedString(cell.codeFilePath, "");
        SetFixedString(cell.text, FieldLabel(cell.fieldNumber, false));
        cell.codeConversion = 0;
        return true;
    }
    // A missing chooser, a cancelled choice or an empty path each return false without a message.
    const std::optional<std::string> chosen = chooseFile ? chooseFile() : std::nullopt;
    if (!chosen || chosen->empty()) return false;
    switch (CheckCodeFilePath(*chosen)) {
    case CodeFilePathProblem::TooLong:
        messenger.ShowMessage(owner, "", StringId::CodeFilePathTooLong, StyleInformation);
        return false;
    case CodeFilePathProblem::NoCp932Form:
        messenger.ShowMessage(owner, "", StringId::CodeFilePathNotCp932, StyleInformation);
        return false;
    case CodeFilePathProblem::None:
        break;
    }
    // The path passed CheckCodeFilePath with None, so its CP932 form exists here.
    SetFixedString(cell.codeFilePath, *cp932::FromUtf8(*chosen));
    SetFixedString(cell.text, FieldLabel(cell.fieldNumber, true));
    cell.codeConversion = 1;
    return true;
}

}  // namespace quillo
