#pragma once
// The sheet picture as a screen reader meets it: one table whose exposed cell is the editor's
// cell cursor, read as its address, whether it is red, the field it holds and its text. The
// picture itself is a painting; only the cursor's cell is told.
#include <QRect>
#include <QString>

class QWidget;

namespace quillo {

// What the widget that shows the picture tells of its cursor.
class SheetCursorSource {
public:
    virtual ~SheetCursorSource() = default;
    virtual bool HasCursor() const = 0;
    virtual QString CursorText() const = 0;  // what is read of the cursor's cell
    virtual QRect CursorRect() const = 0;    // the widget's coordinates
};

// Makes every widget that is a SheetCursorSource read as the sheet with its cursor cell. Called
// once, after the application object is made (again: nothing happens).
void InstallSheetAccessible();

// Tells a screen reader that the cursor moved or its cell changed (the focus is on the cell when
// the sheet has it).
void AnnounceCursor(QWidget* sheet);

}  // namespace quillo
