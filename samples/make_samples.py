#!/usr/bin/python3
"""Writes the sample files that ship beside the program: the two sample workbooks of a course
applicants list (as .xlsx; the build turns them into .xls with the office suite and captures
the templates from those), the applicants CSV and the municipality code file.

Usage: make_samples.py WORKBOOK_DIR DATA_DIR

The people are invented. Their phone numbers cannot exist: the part after the area code starts
with 0, which no subscriber number does. Every file is written under a temporary name and renamed
when complete, so a build that runs this twice, or is interrupted, never leaves half a file.
"""
import os
import sys
import tempfile

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.utils.indexed_list import IndexedList

GOTHIC = 'ＭＳ Ｐゴシック'
MINCHO = 'ＭＳ 明朝'
RED = 'FFFF0000'
HEADING_FILL = PatternFill('solid', fgColor='FFCCFFFF')  # light turquoise of the standard palette

TITLE = '講習受講希望者一覧表'
SHEET = '一覧表'
TWO_ROW_BOOK = '講習受講希望者一覧表(１段2行).xlsx'
THREE_ROW_BOOK = '講習受講希望者一覧表(１段3行).xlsx'
APPLICANTS = '受講希望者.csv'
CODES = '青森県内市町村コード.csv'

# Municipality codes of the prefecture (local government codes without the check digit). Only
# codes known for certain are listed; a code missing here stays a code in the list.
MUNICIPALITIES = [
    ('02201', '青森市'), ('02202', '弘前市'), ('02203', '八戸市'), ('02204', '黒石市'),
    ('02205', '五所川原市'), ('02206', '十和田市'), ('02207', '三沢市'), ('02208', 'むつ市'),
    ('02209', 'つがる市'), ('02210', '平川市'),
    ('02301', '平内町'), ('02303', '今別町'), ('02304', '蓬田村'),
    ('02321', '鰺ヶ沢町'), ('02323', '深浦町'), ('02343', '西目屋村'),
    ('02361', '藤崎町'), ('02362', '大鰐町'), ('02367', '田舎館村'),
    ('02381', '板柳町'), ('02384', '鶴田町'),
    ('02401', '野辺地町'), ('02402', '七戸町'), ('02405', '六戸町'), ('02406', '横浜町'),
    ('02408', '東北町'), ('02411', '六ヶ所村'),
    ('02423', '大間町'), ('02424', '東通村'), ('02425', '風間浦村'), ('02426', '佐井村'),
    ('02441', '三戸町'), ('02442', '五戸町'), ('02443', '田子町'), ('02445', '南部町'),
    ('02446', '階上町'), ('02450', '新郷村'),
]

# The telephone area code of each municipality used below.
AREA_CODES = {
    '02201': '017', '02301': '017',
    '02202': '0172', '02204': '0172', '02210': '0172', '02361': '0172',
    '02203': '0178', '02441': '0178',
    '02205': '0173', '02209': '0173',
    '02206': '0176', '02207': '0176',
    '02208': '0175',
}

COURSES = ['パソコン入門', '表計算入門', 'はじめての写真', '郷土料理教室', '健康体操']

# 氏名, フリガナ, 性別, 生年月日, 市町村コード, 住所 (below the municipality)
PEOPLE = [
    ('佐藤　美咲', 'サトウ　ミサキ', '女', '1985/06/14', '02201', '中央一丁目4-7'),
    ('鈴木　大輔', 'スズキ　ダイスケ', '男', '1972/11/03', '02202', '本町3-12'),
    ('高橋　陽子', 'タカハシ　ヨウコ', '女', '1958/02/21', '02203', '緑町2-5-8'),
    ('田中　健太', 'タナカ　ケンタ', '男', '1990/09/30', '02206', '旭町1-1-20'),
    ('伊藤　和子', 'イトウ　カズコ', '女', '1949/04/08', '02201', '栄町二丁目11-3'),
    ('渡辺　翔太', 'ワタナベ　ショウタ', '男', '1998/12/25', '02207', '幸町4-6'),
    ('山本　由美', 'ヤマモト　ユミ', '女', '1966/07/17', '02205', '若葉3-2-14'),
    ('中村　直樹', 'ナカムラ　ナオキ', '男', '1981/01/09', '02208', '松原町5-9'),
    ('小林　恵子', 'コバヤシ　ケイコ', '女', '1955/10/12', '02204', '青葉1-8'),
    ('加藤　拓也', 'カトウ　タクヤ', '男', '1993/03/27', '02203', '桜ヶ丘2-3-1'),
    ('吉田　真理子', 'ヨシダ　マリコ', '女', '1962/08/05', '02209', '柏木町12-4'),
    ('山田　浩二', 'ヤマダ　コウジ', '男', '1970/05/19', '02210', '日和町7-2'),
    ('佐々木　裕子', 'ササキ　ユウコ', '女', '1977/12/01', '02202', '富士見町9-15'),
    ('山口　雄一', 'ヤマグチ　ユウイチ', '男', '1952/06/23', '02301', '東町3-7'),
    ('松本　さくら', 'マツモト　サクラ', '女', '2001/04/02', '02201', '浜田二丁目6-1'),
    ('井上　隆', 'イノウエ　タカシ', '男', '1947/09/15', '02361', '西町1-4'),
    ('木村　明美', 'キムラ　アケミ', '女', '1968/02/11', '02203', '南町3-3-3'),
    ('林　修', 'ハヤシ　オサム', '男', '1960/11/28', '02206', '北町2-18'),
    ('斎藤　奈々', 'サイトウ　ナナ', '女', '1995/07/07', '02207', '春日町4-2'),
    ('清水　誠', 'シミズ　マコト', '男', '1983/10/20', '02201', '港町一丁目2-9'),
    ('工藤　典子', 'クドウ　ノリコ', '女', '1957/03/03', '02202', '大町2-6-11'),
    ('成田　悠斗', 'ナリタ　ユウト', '男', '2000/08/18', '02205', '元町5-1'),
    ('三上　千尋', 'ミカミ　チヒロ', '女', '1989/05/30', '02441', '中央2-4'),
    ('葛西　聡', 'カサイ　サトシ', '男', '1975/01/26', '02210', '新町3-8'),
    ('小山内　智子', 'オサナイ　トモコ', '女', '1964/12/09', '02204', '末広町1-5'),
    ('今　剛', 'コン　ツヨシ', '男', '1979/06/06', '02208', '柳町7-10'),
    ('福士　里美', 'フクシ　サトミ', '女', '1987/02/14', '02201', '千代田町3-4'),
    ('神　亮', 'ジン　リョウ', '男', '1991/09/09', '02203', '東雲町5-2'),
    ('対馬　香織', 'ツシマ　カオリ', '女', '1973/04/25', '02209', '宮本町2-1'),
    ('長尾　勇気', 'ナガオ　ユウキ', '男', '2003/11/11', '02206', '泉町8-3'),
    ('蝦名　綾', 'エビナ　アヤ', '女', '1999/03/19', '02202', '住吉町4-4'),
    ('一戸　学', 'イチノヘ　マナブ', '男', '1961/07/04', '02301', '城北1-6'),
    ('奈良　幸子', 'ナラ　サチコ', '女', '1950/10/31', '02201', '花園一丁目9-2'),
    ('須藤　大和', 'スドウ　ヤマト', '男', '1996/01/15', '02205', '寺町6-3'),
    ('中田　美穂', 'ナカタ　ミホ', '女', '1984/08/22', '02203', '朝日町2-7'),
]


def phone(index, code):
    """An impossible number: the part after the area code starts with 0."""
    area = AREA_CODES[code]
    serial = 1000 + (index * 379) % 9000
    if len(area) == 3:
        return '%s-0%02d-%04d' % (area, (index * 7) % 100, serial)
    return '%s-0%d-%04d' % (area, (index * 3) % 10, serial)


def applicant_lines():
    """One CSV line a person: 受付番号, 氏名, フリガナ, 性別, 生年月日, 市町村コード, 住所, 電話番号,
    受講講座 (fields 1-9)."""
    lines = []
    for i, (name, kana, sex, born, code, address) in enumerate(PEOPLE):
        fields = ['%04d' % (i + 1), name, kana, sex, born, code, address, phone(i, code),
                  COURSES[i % len(COURSES)]]
        assert all(',' not in f for f in fields)
        lines.append(','.join(fields))
    return lines


def replace_atomically(path, write):
    """Calls write(temporary path) for a file in the target's folder, then renames it over the
    target, readable by everyone (installed files are)."""
    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(prefix='.tmp-', suffix=os.path.splitext(path)[1], dir=folder)
    os.close(fd)
    try:
        write(tmp)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.remove(tmp)
        raise


def write_bytes(path, data):
    with open(path, 'wb') as f:
        f.write(data)


def write_cp932_lines(path, lines):
    data = ''.join(line + '\r\n' for line in lines).encode('cp932')
    replace_atomically(path, lambda tmp: write_bytes(tmp, data))


# --- workbooks ---------------------------------------------------------------------------------

def side(style):
    return Side(style=style) if style else Side()


def new_sheet():
    wb = Workbook()
    # The standard font of a Japanese office user's workbook (openpyxl has no public setter: the
    # first font of the list is the one of the Normal style and of every cell without its own).
    standard = Font(name=GOTHIC, size=11, charset=128, family=3)
    wb._fonts = IndexedList([standard])
    wb._named_styles['Normal'].font = standard
    ws = wb.active
    ws.title = SHEET
    return wb, ws


def page_setup(ws, last_column, last_row):
    ws.print_area = 'A1:%s%d' % (last_column, last_row)
    ws.page_setup.paperSize = ws.PAPERSIZE_A4
    ws.page_setup.orientation = 'portrait'
    ws.page_setup.scale = 100
    ws.page_margins.left = 0.4
    ws.page_margins.right = 0.4
    ws.page_margins.top = 0.75
    ws.page_margins.bottom = 0.75
    ws.page_margins.header = 0.3
    ws.page_margins.footer = 0.3
    ws.print_options.horizontalCentered = True


def title_rows(ws, last_column, right_note):
    ws.merge_cells('A1:%s1' % last_column)
    ws['A1'] = TITLE
    ws['A1'].font = Font(name=MINCHO, size=18, bold=True)
    ws['A1'].alignment = Alignment(horizontal='center', vertical='center')
    ws['A2'] = '令和６年度　市民講座'
    ws['A2'].font = Font(name=GOTHIC, size=10)
    ws['A2'].alignment = Alignment(vertical='center')
    ws[last_column + '2'] = right_note
    ws[last_column + '2'].font = Font(name=GOTHIC, size=10)
    ws[last_column + '2'].alignment = Alignment(horizontal='right', vertical='center')
    ws.row_dimensions[1].height = 30
    ws.row_dimensions[2].height = 18


def block(ws, top, cells, font, text=None, fill=None, horizontal=None):
    """Lays out one block of rows, a heading block or a tier, from its first row `top`. cells:
    (range, key, horizontal alignment, edges) with the range relative to the block's first row
    ('A1' or 'C2:D2') and the edges (left, right, top, bottom) of its outline. font(key) gives the
    font, text (a dict by key) the texts; horizontal overrides every cell's alignment."""
    for rng, key, align, edges in cells:
        first, _, last = rng.partition(':')
        last = last or first
        c1, r1 = ord(first[0]), int(first[1:]) + top - 1
        c2, r2 = ord(last[0]), int(last[1:]) + top - 1
        left, right, upper, lower = edges
        for col in range(c1, c2 + 1):
            for row in range(r1, r2 + 1):
                cell = ws['%s%d' % (chr(col), row)]
                cell.font = font(key)
                if fill:
                    cell.fill = fill
                cell.border = Border(
                    left=side(left if col == c1 else None),
                    right=side(right if col == c2 else None),
                    top=side(upper if row == r1 else None),
                    bottom=side(lower if row == r2 else None))
        if (c1, r1) != (c2, r2):
            ws.merge_cells('%s%d:%s%d' % (chr(c1), r1, chr(c2), r2))
        anchor = ws['%s%d' % (chr(c1), r1)]
        if text:
            anchor.value = text[key]
        align = horizontal or align
        anchor.alignment = Alignment(horizontal=align, vertical='center', shrink_to_fit=align == 'left')


HEADINGS = {
    'no': 'No', 'number': '受付番号', 'name': '氏名', 'kana': 'フリガナ', 'sex': '性別',
    'born': '生年月日', 'town': '市町村', 'address': '住所', 'phone': '電話番号', 'course': '受講講座',
}
EXAMPLES = {
    'no': '1', 'number': '0001', 'name': '青森　花子', 'kana': 'アオモリ　ハナコ', 'sex': '女',
    'born': '1980/04/01', 'town': '青森市', 'address': '中央一丁目1-1', 'phone': '017-000-0000',
    'course': 'パソコン入門',
}
SIZES = {'name': 11, 'kana': 8}

# Edges: 'hair' between the rows of one record, 'thin' around it.
T, H = 'thin', 'hair'

# The two samples. The heading rows under the title repeat the tier's shape with the field names,
# so that each red cell has its name right above it. The widths fit an A4 page as the office suite
# draws the standard font, which is wider than the spreadsheet's own.
LAYOUTS = [
    {   # No | フリガナ over 氏名 | 性別 | 生年月日 | 市町村 over 住所 | 電話番号 | 受講講座
        'file': TWO_ROW_BOOK, 'note': '（受付順）', 'rows': 2, 'tiers': 15,
        'heading_height': 15, 'tier_height': 20, 'widths': (3.5, 14.5, 4, 9.5, 17.5, 12, 12),
        'cells': [
            ('A1:A2', 'no', 'center', (T, T, T, T)),
            ('B1', 'kana', 'left', (T, T, T, H)),
            ('C1:C2', 'sex', 'center', (T, T, T, T)),
            ('D1:D2', 'born', 'center', (T, T, T, T)),
            ('E1', 'town', 'left', (T, T, T, H)),
            ('F1:F2', 'phone', 'center', (T, T, T, T)),
            ('G1:G2', 'course', 'center', (T, T, T, T)),
            ('B2', 'name', 'left', (T, T, H, T)),
            ('E2', 'address', 'left', (T, T, H, T)),
        ]},
    {   # No | フリガナ, 氏名, 市町村 | 性別, 電話番号, 住所 | 生年月日 | 受付番号, 受講講座
        'file': THREE_ROW_BOOK, 'note': '（受付番号順）', 'rows': 3, 'tiers': 12,
        'heading_height': 14, 'tier_height': 16.5, 'widths': (4, 22, 6, 14, 20),
        'cells': [
            ('A1:A3', 'no', 'center', (T, T, T, T)),
            ('B1', 'kana', 'left', (T, T, T, H)),
            ('C1', 'sex', 'center', (T, T, T, H)),
            ('D1', 'born', 'center', (T, T, T, H)),
            ('E1', 'number', 'center', (T, T, T, H)),
            ('B2', 'name', 'left', (T, T, H, H)),
            ('C2:D2', 'phone', 'center', (T, T, H, H)),
            ('E2', 'course', 'center', (T, T, H, H)),
            ('B3', 'town', 'left', (T, T, H, T)),
            ('C3:E3', 'address', 'left', (T, T, H, T)),
        ]},
]


def sample_book(path, layout):
    """A sample of one printed page: the title rows, the heading rows, the first tier with its
    example texts in red, the further tiers formatted alike (red too, as after copying the first
    tier and clearing its texts) but empty, the print area over the page."""
    wb, ws = new_sheet()
    columns = 'ABCDEFG'[:len(layout['widths'])]
    title_rows(ws, columns[-1], layout['note'])
    rows, tiers, cells = layout['rows'], layout['tiers'], layout['cells']
    heading_top, tier_top = 3, 3 + rows
    block(ws, heading_top, cells, lambda key: Font(name=GOTHIC, size=10, bold=True), HEADINGS, HEADING_FILL,
          'center')
    for k in range(tiers):
        block(ws, tier_top + k * rows, cells, lambda key: Font(name=GOTHIC, size=SIZES.get(key, 10), color=RED),
              EXAMPLES if k == 0 else None)
    for r in range(heading_top, tier_top):
        ws.row_dimensions[r].height = layout['heading_height']
    for r in range(tier_top, tier_top + tiers * rows):
        ws.row_dimensions[r].height = layout['tier_height']
    for col, width in zip(columns, layout['widths']):
        ws.column_dimensions[col].width = width
    page_setup(ws, columns[-1], tier_top + tiers * rows - 1)
    replace_atomically(path, wb.save)


def main(workbook_dir, data_dir):
    os.makedirs(workbook_dir, exist_ok=True)
    os.makedirs(data_dir, exist_ok=True)
    for layout in LAYOUTS:
        sample_book(os.path.join(workbook_dir, layout['file']), layout)
    write_cp932_lines(os.path.join(data_dir, APPLICANTS), applicant_lines())
    write_cp932_lines(os.path.join(data_dir, CODES), ['%s,%s' % pair for pair in MUNICIPALITIES])


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
