"""Reads a saved list with openpyxl and prints what the tests check, as JSON.

Usage: read_xlsx.py FILE LAST_ROW
"""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def side(s):
    return s.style if s is not None else None


def main():
    path, last_row = sys.argv[1], int(sys.argv[2])
    wb = openpyxl.load_workbook(path)
    ws = wb.worksheets[0]
    cells = {}
    for row in ws.iter_rows(min_row=1, max_row=last_row):
        for c in row:
            if c.value is None and not c.has_style:
                continue
            fill = None
            if c.fill is not None and c.fill.fill_type == "solid":
                fill = c.fill.fgColor.rgb
            b = c.border
            cells[c.coordinate] = {
                "value": c.value,
                "type": c.data_type,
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
        "merges": sorted(str(r) for r in ws.merged_cells.ranges),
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
    json.dump(out, sys.stdout, ensure_ascii=False, default=str)


if __name__ == "__main__":
    main()
