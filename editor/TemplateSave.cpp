/*
 * Checks and saves an edited template, stopping at the first refusal or "no" answer. SaveTemplate
 * checks the name through CheckTemplateName and NameRefusal, then requires a folder, then asks
 * ConfirmFieldAssignment's questions, then asks before replacing an existing file, and only then
 * calls WriteTemplate. Every refusal is shown before any question is asked. The model is only
 * read.
 */
#include "editor/TemplateSave.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "base/Messenger.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"
#include "template/TemplateName.h"
#include "template/TemplatePath.h"

namespace quillo {

namespace {

// The message that refuses a name, or nullopt for a usable one.
std::optional<StringId> NameRefusal(TemplateNameProblem problem) {
    // Each problem maps to one message; None leaves the switch and falls through to nullopt below.
    switch (problem) {
    case TemplateNameProblem::Empty:
        return StringId::EnterTemplateName;
    case TemplateNameProblem::NotOneFileName:
        return StringId::TemplateNameNotFileName;
    case TemplateNameProblem::NoCp932Form:
        return StringId::TemplateNameNotCp932;
    case TemplateNameProblem::TooLong:
        return StringId::TemplateNameTooLong;
    case TemplateNameProblem::None:
        break;
    }
    return std::nullopt;
}

}  // namespace

bool ConfirmFieldAssignment(const TemplateModel& model, Messenger& messenger, QObject* owner) {
    // One flag per field number 0..0xFFFF. A number is marked on its first cell, so each later
    // cell with that number asks a question.
    std::vector<bool> seen(0x10000, false);
    bool askedUnassigned = false;
    // Clamping to CellTableCapacity keeps a layout count larger than the table from reading past
    // it.
    const int count = std::min<int>(model.layout.cellCount, CellTableCapacity);
    for (int i = 0; i < count; ++i) {
        const TemplateCell& cell = model.cells[i];
        // Cells whose isFieldCell is anything but 1, and running-number cells, take no part in the
        // checks.
        if (cell.isFieldCell != 1 || cell.fieldNumber == RunningNumberField) continue;
        if (cell.fieldNumber == 0) {
            // Several unassigned cells still give one question; after a yes the rest are passed
            // over.
            if (askedUnassigned) continue;
            askedUnassigned = true;
            if (messenger.ShowMessage(owner, "", StringId::UnassignedFieldCells, StyleYesNoQuestion) != AnswerYes)
                return false;
            continue;
        }
        if (!seen[cell.fieldNumber]) {
            seen[cell.fieldNumber] = true;
            continue;
        }
        // For example, field 3 on three cells gives "[ F3 ] " twice, once for the second cell and
        // once for the third.
        const std::string prefix = "[ F" + std::to_string(cell.fieldNumber) + " ] ";
        if (messenger.ShowMessage(owner, prefix, StringId::DuplicateFieldNumbers, StyleYesNoQuestion) != AnswerYes)
            return false;
    }
    return true;
}

bool SaveTemplate(const std::string& folder, const std::string& name, const TemplateModel& model,
                  Messenger& messenger, QObject* owner) {
    // An empty or blank name is refused here, before the folder or any question is looked at.
    if (const auto refusal = NameRefusal(CheckTemplateName(name))) {
        messenger.ShowMessage(owner, "", *refusal, StyleInformation);
        return false;
    }
    if (folder.empty()) {
        // Without a folder the file would land wherever the program happened to start.
        messenger.ShowMessage(owner, "", StringId::NoTemplateFolder, StyleInformation);
        return false;
    }
    if (!ConfirmFieldAssignment(model, messenger, owner)) return false;
    const std::string path = TemplatePath(folder, name);
    std::error_code ec;
    // If exists fails it sets ec and returns false, so the overwrite question is skipped and
    // WriteTemplate meets the problem.
    if (std::filesystem::exists(std::filesystem::path(path), ec) &&
        messenger.ShowMessage(owner, "", StringId::OverwriteFile, StyleYesNoQuestion) != AnswerYes)
        return false;
    // True only if WriteTemplate reports success.
    return WriteTemplate(path, model, messenger, owner);
}

}  // namespace quillo
