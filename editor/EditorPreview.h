#pragma once
// Page 1 of the list as the template being edited would print it, for the editor's preview: the
// first records of the CSV dropped on the editor read through the template as it stands now
// (unsaved assignments and code files included), or without a CSV one record a tier whose cells
// show their field names (F1, F2, ...; "No" cells their running number), so that a template maker
// sees whether the texts fit their cells before saving.
#include <cstdint>
#include <memory>
#include <string>

#include "data/RecordTable.h"
#include "template/TemplateModel.h"

class QObject;

namespace quillo {

class Messenger;

// The records of page 1: as many as the page has tiers. `csvPath` empty: the field names. Null,
// after the reader's message, when the CSV cannot be read.
std::unique_ptr<RecordTable> PageOneRecords(const TemplateModel& model, const std::string& csvPath,
                                            const std::string& templateFolder, Messenger& messenger, QObject* owner);

// The value a field cell shows without a CSV: "F" and its field number, the running-number
// placeholder for a "No" cell, nothing for a cell without a field.
std::string FieldNameValue(uint16_t fieldNumber);

}  // namespace quillo
