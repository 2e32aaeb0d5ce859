// The texts of the string table, by id; base/StringTable.cpp looks them up.
#include "base/StringTable.h"

#include <iterator>

namespace quillo {

const StringTableEntry StringTableTexts[] = {
    {101, "バージョン情報(&V)"},
    {103, "ヘルプ(&H)"},
    {30200, "Ver. 1.00 2010.06.12 新規作成\r\n"},
    {30201, "Ver. 1.01 2010.11.08 64bit版追加\r\n"},
    {30202, "Ver. 1.02 2011.10.29 ツールチップなどアシスト機能を追加\r\n"},
    {30203, "Ver. 1.2.0 2026.12.16 Linux版追加\r\n"},
    {34001, "メモリの確保に失敗"},
    {34002, "Ｅｘｃｅｌの起動に失敗"},
    {34003, "データ入力行数が規定値[100行]を超えています\n処理を中止します"},
    {34004, "データ入力桁数が規定値[100桁]を超えています\n処理を中止します"},
    {34005, "ここへ フィールド設定するCSVファイルを\nドラッグ＆ドロップしてください"},
    {34006, "ドラッグ＆ドロップは、一度にファイル１個にして下さい"},
    {34007, "コンマ区切りファイルではありません"},
    {34008, "ファイルのオープンに失敗"},
    {34009, "セットを解除したい時は、左にある Cancel を解除したいセルにドラッグ＆ドロップしてください。"},
    {34010, "テンプレート名を入力してください"},
    {34011, "フィールド№の割り当てがないセルがありますがよろしいですか"},
    {34012, "重複してセットされているフィールド№がありますがよろしいですか"},
    {34013, "同じ名前のファイルが既に存在しますが、上書きしますか"},
    {34014, "ファイルへの書込みに失敗"},
    {34016, "行を選択してください"},
    {34017, "を削除してもよろしいですか"},
    {34018, "ファイルの削除に失敗"},
    {34019, "既に起動しています"},
    {34022, "ドラッグ＆ドロップ可能なファイルの最大数は、20個までです\nそれ以上のファイルは無視します"},
    {34023, "が見つかりません"},
    {34025, "のオープンに失敗\n\n現在Ｅｘｃｅｌなどで使用していませんか"},
    {34026, "最大セット件数を超えました\nこれ以上の読込みを中止します"},
    {34027, "フィールド件数がすべて同じではありませんが、よろしいですか"},
    {34028, "読込み可能なデータがありません"},
    {34029, "見出しが入力されていません"},
    {34030, "フィールドセットセル(赤文字セル)数が規定値[100個]を超えました\n処理を中止します"},
    {34031, "ただ今、データ読込み中…、　このままで、お待ち下さい"},
    {34032, "データ読込み、正常終了"},
    {34033, "ソート中…、　しばらくお待ち下さい"},
    {34034, "ソート正常終了"},
    {34035, "第１頁にデータ枠をセット中…、このままで、お待ち下さい"},
    {34036, "作成されたテンプレートがありません\n「テンプレート管理」で新規作成してください"},
    {34037, "Ｅｘｃｅｌファイルに変換して保存する"},
    {34038, "Ｅｘｃｅｌを起動して表示する"},
    {34039, "自動で印刷のみをする"},
    {34040, "この下のフィールド番号(ex. F2)の付いた黄色の四角形を、上の赤文字セルにドラッグ＆ドロップしてください。"},
    {34041, "一連番号をセットしたい時は、左にある No を上の赤文字のセルにドラッグ＆ドロップしてください。"},
    {34042, "コード変換したい時は、上の赤文字のセルにフィールド番号をセットした後で、そのセルをＷクリックしてください。"},
    {34043, "※ コード変換セルに設定済みのセルは、フィールド番号の先頭に * を付けて表示します。"},
    {34044, "※ コードファイル内のレコードは、コードと変換後のテキストをコンマで区切ってください。　例 \"02201,青森市\""},
    {34045, "コード変換セルの設定を解除してもよろしいですか"},
    {34046, "出力するデータがありません\n\n「中止」されますが、よろしいですか"},
    {34049, "印刷日時とページをヘッダー・フッターの同じ場所にセットすることはできません"},
    {34064, "実行ファイルと同じ場所にＰＤＦファイルがありません"},
    {34065, "Manual"},
    {34066, "【設定しない】"},
    {34067, "自動保存中、エラーが発生しました"},
    {34068, "保存先に空き領域がない恐れがあります"},
    {34069, "[Serial No]"},
    {34070, "第１頁を各頁にコピー中…　もう少しお待ち下さい"},
    {34071, "Ｅｘｃｅｌにデータをセット中…　これが最後です"},
    {34072, "未使用"},
    {34073, "保存場所(パス)が存在しません"},
    {34074, "エクスプローラの起動に失敗"},
    {34075, "テンプレートの保存場所が設定されていません\n「変更」ボタンをクリックしてフォルダを指定してください"},
    {34076, "選択したフォルダには書き込みアクセス権がありません\n別なフォルダを選択してください"},
    {34077, "ファイルのオープンに失敗\nフォルダに書き込みアクセス権がない可能性があります"},
    // Template file checks: a file too short for its cell count, or a count beyond the
    // capacity of the cell table, is refused rather than read half or past the table.
    {34078, "テンプレートファイルが途中で切れています\n読込みを中止します"},
    {34079, "テンプレートファイルのセル数が規定値[1000個]を超えています\n読込みを中止します"},
    // Template capture: a sample without a data row, or whose print area does not hold one
    // whole tier below the heading rows, gives no usable layout and is refused.
    {34085, "赤文字のセル(フィールドセットセル)が見つかりません\nデータを入れるセルの文字を赤色にしてください\n処理を中止します"},
    {34086, "印刷範囲に１データセット段が収まりません\n雛型のシートに、見出し行と１段以上を含む印刷範囲を設定してください\n処理を中止します"},
    // Printing and showing through LibreOffice and CUPS: what keeps a list from the printer
    // or from the screen.
    {34090, "印刷に使うLibreOffice Calcが見つかりません\nLibreOffice Calcをインストールしてから、もう一度実行してください"},
    {34091, "ＰＤＦへの変換が時間内に終わりませんでした\n印刷を中止します"},
    {34092, "ＰＤＦへの変換に失敗しました\n印刷を中止します"},
    {34093, "通常使うプリンタが設定されていません\nプリンタを設定してから、もう一度実行してください"},
    {34094, "印刷システム(CUPS)に接続できません\n印刷を中止します"},
    {34095, "プリンタが印刷を受け付けませんでした"},
    {34096, "一覧表を表示するアプリケーションを起動できませんでした"},
    // Batch run: a template without tiers per page has no page count and cannot be run.
    {34097, "テンプレートの「１ページのデータセット段数」が０のため、一覧表を作成できません\n「テンプレート管理」でテンプレートを作り直してください"},
    // Template editor: a template name must be one file name in the template folder, and a
    // code file's path must fit the cell's field as CP932; neither is ever cut or changed.
    {34100, "テンプレート名に「/」や「\\」は使えません\nまた「.」や「..」だけの名前にはできません\n別の名前を入力してください"},
    {34101, "テンプレート名に使えない文字が含まれています\n(シフトJISで表せない文字は使えません)\n別の名前を入力してください"},
    {34102, "コードファイルのパスが長すぎます\nパスは半角259文字(全角129文字)までにしてください\nコードファイルを短いパスの場所に置いてから、もう一度選択してください"},
    {34103, "コードファイルのパスに使えない文字が含まれています\n(シフトJISで表せない文字は使えません)\nファイル名やフォルダ名を変えてから、もう一度選択してください"},
    // Template file checks: counts and places that no captured sheet can have.
    {34130, "テンプレートファイルの列数・行数などが規定値を超えています\nテンプレートファイルが壊れている可能性があります\n読込みを中止します"},
    // A list longer than a sheet: refused before it is built, the count that fits in front.
    {34131, "１枚のシートに入る一覧表は、上の件数までです\nシートの行数の上限(1048576行)を超えるため、一覧表の作成を中止します"},
    // Template capture: the first row with a red cell shows no text, so the first tier ends
    // before it begins.
    {34132, "赤文字のセルがある最初の行に、文字が入力されていません\n１段目の赤文字のセルには、例となるデータを入力してください\n処理を中止します"},
    // Start-up: a dropped name that is a FIFO, a device or a socket is not read (it could
    // block the run or never end); the other files are.
    {34133, "は通常のファイルではないため、読み込みません"},
    // Reading UTF-8 files: the count and first places of characters that become 〓, asked
    // once per run (no ends it with nothing written).
    {34140, "シフトJISで表せない文字が、上の数だけあります\n一覧表では、これらの文字は「〓」になります\nこのまま一覧表を作成しますか"},
    // A file saved as Unicode (UTF-16) text is not read; the path comes in front.
    {34141, "はUnicode(UTF-16)のテキストのため、読み込みません\nCSV形式(UTF-8 またはシフトJIS)で保存し直してください"},
    // The stop button pressed while the list waited to be printed or shown.
    {34160, "途中終了により、一覧表の出力を中止しました"},
    // The shown list's window did not come up in time; nothing started for it is left running.
    {34161, "一覧表を表示するLibreOffice Calcが時間内に起動しませんでした\n表示を中止します"},
    // A save refused for lack of permission or on a read-only file system (34068 stays for a full disk).
    {34162, "保存先に書き込む権限がないため、保存できませんでした\n保存先のフォルダの書き込み権限を確認してください"},
    // A CSV file the user may not read (34025 stays for the other cases); the path goes in front.
    {34163, "のオープンに失敗\n\nファイルを読み込む権限がありません"},
    // A template name whose file name the file system cannot hold.
    {34164, "テンプレート名が長すぎるため、ファイル名にできません\n短い名前を入力してください"},
    // A settings write that failed; told once per window.
    {34165, "設定を保存できませんでした\n設定ファイルに書き込めません(書き込み権限やディスクの空き容量を確認してください)"},
    // The stop button pressed while a sample workbook was being converted for capture.
    {34166, "見本ファイルの変換を中止しました"},
    // The line of the small window shown while a sample workbook is converted.
    {34167, "見本ファイルをLibreOfficeで変換しています…"},
    // The status line while a finished list goes to the printer or to the screen.
    {34168, "一覧表を出力中…　途中終了(C)で中止できます"},
    // Output method 3, on the progress window's method line.
    {34180, "PDFファイルとして保存する"},
    // Command line: showing opens a window on the desktop, which a script does not have.
    {34181, "一覧表の表示(show)はデスクトップで使う出力方法のため、コマンドラインでは使えません\n--output で print、save、pdf のどれかを指定してください"},
    // Command line: said after a question that the run answers itself.
    {34182, "(コマンドラインのため「はい」として続けます)"},
    // Command line: an option the program does not know.
    {34183, "というオプションはありません\n使い方は quillo --help で表示します"},
    // Command line: an option given without its value.
    {34184, "には値を指定してください\n使い方は quillo --help で表示します"},
    // Command line: --run with nothing to read.
    {34185, "ＣＳＶファイルが指定されていません\n使い方は quillo --help で表示します"},
    // Command line: --template names no template of the template folder.
    {34186, "というテンプレートは、テンプレートの保存場所にありません"},
    // Command line: a --sort key that names no field heading of the template.
    {34187, "は並べ替えのキーにできません\nテンプレートの項目名(設定画面の第１キーの一覧にある名前)か、その番号(1から)を指定してください"},
    // Command line: an --output value that is no output method.
    {34188, "は出力方法にできません\nprint、save、pdf のどれかを指定してください"},
    // Command line: run options or files given without --run.
    {34189, "一覧表を作成するには --run を指定してください\n使い方は quillo --help で表示します"},
    // Command line: the run ended without a list.
    {34190, "一覧表は作成されませんでした"},
    // Command line: a --title that cannot be the saved file's name.
    {34191, "は見出しにできません\n見出しは保存するファイルの名前になるため、「/」を含む名前や「.」「..」は使えません"},
    // Record selection: tooltip of the button that marks every row ○.
    {34150, "すべての行を○（出力する）にします"},
    // Record selection: tooltip of the button that marks every row ×.
    {34151, "すべての行を×（出力しない）にします"},
    // Record selection: tooltip of the button that turns every ○ into × and every × into ○.
    {34152, "すべての行の○と×を入れ替えます"},
    // Record selection: tooltip of the button that moves the selected row up.
    {34153, "選択した行を1行上へ移動します"},
    // Record selection: tooltip of the button that moves the selected row down.
    {34154, "選択した行を1行下へ移動します"},
    // Desktop notification after a list was saved; the file's name follows on its own line.
    {34155, "一覧表を保存しました"},
    // The notification's action that opens the folder of the saved list.
    {34156, "保存場所を開く"},
    // Record selection: asked before every record is marked ○ or ×.
    {34200, "すべてを○にしてもよろしいですか"},
    {34201, "すべてを×にしてもよろしいですか"},
    // The windows need a desktop; without one the command line still works.
    {34210, "クイロのウィンドウを表示できません\nデスクトップ(画面)に接続できないためです\nウィンドウを開かずに一覧表を作成するには quillo --run を使ってください(使い方は quillo --help で表示します)"},
    // A dropped "file" that is a folder; the path comes first.
    {34211, "はフォルダのため、読み込めません\nＣＳＶファイルを指定してください"},
    // The stored template folder no longer exists; the folder comes first, on its own line.
    {34212, "テンプレートの保存場所が見つかりません(移動または削除されています)\n設定画面の「変更」ボタンで、テンプレートの保存場所を選び直してください"},
    // The PDF output without the office suite.
    {34213, "PDFファイルへの変換に使うLibreOffice Calcが見つかりません\nLibreOffice Calcをインストールしてから、もう一度実行してください"},
    // Asked in a window after a refused save, under the folder and the reason: the list is built.
    {34214, "別の場所を選んで保存しますか"},
    {34215, "一覧表の保存先"},
    // After a character that has no Shift-JIS form, so that it is known even without a font for it.
    {34216, "(U+%1)"},
    // Desktop notification when no program could open the saved list's folder; the folder follows.
    {34230, "保存場所を開けませんでした"},
    // The settings window: the stored template folder is no longer there; the folder comes first.
    {34240, "テンプレートの保存場所が見つかりません(移動または削除された可能性があります)\n「変更」ボタンをクリックして、別のフォルダを指定してください"},
    // The settings window's save button could not write the settings file.
    {34241, "設定を保存できませんでした\n設定ファイルに書き込めません(書き込み権限やディスクの空き容量を確認してください)\n入力した設定は画面に残っています\n原因を取り除いてから、もう一度「保存終了」をクリックしてください\n保存しないで終わるときは、×ボタンで閉じてください"},
    // Template management has no folder button: the way back to it is named.
    {34242, "テンプレートの保存場所が設定されていません\n「設定画面へ」で設定画面に戻り、「変更」ボタンをクリックしてフォルダを指定してください"},
    {34243, "テンプレートの保存場所が見つかりません(移動または削除された可能性があります)\n「設定画面へ」で設定画面に戻り、「変更」ボタンをクリックして別のフォルダを指定してください"},
    {34250, "プログラム内部のエラーのため、一覧表は作成されませんでした\n既存のファイルは上書きされていません"},
    {34251, "テンプレートに、一覧表のシートで使えない書式の値があります\n一覧表は作成されませんでした\nテンプレートを編集して、設定し直してください"},
    {34252, "セルに入りきらない長さのデータがあります\n一覧表は作成されませんでした"},
    {34253, "テンプレートの印刷設定に、一覧表のシートで使えない値があります\nその値から後の印刷設定は行わずに一覧表を出力します"},
    // Template capture: why a sample workbook was not read; the sample comes first, on its own line.
    {34270, "見本ファイルを読み込めません\nファイルが壊れているか、ブック(.xlsx .xls .ods)ではありません\n処理を中止します"},
    {34271, "見本ファイルの変換に使うLibreOffice Calcが見つかりません\n.xls と .ods の見本ファイルは、LibreOffice Calcをインストールしてから読み込んでください\n処理を中止します"},
    {34272, "LibreOffice Calcによる見本ファイルの変換が時間内に終わりませんでした\n処理を中止します"},
    {34273, "LibreOffice Calcで見本ファイルを変換できませんでした\nファイルが壊れているか、ブックではありません\n処理を中止します"},
    // The temporary folder comes first.
    {34274, "見本ファイルを変換するための一時フォルダを作成できません\n処理を中止します"},
    {34275, "見本ファイルのシートに、シフトJISで表せない文字があります\nその文字を別の文字に直してから、もう一度読み込んでください\n処理を中止します"},
    {34290, "作業用の一時フォルダを作成できません\n一時フォルダ(TMPDIR)の空き容量と書き込み権限を確認してください"},
    {34291, "LibreOfficeの終了コード: %1"},
    {34292, "書き込み権限がありません"},
    {34293, "読み取り専用の場所です"},
    {34294, "ディスクの空き容量が足りません"},
    {34295, "フォルダまたはファイルが見つかりません"},
    {34296, "システムエラー (エラー番号 %1)"},
    {34297, "印刷に使うCUPSのクライアント(lp)が見つかりません\ncups-clientをインストールしてから、もう一度実行してください"},
    {34298, "一覧表を表示する画面(ディスプレイ)がありません\n保存または印刷で出力してください"},
    {34299, "一覧表を表示するLibreOffice Calcが見つかりません\nLibreOffice Calcをインストールしてから、もう一度実行してください"},
    {34320, "プレビュー(&V)"},
    {34321, "印刷プレビュー"},
    {34322, "印刷(&P)"},
    {34323, "PDFで保存(&D)"},
    {34324, "閉じる(&C)"},
    {34325, "ページ全体(&F)"},
    {34326, "幅に合わせる(&W)"},
    {34327, "%1 / %2 ページ"},
    {34328, "印刷されるページを作成しています…"},
    {34329, "残りのページを作成しています… (%1 ページまで表示できます)"},
    {34330, "作成中止(&S)"},
    {34331, "残りのページの作成を中止しました (%1 ページまで表示できます)"},
    {34332, "印刷されるページ"},
    {34333, "印刷"},
    {34334, "PDFで保存"},
    {34335, "閉じる"},
    {34336, "プレビュー"},
    {34337, "ページ全体"},
    {34338, "幅に合わせる"},
    {34339, "作成中止"},
    {34300, "グループごとの改ページは、並べ替えの第１キーの値で区切ります\n並べ替えをする設定にするか、--sort で第１キーを指定してください"},
    {34380, "テンプレートの保存場所が設定されていません\n設定画面(quillo をファイルを指定せずに起動)の「変更」ボタンで保存場所を選ぶか、\n--template にテンプレートファイル(.TLT)のパスを指定してください"},
    {34340, "取扱説明書を表示"},
    {34341, "バージョン情報を表示"},
    {34342, "ご使用上の注意事項を表示"},
    {34343, "テンプレートの保存場所"},
    {34344, "前回の処理情報"},
    {34345, "印刷部数"},
    {34346, "最大データ件数"},
    {34347, "出力に使うテンプレート"},
    {34348, "ソートの第１キー"},
    {34349, "ソートの第２キー"},
    {34350, "%1: %2"},
    {34351, "このソフトでヘッダー・フッター情報をセットする"},
    {34352, "印刷日時を印刷する"},
    {34353, "現在頁と総頁数を印刷する"},
    {34354, "%1の%2に%3"},
    {34355, "ヘッダー"},
    {34356, "フッター"},
    {34357, "印刷日時"},
    {34358, "現在頁と総頁数"},
    {34359, "ソートの順序"},
    {34360, "見本となるＥｘｃｅｌファイルの作成ルールを表示"},
    {34361, "テンプレートの一覧"},
    {34362, "手のひらモード（シートの図をドラッグで動かす）"},
    {34363, "シートの図（矢印キーでセルを選び、項目の番号とEnterで割り当て、Deleteで外す、Enter・F2でコードファイル、Nで連番）"},
    {34364, "項目の一覧（選んでEnterでセルに割り当て）"},
    {34365, "ＣＳＶファイルを開く(&O)"},
    {34366, "%1、%2、項目: %3、内容: %4"},
    {34367, "赤文字のセル"},
    {34368, "赤文字でないセル"},
    {34369, "なし"},
    {34370, "連番（No）"},
    {34371, "Cancel（項目を外す）"},
    {34372, "すべて出力する"},
    {34373, "すべて出力しない"},
    {34374, "出力する・しないを反転"},
    {34375, "前へ移動"},
    {34376, "次へ移動"},
    {34377, "データの一覧（スペースキーで出力する・しないを切替え）"},
    {34378, "選択中のデータの内容"},
    {34379, "出力する,出力しない"},
    {34301, "はグループ名の位置に指定できません\nheader-left、header-center、header-right、footer-left、footer-center、footer-right、none のどれかを指定してください"},
    {34302, "グループ名を印刷する位置"},
};

const size_t StringTableTextCount = std::size(StringTableTexts);

}  // namespace quillo
