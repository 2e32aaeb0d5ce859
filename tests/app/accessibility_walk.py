#!/usr/bin/python3
"""Reads Quillo's windows as a screen reader does, through the AT-SPI bus.

The real executable runs on its own Xvfb display with a private session bus and Qt's
accessibility switched on. Each window a user meets is opened as a user would open it, and every
control that can take the focus is listed with its role, name and whether a label is linked to
it. The walk fails when one of them has no name.

    accessibility_walk.py QUILLO [--report] [--tree WINDOW]

--report prints the figures without failing; --tree prints the whole tree of one window
(設定画面, テンプレート管理, テンプレート編集, 見出しの確認, 処理中, 印刷プレビュー, 出力要否判断) as text, as a
screen reader would read it. A combo box named by the item it shows, and two controls of a window
with the same name, count as controls without a name of their own. Exit status 77 (skipped)
when pyatspi, Xvfb or dbus-run-session is missing.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessibility_world import EventLog, World, on_private_bus, pyatspi, reexec_on_private_bus  # noqa: E402

if __name__ == "__main__" and not on_private_bus():
    sys.exit(reexec_on_private_bus())

# Roles whose children are items rather than controls of the window.
ITEM_HOLDERS = {pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_COMBO_BOX,
                pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TREE, pyatspi.ROLE_MENU, pyatspi.ROLE_SPIN_BUTTON}


def controls(acc, inside_items=False):
    """The focusable, showing accessibles under acc, not entering item holders."""
    found = []
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        states = child.getState()
        if states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING):
            found.append(child)
        if child.getRole() not in ITEM_HOLDERS:
            found += controls(child)
    return found


def items(combo):
    """The texts of a combo box's items, read from its list."""
    texts = set()
    for i in range(combo.childCount):
        view = combo.getChildAtIndex(i)
        for j in range(view.childCount if view else 0):
            item = view.getChildAtIndex(j)
            if item is not None:
                texts.add(item.name)
    return texts


def own_name(acc):
    """The control's name, empty when it only repeats the item a combo box shows."""
    name = (acc.name or "").strip()
    if acc.getRole() == pyatspi.ROLE_COMBO_BOX and name in items(acc):
        return ""
    return name


def labelled(acc):
    return any(r.getRelationType() == pyatspi.RELATION_LABELLED_BY for r in acc.getRelationSet())


def figures(title, window):
    """Controls, those with a name of their own, those whose name no other control has, those
    with a linked label."""
    rows = [(c.getRoleName(), own_name(c), labelled(c), c.description or "") for c in controls(window)]
    names = [r[1] for r in rows if r[1]]
    named = len(names)
    distinct = sum(1 for n in names if names.count(n) == 1)
    links = sum(1 for r in rows if r[2])
    print("== %s: %d controls, %d named, %d distinct, %d with a linked label"
          % (title, len(rows), named, distinct, links))
    for role, name, link, desc in rows:
        mark = "  " if name and names.count(name) == 1 else "!!"
        print("%s %-14s %s%s%s" % (mark, role, name or "(no name)", "  [label]" if link else "",
                                   "  — " + desc.replace("\n", " ") if desc else ""))
    return len(rows), named, distinct, links


def tree_text(acc, depth=0):
    """What a screen reader says of acc and everything under it, one line each."""
    lines = []
    states = acc.getState()
    parts = [acc.getRoleName(), acc.name or ""]
    try:
        value = acc.queryValue().currentValue
        parts.append("値 %g" % value)
    except NotImplementedError:
        pass
    if states.contains(pyatspi.STATE_CHECKED):
        parts.append("(チェックあり)")
    if states.contains(pyatspi.STATE_FOCUSED):
        parts.append("(フォーカス)")
    if not states.contains(pyatspi.STATE_ENABLED) and acc.getRole() != pyatspi.ROLE_LABEL:
        parts.append("(使用不可)")
    if acc.description:
        parts.append("— " + acc.description.replace("\n", " "))
    if states.contains(pyatspi.STATE_SHOWING) or depth == 0:
        lines.append("  " * depth + " ".join(p for p in parts if p))
        if acc.getRole() not in (pyatspi.ROLE_COMBO_BOX,):
            for i in range(acc.childCount):
                child = acc.getChildAtIndex(i)
                if child is not None:
                    lines += tree_text(child, depth + 1)
    return lines


def print_table(world, window):
    """The record table as a screen reader reads it: its size and its first row's cells."""
    tables = world.find(window, lambda a: a.getRole() == pyatspi.ROLE_TABLE)
    if not tables:
        print("== no table")
        return
    table = tables[0]
    t = table.queryTable()
    print("== table %s: %d rows, %d columns" % (table.name, t.nRows, t.nColumns))
    for column in range(min(t.nColumns, 4)):
        cell = t.getAccessibleAt(0, column)
        states = cell.getState()
        marks = [s for s, flag in (("checkable", pyatspi.STATE_CHECKABLE), ("checked", pyatspi.STATE_CHECKED))
                 if states.contains(flag)]
        print("   [0,%d] %s %s" % (column, cell.name, " ".join(marks)))


def main():
    args = sys.argv[1:]
    exe = args[0]
    report = "--report" in args
    tree = args[args.index("--tree") + 1] if "--tree" in args else None
    results = {}
    with World(exe) as world:
        def walk(title, label=None):
            window = world.window(title)
            if tree == (label or title):
                print("\n".join(tree_text(window)))
            results[label or title] = figures(label or title, window)
            return window

        # The settings window, template management and the editor of a sample template.
        world.start([])
        walk("クイロ", "設定画面")
        world.press("クイロ", "テンプレート管理(&T)")
        manager = walk("テンプレート管理")
        world.select_first(manager)
        world.press("テンプレート管理", "修正(&U)")
        walk("テンプレート編集")
        world.close("テンプレート編集")
        world.press("テンプレート管理", "設定画面へ(&B)")
        world.gone("テンプレート管理")
        world.close("クイロ")
        world.wait_ended()

        # A run: the progress window, the heading and the record selection, then the list saved,
        # what the progress window announces heard on the way.
        events = EventLog(["object:property-change:accessible-name", "object:property-change:accessible-value",
                           "object:property-change:accessible-description", "object:value-changed"])
        world.idle = events.pump
        world.start([world.csv])
        walk("見出しの確認")
        walk("クイロ", "処理中")
        # The preview of the pages, closed again: back to the heading.
        world.control("見出しの確認", "プレビュー")
        world.keys("見出しの確認", "alt+v")
        walk("印刷プレビュー")
        world.keys("印刷プレビュー", "Escape")
        world.gone("印刷プレビュー")
        # A message box: the heading emptied.
        world.keys("見出しの確認", "ctrl+a", "BackSpace", "alt+z")
        box = world.window("Quillo")
        print("== the message box\n" + "\n".join(tree_text(box)))
        world.keys("Quillo", "Return")
        world.gone("Quillo")
        world.type("見出しの確認", "walk")
        world.press("見出しの確認", "１件ずつ出力の要否を判断する(&S)")
        selection = walk("出力要否判断")
        print_table(world, selection)
        world.keys("出力要否判断", "Return")
        world.wait_ended()
        events.close()
        # A screen reader speaks the progress bar's changes with its name.
        told = [e for e in events.heard if e[1] == "progress bar"]
        print("== the progress bar's changes heard: %d" % len(told))
        kinds = {}
        for kind, role, name, detail in told:
            kinds.setdefault(kind, []).append(name)
        for kind, names in kinds.items():
            print("   %s: %d, the last %s" % (kind, len(names), names[-1]))

    failures = [t for t, (count, named, distinct, _) in results.items() if distinct < count]
    print("\nwindow          controls  named  distinct  linked labels")
    for title, (count, named, distinct, links) in results.items():
        print("%-12s %11d %6d %9d %8d" % (title, count, named, distinct, links))
    if failures and not report:
        print("FAILED: controls without a name of their own in " + ", ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
