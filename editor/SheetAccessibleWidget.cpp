/*
 * Presents the sheet widget to assistive technology as a table whose only child is the cell under
 * the editor's cursor. A factory installed once builds a SheetInterface for any widget that
 * implements SheetCursorSource. That interface registers a single CursorCell the first time it is
 * asked while a cursor exists, and after that returns it as child 0. CursorCell stores only a
 * guarded pointer to the widget and asks the source for its text and rectangle on every call, so
 * it reports the cell as it is now. AnnounceCursor raises NameChanged, and Focus when focused, on
 * that child.
 */
#include "editor/SheetAccessibleWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace quillo {

namespace {

// The factory and the cell are handed plain widgets; the cast yields null for any widget that does
// not implement SheetCursorSource.
const SheetCursorSource* SourceOf(const QWidget* w) { return dynamic_cast<const SheetCursorSource*>(w); }

// The cursor's cell: no object of its own, its texts and place asked of the sheet each time.
class CursorCell : public QAccessibleInterface {
public:
    explicit CursorCell(QWidget* sheet) : sheet_(sheet) {}

    // Invalid once the widget is destroyed (the QPointer turns null) or while there is no cursor;
    // text and rect then come back empty.
    bool isValid() const override { return sheet_ && SourceOf(sheet_) && SourceOf(sheet_)->HasCursor(); }
    // The cell has no QObject of its own; it exists only as this interface.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return sheet_ ? sheet_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(sheet_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? SourceOf(sheet_)->CursorText() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = SourceOf(sheet_)->CursorRect();
        // CursorRect is in the widget's coordinates; accessibility rectangles are in screen
        // coordinates, so the corner is mapped to global.
        return QRect(sheet_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = true;
        // The cursor cell stands for the selection, so it always reports itself selected; it is
        // focused only while the sheet widget has focus.
        s.selected = true;
        s.focused = sheet_ && sheet_->hasFocus();
        return s;
    }

private:
    QPointer<QWidget> sheet_;
};

class SheetInterface : public QAccessibleWidget {
public:
    explicit SheetInterface(QWidget* sheet) : QAccessibleWidget(sheet, QAccessible::Table) {}
    // The cell interface is owned by the registry once it is registered, so the table removes it
    // when the table itself goes.
    ~SheetInterface() override {
        if (cellId_) QAccessible::deleteAccessibleInterface(cellId_);
    }

    // Zero or one child, depending on whether the source has a cursor at this moment.
    int childCount() const override { return Cell() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? Cell() : nullptr; }
    int indexOfChild(const QAccessibleInterface* c) const override { return c && c == Cell() ? 0 : -1; }
    QAccessibleInterface* focusChild() const override { return widget()->hasFocus() ? Cell() : nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* cell = Cell();
        return cell && cell->rect().contains(x, y) ? cell : nullptr;
    }

private:
    QAccessibleInterface* Cell() const {
        const SheetCursorSource* source = SourceOf(widget());
        if (!source || !source->HasCursor()) return nullptr;
        // Registered lazily, and only once; cellId_ is mutable because Cell is const. Later calls
        // look up the same id, so child 0 keeps the same identity while the cursor moves.
        if (!cellId_) cellId_ = QAccessible::registerAccessibleInterface(new CursorCell(widget()));
        return QAccessible::accessibleInterface(cellId_);
    }

    mutable QAccessible::Id cellId_ = 0;
};

// Returning null for any other object leaves that object to Qt's other factories or its default
// interface.
QAccessibleInterface* SheetFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    return SourceOf(w) ? new SheetInterface(w) : nullptr;
}

}  // namespace

void InstallSheetAccessible() {
    // The static flag makes a second call return without installing the factory twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(&SheetFactory);
}

void AnnounceCursor(QWidget* sheet) {
    // No events are built while accessibility is inactive, or when the widget has no cursor to
    // speak of.
    if (!QAccessible::isActive() || !SourceOf(sheet) || !SourceOf(sheet)->HasCursor()) return;
    QAccessibleEvent name(sheet, QAccessible::NameChanged);
    // Child 0 is the cursor cell, so the event names the cell and not the table.
    name.setChild(0);
    QAccessible::updateAccessibility(&name);
    // A Focus event is raised only while the sheet really has the keyboard focus.
    if (!sheet->hasFocus()) return;
    QAccessibleEvent focus(sheet, QAccessible::Focus);
    focus.setChild(0);
    QAccessible::updateAccessibility(&focus);
}

}  // namespace quillo
