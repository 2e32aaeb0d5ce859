#!/usr/bin/python3
"""A template made from the sample workbook by key presses alone, in the real executable.

From the settings window: template management (Alt+T), a new template (Alt+N) from the sample
workbook typed into the file dialog, the read contents confirmed (Enter), the CSV file opened
(Alt+O) instead of dropped, then on the sheet picture: the cell cursor moved by the arrows, F1
assigned to the first red cell by typing 1 and Enter, the running number to the next red cell by
N, and a red cell that held nothing given F2 and taken off again by Delete. Saved (Alt+S) under a
new name; the saved file must hold exactly these fields. The cursor's cell is read through the
AT-SPI bus as a screen reader reads it.

    editor_by_keys.py QUILLO [SCREENSHOT.png]

Exit status 77 (skipped) when pyatspi, Xvfb, dbus-run-session or the office suite is missing.
"""
import os
import shutil
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessibility_world import (World, WalkFailure, fail_unless, on_private_bus, pyatspi,  # noqa: E402
                                 reexec_on_private_bus, skip)

if __name__ == "__main__" and not on_private_bus():
    if not shutil.which("soffice") and not shutil.which("libreoffice"):
        skip("LibreOffice is not installed: the sample workbook cannot be read")
    sys.exit(reexec_on_private_bus())

from accessibility_walk import figures  # noqa: E402

SAMPLE = "講習受講希望者一覧表(１段2行).xls"
NEW_NAME = "keyboard"
LAYOUT_BYTES = 3888
CELL_BYTES = 536
RUNNING_NUMBER = 1001


def column_name(column):
    name = ""
    column += 1
    while column:
        column, rest = divmod(column - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def template_fields(path):
    """{address: (isFieldCell, fieldNumber)} of the cells of a template file."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack(">I", data[LAYOUT_BYTES:LAYOUT_BYTES + 4])[0]
    cells = {}
    for i in range(count):
        at = LAYOUT_BYTES + 4 + i * CELL_BYTES
        column, row = struct.unpack("<ii", data[at + 16:at + 24])
        is_field = struct.unpack("<i", data[at + 264:at + 268])[0]
        field = struct.unpack("<H", data[at + 268:at + 270])[0]
        cells.setdefault("%s%d" % (column_name(column), row + 1), (is_field, field))
    return cells


def address(announced):
    return announced.split("、")[0]


def cursor_cell(world, timeout=5):
    """The name of the sheet's focused cell, as a screen reader reads it."""
    def focused_cell():
        editor = world.window("テンプレート編集")
        sheets = world.find(editor, lambda a: a.getRole() == pyatspi.ROLE_TABLE)
        fail_unless(sheets, "the sheet picture is not exposed as a table")
        if sheets[0].childCount != 1:
            return None
        cell = sheets[0].getChildAtIndex(0)
        return cell.name if cell.getState().contains(pyatspi.STATE_FOCUSED) else None
    return wait_for(focused_cell, "the sheet's cursor cell with the focus", timeout=timeout)


def wait_for(predicate, what, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    raise WalkFailure("waited in vain for " + what)


def main():
    exe = sys.argv[1]
    shot = sys.argv[2] if len(sys.argv) > 2 else None
    with World(exe) as world:
        world.start([])
        world.window("クイロ")
        world.keys("クイロ", "alt+t")
        world.window("テンプレート管理")
        world.keys("テンプレート管理", "alt+n")
        world.window("Select Excel File")
        # Paths typed in ASCII: the file dialog is given what a keyboard types anywhere.
        sample = os.path.join(world.data, "sample.xls")
        shutil.copy(os.path.join(world.templates, SAMPLE), sample)
        csv = os.path.join(world.data, "applicants.csv")
        shutil.copy(world.csv, csv)
        world.type("Select Excel File", sample)
        world.keys("Select Excel File", "Return")
        contents = world.window("読取り内容", timeout=120)  # the office suite converts the sample first
        count, named, distinct, _ = figures("読取り内容", contents)
        fail_unless(distinct == count, "controls of the read contents without a name of their own")
        world.keys("読取り内容", "Return")
        world.gone("読取り内容")

        world.keys("テンプレート編集", "alt+o")
        world.window("Select CSV File")
        world.type("Select CSV File", csv)
        world.keys("Select CSV File", "Return")
        world.gone("Select CSV File")
        # Tab on to the sheet.
        for _ in range(12):
            try:
                cursor_cell(world, timeout=0.5)
                break
            except WalkFailure:
                world.keys("テンプレート編集", "Tab")
        first = cursor_cell(world)
        fail_unless("赤文字のセル" in first, "the cursor does not start on a red cell: " + first)
        world.keys("テンプレート編集", "1", "Return")
        fail_unless("F1" in cursor_cell(world), "F1 not assigned: " + cursor_cell(world))

        # The next red cell to the right takes the running number.
        world.keys("テンプレート編集", "Right")
        second = cursor_cell(world)
        fail_unless(second != first and "赤文字のセル" in second, "no red cell right of the first: " + second)
        world.keys("テンプレート編集", "n")
        fail_unless("連番" in cursor_cell(world), "the running number not assigned: " + cursor_cell(world))
        # One more red cell: F2 given, then taken off by Delete.
        world.keys("テンプレート編集", "Right")
        third = cursor_cell(world)
        if "赤文字のセル" in third and third != second:
            world.keys("テンプレート編集", "2", "Return", "Delete")
            fail_unless("項目: なし" in cursor_cell(world), "Delete did not take the field off: " + cursor_cell(world))
        world.keys("テンプレート編集", "Left")
        if shot:
            world.screenshot(shot)

        # The name: Tab from the sheet wraps round to it.
        world.keys("テンプレート編集", "Tab", "ctrl+a")
        world.type("テンプレート編集", NEW_NAME)
        world.keys("テンプレート編集", "alt+s")
        # The red cells left without a field are asked about: Enter answers yes.
        end = time.time() + 30
        while time.time() < end:
            try:
                world.window("テンプレート編集", timeout=0.5)
            except WalkFailure:
                break
            try:
                world.window("Quillo", timeout=0.5)
                world.keys("Quillo", "Return")
            except WalkFailure:
                pass
        world.gone("テンプレート編集")
        world.keys("テンプレート管理", "Escape")
        world.wait_ended()

        saved = os.path.join(world.templates, NEW_NAME + ".TLT")
        fail_unless(os.path.exists(saved), "no template saved as " + saved)
        cells = template_fields(saved)
        held = {a: field for a, (is_field, field) in cells.items() if is_field == 1 and field}
        print("fields held by red cells:", held)
        fail_unless(held == {address(first): 1, address(second): RUNNING_NUMBER},
                    "the red cells hold %s, not F1 at %s and the running number at %s"
                    % (held, address(first), address(second)))
    print("the template made by keys holds F1 and the running number")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except WalkFailure as failure:
        print("FAILED: %s" % failure)
        sys.exit(1)
