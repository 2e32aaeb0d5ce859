"""Reads a saved list with openpyxl and prints what the tests check, as JSON.

Usage: read_xlsx.py FILE LAST_ROW [--compact]

--compact is for large lists: each distinct cell format once under "styles" and each cell as
[row, column, value, format index] under "cells"; the merged areas as openpyxl's parser read
them, without the objects it would make for every merged cell (minutes for a list of hundreds
of thousands of areas); and "merge_count", the count the file states before its merged areas.
"""
import json
import re
import sys
import zipfile

import openpyxl
from openpyxl.utils import get_column_letter


def side(s):
    return s.style if s is not None else None


def cell_format(c):
    fill = None
    if c.fill is not None and c.fill.fill_type == "solid":
        fill = c.fill.fgColor.rgb
    b = c.border
    return {
        "font": c.font.name,
        "size": c.font.sz,
        "bold": bool(c.font.b),
        "h": c.alignment.horizontal,
        "v": c.alignment.vertical,
        "wrap": bool(c.alignment.wrap_text),
        "shrink": bool(c.alignment.shrink_to_fit),
        "fill": fill,
        "left": side(b.left), "right": side(b.right), "top": side(b.top), "bottom": side(b.bottom),
        "diagonal": side(b.diagonal), "up": bool(b.diagonalUp), "down": bool(b.diagonalDown),
    }


def stated_merge_count(path):
    with zipfile.ZipFile(path) as z:
        sheet = z.read("xl/worksheets/sheet1.xml").decode("utf-8")
    m = re.search(r'<mergeCells count="(\d+)"', sheet)
    return int(m.group(1)) if m else 0


def main():
    path, last_row = sys.argv[1], int(sys.argv[2])
    compact = "--compact" in sys.argv[3:]
    merge_refs = []
    if compact:
        from openpyxl.worksheet import _reader

        def bind_merged_cells(self):
            if self.parser.merged_cells:
                merge_refs.extend(str(cr.ref) for cr in self.parser.merged_cells.mergeCell)

        _reader.WorksheetReader.bind_merged_cells = bind_merged_cells
    wb = openpyxl.load_workbook(path)
    ws = wb.worksheets[0]
    cells = {}
    formats, format_index, compact_cells = [], {}, []
    for row in ws.iter_rows(min_row=1, max_row=last_row):
        for c in row:
            if c.value is None and not c.has_style:
                continue
            f = cell_format(c)
            if compact:
                key = json.dumps(f, ensure_ascii=False, sort_keys=True)
                if key not in format_index:
                    format_index[key] = len(formats)
                    formats.append(f)
                compact_cells.append([c.row, c.column, c.value, format_index[key]])
                continue
            f["value"] = c.value
            f["type"] = c.data_type
            cells[c.coordinate] = f
    widths = {}
    for letter, dim in ws.column_dimensions.items():
        if dim.width is not None and dim.customWidth:
            for i in range(dim.min or 0, (dim.max or 0) + 1):
                if i >= 1:
                    widths[get_column_letter(i)] = dim.width
    heights = {str(r): d.height for r, d in ws.row_dimensions.items() if d.height is not None}
    ps = ws.page_setup
    pm = ws.page_margins

    def parts(hf):
        return [hf.left.text or "", hf.center.text or "", hf.right.text or ""]

    area = ws.print_area
    if isinstance(area, (list, tuple)):
        area = ",".join(area)
    out = {
        "cells": cells,
        "merges": sorted(merge_refs if compact else (str(r) for r in ws.merged_cells.ranges)),
        "widths": widths,
        "heights": heights,
        "print_area": area,
        "paper": int(ps.paperSize) if ps.paperSize is not None else None,
        "orientation": ps.orientation,
        "scale": int(ps.scale) if ps.scale is not None else None,
        "fit": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
        "fit_width": ps.fitToWidth, "fit_height": ps.fitToHeight,
        "margins": [pm.left, pm.right, pm.top, pm.bottom, pm.header, pm.footer],
        "center_h": bool(ws.print_options.horizontalCentered),
        "center_v": bool(ws.print_options.verticalCentered),
        "header": parts(ws.oddHeader),
        "footer": parts(ws.oddFooter),
        "row_breaks": [b.id for b in ws.row_breaks.brk],
    }
    if compact:
        out["styles"] = formats
        out["cells"] = compact_cells
        out["merge_count"] = stated_merge_count(path)
    json.dump(out, sys.stdout, ensure_ascii=False, default=str)


if __name__ == "__main__":
    main()
