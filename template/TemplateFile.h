#pragma once
// The ".TLT" template file: the 3888-byte layout block, the cell count as 4 bytes big-endian,
// then count cell records of 536 bytes. Numbers are little-endian (except the count), floats
// IEEE binary64, strings CP932 in fixed arrays written with every byte as held, padding included,
// so a file loaded and written again is identical byte for byte.
#include <QByteArray>

#include <string>

#include "template/TemplateModel.h"

class QObject;

namespace quillo {

class Messenger;

inline constexpr int TemplateLayoutBytes = 3888;
inline constexpr int TemplateCountBytes = 4;
inline constexpr int TemplateHeaderBytes = TemplateLayoutBytes + TemplateCountBytes;  // 3892
inline constexpr int TemplateCellBytes = 536;

// Reads the file at `path` (UTF-8) into `model`. The model is replaced only when the whole
// file was read; on any failure it is left as it was and a message has been shown:
// open failure (path + "\n" + OpenFailed), a file shorter than its count requires
// (TemplateTruncated), a count above the table's capacity (TemplateTooManyCells), or values the
// model cannot hold (TemplateOutOfRange: more than 100 columns or rows, more than 30 rows per
// tier, a tier below row 100, a cell outside the 100 x 100 sheet, more than 100 field cells), all
// with the stop icon.
bool LoadTemplate(const std::string& path, TemplateModel& model, Messenger& messenger, QObject* owner = nullptr);

// Writes `model` to `path` (UTF-8). The bytes go to a temporary file in the same folder that
// replaces the target only when complete, so a failed save leaves an existing file intact.
// Failures: cannot create (CreateFailed, information icon), writing or replacing fails
// (WriteFailed, stop).
bool WriteTemplate(const std::string& path, const TemplateModel& model, Messenger& messenger, QObject* owner = nullptr);

// The file image of `model` (its first cellCount cells); empty when cellCount exceeds the
// table's capacity.
QByteArray EncodeTemplate(const TemplateModel& model);

}  // namespace quillo
