#!/usr/bin/python3
"""Writes the sample workbooks of the capture tests with openpyxl (a writer other than the
office suite and other than our own engine). Usage: make_samples.py OUTDIR"""
import sys
from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Color, Font, PatternFill, Side
from openpyxl.worksheet.properties import PageSetupProperties

RED = 'FFFF0000'
thin = Side(style='thin')
medium = Side(style='medium')
box = Border(left=thin, right=thin, top=thin, bottom=thin)


def red(size=11, **kw):
    return Font(name='ＭＳ Ｐゴシック', size=size, color=RED, **kw)


def black(size=11, **kw):
    return Font(name='ＭＳ Ｐゴシック', size=size, **kw)


def standard(out):
    """Five heading rows (a title merged over rows 1-2, a text-less row 4), a three-row first tier
    (a red merged area over rows 7-8, a red cell without text), further tiers with borders and red
    formatting but no text, print area A1:F40."""
    wb = Workbook()
    ws = wb.active
    ws.title = '雛型'
    ws['A1'] = '社員一覧表'
    ws['A1'].font = Font(name='ＭＳ 明朝', size=16.5, bold=True)
    ws['A1'].alignment = Alignment(horizontal='center', vertical='center')
    ws.merge_cells('A1:F2')
    ws['E3'] = '作成日'
    ws['E3'].alignment = Alignment(horizontal='right', vertical='top')
    heads = ['氏名', '住所', '電話', '金額', '日付', '備考']
    for i, h in enumerate(heads):
        c = ws.cell(row=5, column=i + 1, value=h)
        c.font = black(bold=True)
        c.alignment = Alignment(horizontal='center', vertical='center')
        c.fill = PatternFill('solid', fgColor=Color(indexed=13))  # yellow: ColorIndex 6
        c.border = Border(left=thin, right=thin, top=medium, bottom=Side(style='double'))
    ws['A6'] = '山田太郎'
    ws['B6'] = '東京都千代田区'
    ws.merge_cells('B6:C6')
    ws['D6'] = 1234567
    ws['D6'].number_format = '#,##0'
    ws['E6'] = 45000  # 2023/3/15
    ws['E6'].number_format = 'yyyy/m/d'
    for col in 'ABCDEF':
        ws[col + '6'].font = red()
        ws[col + '6'].border = box
    ws['F6'].fill = PatternFill('solid', fgColor='FFCCFFCC')
    ws['A7'] = 'メモ\n二行'
    ws['A7'].alignment = Alignment(wrap_text=True, vertical='top')
    ws.merge_cells('A7:A8')
    for col in 'ABCDEF':
        ws[col + '7'].font = red()
        ws[col + '7'].border = box
    for col in 'BCDEF':
        ws[col + '7'] = col + '7'
    ws['A8'].font = red()                   # covered by A7:A8, still counted as a red position
    ws['A8'].border = Border(left=thin, right=thin, bottom=Side(style='thick'))
    ws['B8'] = 'x'
    ws['B8'].alignment = Alignment(shrink_to_fit=True)
    for r in range(9, 41):
        for col in 'ABCDEF':
            ws[f'{col}{r}'].border = box
            if r <= 11:
                ws[f'{col}{r}'].font = red()
    ws.column_dimensions['A'].width = 12.63
    ws.column_dimensions['B'].width = 20
    ws.column_dimensions['F'].hidden = False
    ws.row_dimensions[1].height = 24
    ws.row_dimensions[7].height = 30
    ws.print_area = 'A1:F40'
    ws.page_setup.paperSize = ws.PAPERSIZE_A4
    ws.page_setup.orientation = 'landscape'
    ws.page_setup.scale = 85
    ws.page_margins.left = 0.5
    ws.page_margins.right = 0.25
    ws.page_margins.top = 1.0
    ws.page_margins.bottom = 0.75
    ws.page_margins.header = 0.3
    ws.page_margins.footer = 0.2
    ws.print_options.horizontalCentered = True
    ws.oddHeader.left.text = '左ヘッダー'
    ws.oddHeader.center.text = '&&社外秘'
    ws.oddFooter.right.text = '&P / &N'
    wb.save(out + '/standard.xlsx')


def simple(path, rows, print_area=None, fit=False, widths=None):
    """rows: list of rows, each a list of (text, is_red) or None; '' text with red is a red
    cell without text."""
    wb = Workbook()
    ws = wb.active
    for r, row in enumerate(rows, start=1):
        if row is None:
            continue
        for c, cell in enumerate(row, start=1):
            if cell is None:
                continue
            text, is_red = cell
            x = ws.cell(row=r, column=c, value=text if text != '' else None)
            x.font = red() if is_red else black()
            x.border = box
    if print_area:
        ws.print_area = print_area
    if fit:
        ws.sheet_properties.pageSetUpPr = PageSetupProperties(fitToPage=True)
        ws.page_setup.fitToWidth = 1
        ws.page_setup.fitToHeight = 0
    wb.save(path)


def H(t):
    return (t, False)


def R(t):
    return (t, True)


def main(out):
    standard(out)
    # Red cells in the heading rows make those rows part of the tier; the used range ends with
    # the first tier, so the tier ends at the last red row.
    simple(out + '/red_heading.xlsx', [[R('見出し'), H('a')], [H('b'), R('c')]], '$A$1:$B$10')
    # A text-less row inside the tier ends the tier there.
    simple(out + '/textless_row.xlsx',
           [[H('タイトル')], [H('h1'), H('h2')], [R('a'), R('b')], [R(''), R('')], [R('c'), R('d')]],
           '$A$1:$B$20')
    # Used range ends with the first tier, print area to row 20, fitted to one page wide.
    simple(out + '/tier_at_end.xlsx',
           [[H('t')], [H('h')], [H('h')], [R('1'), R('2')], [H('x'), R('3')]], '$A$1:$B$20', fit=True)
    # A cell in column AA (27 columns used).
    row = [H('') for _ in range(26)] + [R('AA')]
    row[0] = H('A')
    simple(out + '/column_aa.xlsx', [[H('見出し')], row], '$A$1:$AA$12')
    # No red cell at all.
    simple(out + '/no_red.xlsx', [[H('a')], [H('b')]], '$A$1:$A$10')
    # No print area.
    simple(out + '/no_print_area.xlsx', [[H('h')], [R('a')]])
    # Red cells in row 2 without any text: the tier would end before it begins.
    simple(out + '/red_row_without_text.xlsx', [[H('h')], [R(''), R('')], [R('a'), R('b')]], '$A$1:$B$10')
    # A print area that ends inside the first tier.
    simple(out + '/short_print_area.xlsx', [[H('h')], [R('a')], [R('b')]], '$A$1:$A$2')
    # 1,000 records fill the table in row 10 of 100 columns: the walk stops there.
    simple(out + '/full_table.xlsx', [[R('r%d' % c) for c in range(100)]] + [[H('x')] * 100 for _ in range(14)],
           '$A$1:$CV$20')
    # Limits: 101 rows, 101 columns, 101 red cells, a tier of 31 rows.
    simple(out + '/rows_101.xlsx', [[H('a')]] + [None] * 99 + [[H('z')]])
    simple(out + '/rows_100.xlsx', [[R('a')]] + [None] * 98 + [[H('z')]], '$A$1:$A$100')
    simple(out + '/columns_101.xlsx', [[H('a')] + [None] * 99 + [H('z')]])
    # A cell far beyond what the reader lays out still counts in the used range.
    simple(out + '/columns_far.xlsx', [[H('a')] + [None] * 998 + [H('z')]])
    simple(out + '/rows_far.xlsx', [[H('a')]] + [None] * 4998 + [[H('z')]])
    simple(out + '/red_101.xlsx', [[R(str(c)) for c in range(51)], [R(str(c)) for c in range(50)]], '$A$1:$AY$10')
    simple(out + '/red_100.xlsx', [[R(str(c)) for c in range(50)], [R(str(c)) for c in range(50)]], '$A$1:$AX$10')
    # A red merged area's covered positions count too: 99 + 1 + the covered A3 = 101.
    for name, covered_red in (('red_covered_101.xlsx', True), ('red_covered_100.xlsx', False)):
        wb = Workbook()
        ws = wb.active
        for c in range(99):
            ws.cell(row=1, column=c + 1, value=str(c)).font = red()
        ws['A2'] = 'm'
        ws['A2'].font = red()
        ws.merge_cells('A2:A3')
        ws['A3'].font = red() if covered_red else black()
        ws['B2'] = 'x'
        ws['B3'] = 'y'
        ws.print_area = 'A1:CU10'
        wb.save(out + '/' + name)
    simple(out + '/tier_31.xlsx', [[R('a')]] + [[H('x')] for _ in range(29)] + [[R('b')]], '$A$1:$A$40')
    simple(out + '/tier_30.xlsx', [[R('a')]] + [[H('x')] for _ in range(28)] + [[R('b')]], '$A$1:$A$40')


if __name__ == '__main__':
    main(sys.argv[1])
