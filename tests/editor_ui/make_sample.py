#!/usr/bin/python3
"""Writes the small sample workbook of the editor tests with openpyxl (a writer other than the
program's own): a title merged over A1:D1, four headings in row 2 (the first on a yellow fill),
four red data cells in row 3, further tiers with borders only, print area A1:D12.
Usage: make_sample.py OUTFILE"""
import sys
from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Color, Font, PatternFill, Side

thin = Side(style='thin')
box = Border(left=thin, right=thin, top=thin, bottom=thin)


def main(out):
    wb = Workbook()
    ws = wb.active
    ws['A1'] = '会員名簿'
    ws['A1'].font = Font(name='ＭＳ Ｐゴシック', size=14, bold=True)
    ws['A1'].alignment = Alignment(horizontal='center', vertical='center')
    ws.merge_cells('A1:D1')
    for i, h in enumerate(['氏名', '住所', '電話', '金額']):
        c = ws.cell(row=2, column=i + 1, value=h)
        c.font = Font(name='ＭＳ Ｐゴシック', size=11, bold=True)
        c.alignment = Alignment(horizontal='center', vertical='center')
        c.border = box
    ws['A2'].fill = PatternFill('solid', fgColor=Color(indexed=13))  # ColorIndex 6
    for i, v in enumerate(['山田太郎', '東京都千代田区', '03-1234-5678', 1000]):
        c = ws.cell(row=3, column=i + 1, value=v)
        c.font = Font(name='ＭＳ Ｐゴシック', size=11, color='FFFF0000')
        c.border = box
    for r in range(4, 13):
        for col in 'ABCD':
            ws[f'{col}{r}'].border = box
    for col, w in zip('ABCD', (14, 20, 14, 10)):
        ws.column_dimensions[col].width = w
    ws.row_dimensions[1].height = 24
    ws.print_area = 'A1:D12'
    wb.save(out)


if __name__ == '__main__':
    main(sys.argv[1])
