#pragma once
// The editor's cell cursor: the cell of the sheet picture that keys act on when the picture has
// the focus. It stands on one of the template's cells and moves to the neighbouring cell in the
// direction of an arrow key, so that merged cells are one step.
#include <string>

namespace quillo {

struct TemplateCell;
struct TemplateModel;

enum class CursorMove { Left, Right, Up, Down };

// Where the cursor starts: the first red cell, else the first cell; -1 for a template without
// cells.
int FirstCursorCell(const TemplateModel& model);

// The cell next to `from` in that direction: of the cells beside it that share a row (or, up and
// down, a column) with it, the nearest; `from` itself when there is none.
int MoveCursor(const TemplateModel& model, int from, CursorMove move);

// What a cell holds: a CSV field, the running number, or nothing.
enum class HeldField { None, Field, RunningNumber };
HeldField FieldHeld(const TemplateCell& cell);

}  // namespace quillo
