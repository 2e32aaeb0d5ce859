#pragma once
// Saving the edited template: the name, the questions about the field assignment, the question
// before an existing file is replaced, and the write. The checks warn; with yes to every
// question any assignment is saved.
#include <string>

class QObject;

namespace quillo {

class Messenger;
struct TemplateModel;

// Goes through the field cells in record order, passing over the running number: the first
// unassigned cell asks UnassignedFieldCells once, every repeat of a field number asks
// "[ F%d ] " + DuplicateFieldNumbers. False as soon as a question is answered no.
bool ConfirmFieldAssignment(const TemplateModel& model, Messenger& messenger, QObject* owner);

// Saves `model` as `name` (UTF-8, as typed) in `folder`. Stops, with the editor left as it is,
// on: a name empty but for blanks (EnterTemplateName), a name that is not one file name
// (TemplateNameNotFileName) or has no CP932 form (TemplateNameNotCp932), is too long for a file name (TemplateNameTooLong), no template folder
// (NoTemplateFolder), a question answered no, or a failed write (WriteTemplate's message; an
// existing file is then left as it was). True when the file was written.
bool SaveTemplate(const std::string& folder, const std::string& name, const TemplateModel& model,
                  Messenger& messenger, QObject* owner);

}  // namespace quillo
