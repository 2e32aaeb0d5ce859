/*
 * Builds and runs the settings window. The constructor lays every control out at fixed dialog-unit
 * places and names each by its numeric id, so Control(id) finds it with findChild, and Connect
 * then wires buttons and lists to the handlers. Open, which exec runs once before the modal loop,
 * reads the template folder and fills the template and key lists. It then shows the stored
 * choices, may run template management when no template exists, sets up the tooltips and narrows
 * the window. UpdateGroupControls and UpdateHeaderFooterControls recompute which controls are
 * enabled whenever the choices that drive them change. Save reads the controls back through
 * TakeChoices and closes the window only when nothing failed to be written and the save reports
 * Saved.
 */
#include "settings/SettingsWindowDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFrame>
#include <QIcon>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

#include "base/AppName.h"
#include "base/Messenger.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "gui/AccessibleNames.h"
#include "gui/BalloonTips.h"
#include "gui/DialogUnits.h"
#include "gui/DigitSpinBox.h"
#include "gui/Images.h"
#include "gui/WrappingCheckBox.h"
#include "manage/TemplateList.h"
#include "manage/TemplateManagerDlg.h"
#include "settings/ManualWindowDlg.h"
#include "settings/TemplateFolder.h"
#include "settings/VersionBoxDlg.h"
#include "settings/WindowSettings.h"
#include "template/TemplatePath.h"

namespace quillo {

namespace {

using enum SettingsWindow::ControlId;
// The loops that use IdDateHeaderLeft + c and IdPageHeaderLeft + c for c below PositionCount need
// each run of ids to be contiguous, with one id per position; this assertion stops the build if
// either run changes length.
static_assert(IdDateFooterRight - IdDateHeaderLeft + 1 == PositionCount &&
              IdPageFooterRight - IdPageHeaderLeft + 1 == PositionCount);

// All dialog units are measured in the window's font at this size, so changing it rescales the
// whole layout.
constexpr int kFontPoints = 12;
// The full width, including the notes panel right of the border at x 294.
constexpr int kWidthDu = 414;
// The group choices add two rows under the sort keys, and the fourth output method one row
// under the other three: everything from the rows they take downwards sits that much lower (the
// places below are those before the rows were added), and the window is as much taller.
constexpr int kGroupRowY = 89;
constexpr int kGroupRowDu = 24;
constexpr int kPdfRowY = 143;
constexpr int kPdfRowDu = 12;
// The height adds both inserted rows to the original 260 units, 296 in all. ShiftedY, below,
// leaves y 61 as it is, moves y 95 to 119 and moves y 245 to 245 + 24 + 12 = 281.
constexpr int kHeightDu = 260 + kGroupRowDu + kPdfRowDu;

// The dialog-unit row of a place given as it was before the added rows.
int ShiftedY(int y) { return y + (y >= kGroupRowY ? kGroupRowDu : 0) + (y >= kPdfRowY ? kPdfRowDu : 0); }
// Only the drop-down length is set by this; the lists' own height comes from their size hint.
constexpr int kComboRows = 16;  // rows the drop-down lists show at once
constexpr int kBitmapPixels = 16;
constexpr int kOneLineDu = 10;  // the tallest static of one line

// Both notes are placed from x 301, right of the border, so they lie in the part the narrow window
// cuts off.
const char* const kNotesCaution =
    "【ご注意】\n  このウィンドウは設定用です。\n一覧表を作成する通常の操作は、このプログラムのショートカットアイコンへＣＳＶファイルをドラッグ＆ドロップしてください。";
const char* const kNotesLimits =
    "【ドラッグ＆ドロップファイルの制限】\n・拡張子は、ＣＳＶでなくても、中身がコンマ区切りであれば処理可能です。\n\n・ドラッグ＆ドロップ可能なファイルの最大数は、20個までです。\n\n・フィールド定義はすべて同じでないと処理できません。\n　例えば、氏名という項目が、ファイルによって第３フィールドであったり、第５フィールドであったりする場合は、正常に処理できません。";
const char* const kOwnHeaderFooterNote =
    "※ 独自表示を希望する場合は、テンプレート作成時に読込むＥｘｃｅｌに予め設定してください。\n　 この場合の設定は、上から「する」「しない」「しない」にチェックしてください。";

// The tooltips, in the order they are added.
struct Tip {
    int id;
    const char* text;
};
// BuildTips looks each id up with Control and adds the tip in this order, so each id here is one
// that BuildControls gave to a control.
const Tip kTips[] = {
    {IdManageTemplates, "テンプレートの新規作成・修正・削除をします"},
    {IdManual, "「取扱説明書」を表示します"},
    {IdVersion, "「バージョン情報」を表示します"},
    {IdNotesToggle, "ご使用上の注意事項を右側に表示します\n※ 再度クリックすると元に戻ります"},
    {IdSaveAndClose, "設定変更した場合は、必ず「保存して終了」してください\n※ 保存しないで終了するときは、右上角の×ボタンクリックしてください"},
    {IdTemplateList, "これから出力する一覧表をどのような様式で出力するか、\nテンプレートを選択してください"},
    {IdChangeFolder, "テンプレートの保存場所を変更します\n※ テンプレート管理で「新規作成」されたテンプレートは、そこに保存されます"},
    {IdOpenFolder, "テンプレートの保存場所を表示します"},
    {IdNoSort, "一覧表にセットするデータの順序を\nソート（並べ替え）せずに、\nファイルから読み込んだ順序にします"},
    {IdSort, "一覧表にセットするデータの順序を\nつぎに指定する第１キー（第２キー）でソート（並べ替え）してセットします"},
    {IdAscending, "ソート（並べ替え）の順序を昇順にしてセットします\n（例）1, 2, 3, 4, 5"},
    {IdDescending, "ソート（並べ替え）の順序を降順にしてセットします\n（例）5, 4, 3, 2, 1"},
    {IdSortKey1, "ソート（並べ替え）の第１キーを項目の中から選択します【必須】"},
    {IdSortKey2, "ソート（並べ替え）の第２キーを項目の中から選択します\n※ 第２キーを指定しないときは【設定しない】を選択してください"},
    {IdNewPagePerGroup, "第１キーの値が変わるたびに改ページして、\nグループ（例えばクラスや地区）ごとに新しいページから出力します\n※ 「ソートする」で第１キーを選択したときに指定できます"},
    {IdNumberPerGroup, "「No」（連番）をグループごとに1から振ります\n※ チェックしないときは、一覧表全体の通し番号になります"},
    {IdGroupNamePlace, "グループ名（第１キーの値）を、そのグループのページのヘッダーまたはフッターに印刷します\n※ 印刷日時やページ番号と同じ位置のときは、その後ろに続けます"},
    {IdPrintOnly, "印刷のみを実行します\n※ 印刷のレイアウトなどの確認ができないため、\n２回目以降の出力方法として設定してください"},
    {IdCopies, "自動印刷で、印刷出力する部数をセットします\n※ 「部数」とは頁数ではなく、同じ一覧表を何組出力するかという意味です"},
    {IdSaveAsFile, "ドラッグ＆ドロップしたＣＳＶファイルと同じ場所に\n一覧表がＥｘｃｅｌファイルとして保存されます\n※ この時、処理をしたパソコンにインストールされている\nＥｘｃｅｌが2007以降のバージョンであれば\n拡張子は、XLSXとなりますので、ご注意ください"},
    {IdShowList, "ＣＳＶファイルからデータを読み込んだ後で\nＥｘｃｅｌを表示します"},
    {IdSaveAsPdf, "ドラッグ＆ドロップしたＣＳＶファイルと同じ場所に\n一覧表がPDFファイルとして保存されます\n※ ページ、ヘッダー・フッターは印刷したときと同じになります"},
    {IdNoHeaderFooter, "ヘッダー・フッターに「印刷日時」\n「現在頁と総頁数」をセットしません\n※ テンプレートの元になった見本のＥｘｃｅｌ\nにセットされていても無視します"},
    {IdHeaderFooter, "ヘッダー・フッターに「印刷日時」\n「現在頁と総頁数」をセットします\n※ 見本のＥｘｃｅｌにセットされていたものを使用するときは、この下のチェックを「しない」「しない」にしてください"},
    {IdNoPrintDate, "ヘッダー・フッターに「印刷日時」\nをセットしません"},
    {IdPrintDate, "「印刷日時」を右側の選択した場所にセットします\n※ 「選択」は、凹んだ状態で表示されます"},
    {IdNoPageNumbers, "ヘッダー・フッターに「現在頁と総頁数」\nをセットしません"},
    {IdPageNumbers, "「現在頁と総頁数」を右側の選択した場所にセットします\n※ 「選択」は、凹んだ状態で表示されます"},
    {IdRecordLimit, "一覧表にセットするデータの最大件数をセットします\n※ ご使用のパソコンおよびＥｘｃｅｌの処理能力に\n依存しますので、必要最小限に設定してください"},
    {IdShowTooltips, "チェックをオフにすると、この説明を表示しません"},
};

// The edit part of a number box has no tip of its own: its hover ends here instead of reaching
// the box, whose tip belongs to the arrows.
class NoTipFilter : public QObject {
public:
    using QObject::QObject;
    // Only ToolTip events are swallowed (true is returned); every other event reaches the edit as
    // usual.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

// Turns a bitmap from the image table into an icon for the small push buttons.
QIcon ButtonIcon(int bitmap) { return QIcon(QPixmap::fromImage(images::ButtonBitmap(bitmap))); }

int RunManagementWindow(Messenger& messenger, const std::string& templateFolder, QWidget* parent,
                        bool& templatesChanged) {
    TemplateManager dlg(messenger, templateFolder, parent);
    // The flag is cleared before exec, so the value passed back reflects only this run.
    dlg.templatesChanged = false;
    const int result = dlg.exec();
    // The out-parameter is written whatever the dialog's result, and the caller checks the result
    // first.
    templatesChanged = dlg.templatesChanged;
    return result;
}

// A cancelled folder dialog gives an empty QString, so an empty string is returned and passed on
// to ChangeTemplateFolder as the choice.
std::string ChooseFolder(QWidget* parent, const std::string& start) {
    const QString folder = QFileDialog::getExistingDirectory(parent, QStringLiteral("フォルダの指定"),
                                                             QString::fromStdString(start), QFileDialog::ShowDirsOnly);
    return folder.toStdString();
}

}  // namespace

SettingsWindow::SettingsWindow(Messenger& messenger, std::string programFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      messenger_(messenger) {
    paths_.programFolder = std::move(programFolder);
    setObjectName("SettingsWindow");
    // The font must be set before setFixedSize and BuildControls, since both convert dialog units
    // through font().
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), kFontPoints));
    // The window starts at its full width; Open narrows it once the controls exist.
    setFixedSize(DialogRectToPixels(font(), 0, 0, kWidthDu, kHeightDu).size());
    // BuildControls has to run before Connect, which looks controls up by id and uses them at
    // once.
    BuildControls();
    Connect();

    // The bitmaps of the three small buttons.
    for (const auto& [id, bitmap] : {std::pair{IdManual, images::BitmapQuestion},
                                     std::pair{IdVersion, images::BitmapExclamation}, std::pair{IdNotesToggle, images::BitmapInfo}}) {
        auto* button = Control<QPushButton>(id);
        button->setIcon(ButtonIcon(bitmap));
        button->setIconSize(QSize(kBitmapPixels, kBitmapPixels));
    }
    // The help and version items, in the window's context menu.
    windowMenu_ = new QMenu(this);
    windowMenu_->addAction(QString::fromUtf8(StringText(StringId::MenuHelp)), this, &SettingsWindow::ShowManual);
    windowMenu_->addSeparator();
    windowMenu_->addAction(QString::fromUtf8(StringText(StringId::MenuVersion)), this, &SettingsWindow::ShowVersion);
    // The application icon, large and small.
    QIcon icon;
    // Both sizes go into one icon so that the 32-pixel or the 16-pixel image can be picked as
    // needed.
    icon.addPixmap(QPixmap::fromImage(images::Icon(images::AppIcon, 32)));
    icon.addPixmap(QPixmap::fromImage(images::Icon(images::AppIcon, 16)));
    setWindowIcon(icon);
}

SettingsWindow::~SettingsWindow() = default;

// The object name that place gave a control is the decimal text of its id. An id that no control
// carries, such as one passed to place as 0, gives null.
QWidget* SettingsWindow::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

void SettingsWindow::BuildControls() {
    // The base units are measured once and used by every lambda below to convert dialog units.
    const DialogBaseUnits du = BaseUnitsOf(font());
    const auto place = [&](QWidget* w, int id, int x, int y, int cx, int cy) {
        // Only nonzero ids become object names, so labels placed with 0 cannot be found by
        // Control.
        if (id) w->setObjectName(QString::number(id));
        // Every control placed here goes through ShiftedY, so each y passed in the calls below is
        // its place before the rows were added.
        w->setGeometry(DialogRectToPixels(du, x, ShiftedY(y), cx, cy));
    };
    const auto label = [&](const char* text, int x, int y, int cx, int cy, bool centred = false) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        // Statics of several lines wrap their words; a one-line static keeps its line whole.
        l->setWordWrap(cy > kOneLineDu);
        place(l, 0, x, y, cx, cy);
        if (cy <= kOneLineDu) {
            // The fonts here run a little wider than those the layout was made for: a one-line
            // static that would be cut off is set a point smaller until its text fits.
            QFont f = l->font();
            // A 120-pixel text on a 110-pixel label at 12 points loses one point at a time until
            // it fits or reaches 6 points. Labels taller than one line are never shrunk.
            while (QFontMetrics(f).horizontalAdvance(l->text()) > l->width() && f.pointSize() > 6)
                f.setPointSize(f.pointSize() - 1);
            l->setFont(f);
        }
        return l;
    };
    const auto button = [&](const char* text, int id, int x, int y, int cx, int cy) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        place(b, id, x, y, cx, cy);
        return b;
    };
    const auto radio = [&](QButtonGroup* group, const char* text, int id, int x, int y, int cx, int cy) {
        auto* r = new QRadioButton(QString::fromUtf8(text), this);
        place(r, id, x, y, cx, cy);
        group->addButton(r, id);
        return r;
    };
    // Push buttons that stay pressed; Enter still means the window's default button.
    const auto pushLike = [&](QButtonGroup* group, const char* text, int id, int x, int y, int cx, int cy) {
        auto* b = button(text, id, x, y, cx, cy);
        b->setCheckable(true);
        b->setAutoDefault(false);
        // The notes toggle passes no group and checks on its own.
        if (group) group->addButton(b, id);
        return b;
    };
    const auto combo = [&](int id, int x, int y, int cx) {
        auto* c = new QComboBox(this);
        c->setMaxVisibleItems(kComboRows);
        // The y here skips ShiftedY, and the height is the list's own size hint rather than a
        // dialog-unit height. This suits only rows above kGroupRowY, where all three lists made
        // with it sit, at y 27 and 75.
        c->setGeometry(QRect(DialogRectToPixels(du, x, y, cx, 0).topLeft(),
                             QSize(DialogUnitsToPixelsX(du, cx), c->sizeHint().height())));
        c->setObjectName(QString::number(id));
        return c;
    };
    const auto line = [&](int id, int x, int y, int cx, int cy) {
        auto* e = new QLineEdit(this);
        // Frameless edits are used for the last-run line and the template folder line.
        e->setFrame(false);
        place(e, id, x, y, cx, cy);
        return e;
    };
    const auto spin = [&](int id, int editId, int low, int high, int x, int y, int cx, int cy) {
        auto* s = new DigitSpinBox(low, high, this);
        place(s, id, x, y, cx, cy);
        // The inner edit gets its own id, separate from the box's. The filter, owned by the box,
        // keeps hovering over the edit from showing the box's tip.
        s->Edit()->setObjectName(QString::number(editId));
        s->Edit()->installEventFilter(new NoTipFilter(s));
        return s;
    };
    const auto group = [this] {
        auto* g = new QButtonGroup(this);
        g->setExclusive(true);
        return g;
    };
    // All eight groups exist before any control that joins one is made.
    sortGroup_ = group();
    orderGroup_ = group();
    methodGroup_ = group();
    headerFooterGroup_ = group();
    dateGroup_ = group();
    datePositions_ = group();
    pageGroup_ = group();
    pagePositions_ = group();

    // In dialog order, which is the tab order.
    button("保存終了(&S)", IdSaveAndClose, 223, 3, 66, 19)->setDefault(true);
    label("2 ソート", 5, 61, 26, 8, true);
    button("テンプレート管理(&T)", IdManageTemplates, 89, 3, 76, 19);
    radio(sortGroup_, "ソートしない(&X)", IdNoSort, 47, 61, 62, 8);
    radio(sortGroup_, "ソートする(&W)", IdSort, 113, 61, 56, 8);
    auto* key1Label = label("第１キー：", 8, 77, 32, 8, true);
    key1_ = combo(IdSortKey1, 42, 75, 102);
    auto* key2Label = label("第２キー：", 153, 77, 32, 8, true);
    key2_ = combo(IdSortKey2, 187, 75, 102);
    // Placed by hand: they are the rows that move the controls below them.
    newPagePerGroup_ = new QCheckBox(QStringLiteral("第１キーが変わるたびに改ページする(&N)"), this);
    // These rows are given y directly as kGroupRowY plus an offset, 90 and 101 for the two check
    // boxes, inside the 24 units that the later rows are moved by.
    PlaceControl(newPagePerGroup_, du, 42, kGroupRowY + 1, 200, 10, IdNewPagePerGroup);
    numberPerGroup_ = new QCheckBox(QStringLiteral("番号をグループごとに1から振る(&C)"), this);
    PlaceControl(numberPerGroup_, du, 54, kGroupRowY + 12, 128, 10, IdNumberPerGroup);
    groupNameLabel_ = new QLabel(QStringLiteral("グループ名(&I)："), this);
    PlaceControl(groupNameLabel_, du, 184, kGroupRowY + 13, 44, 8);
    groupNamePlace_ = new QComboBox(this);
    // The item order is the stored position plus one: index 0 means no group name, and indexes 1
    // to 6 are header left to footer right, matching ShowChoices (+1) and TakeChoices (-1).
    for (const char* place : {"印刷しない", "ヘッダー左", "ヘッダー中央", "ヘッダー右", "フッター左", "フッター中央", "フッター右"})
        groupNamePlace_->addItem(QString::fromUtf8(place));
    PlaceControl(groupNamePlace_, du, 228, kGroupRowY + 11, 62, 12, IdGroupNamePlace);
    groupNameLabel_->setBuddy(groupNamePlace_);
    label("3 一覧表の出力方法", 4, 95, 68, 8, true);
    radio(methodGroup_, "自動で印刷のみをする(&P)", IdPrintOnly, 11, 107, 97, 10);
    radio(methodGroup_, "Ｅｘｃｅｌファイルとして保存する(&B)", IdSaveAsFile, 11, 119, 117, 10);
    radio(methodGroup_, "Ｅｘｃｅｌを起動して表示する(&E)", IdShowList, 11, 131, 107, 10);
    // Placed by hand: it is the row that moves the controls below it.
    auto* pdf = new QRadioButton(QStringLiteral("PDFファイルとして保存する(&R)"), this);
    // y is 143 + 24 = 167, the place kPdfRowY takes after the group rows, within the 12 units that
    // ShiftedY adds to every row from 143 down.
    PlaceControl(pdf, du, 11, kPdfRowY + kGroupRowDu, 107, 10, IdSaveAsPdf);
    methodGroup_->addButton(pdf, IdSaveAsPdf);
    auto* copiesLabel = label("印刷部数：", 134, 108, 35, 8, true);
    // The edit and its arrows are one box, at the edit's place (the arrows sit on its right end).
    copies_ = spin(IdCopies, IdCopiesEdit, CopiesMin, CopiesMax, 172, 106, 31, 12);
    label("(max=999)", 205, 108, 42, 8);
    label("※ 保存場所：ドラッグ＆ドロップしたファイルと同じ", 134, 121, 155, 8);
    // These two labels are found by object name rather than id, since place gives labels none.
    label(kNotesLimits, 301, 90, 109, 122)->setObjectName("notesLimits");
    auto* lastRunLabel = label("前回の処理情報：", 7, 245, 58, 8);
    lastRun_ = line(IdLastRun, 68, 245, 222, 12);
    auto* templateLabel = label("1 テンプレート", 5, 16, 45, 8, true);
    templates_ = combo(IdTemplateList, 11, 27, 279);
    label(kNotesCaution, 301, 30, 109, 52)->setObjectName("notesCaution");
    label("4 ヘッダー・フッター情報のセット", 4, 149, 102, 8, true);
    label("印刷日時：例) 2010/6/10 12:34", 11, 174, 98, 9);
    label("(ヘッダー)", 197, 160, 33, 8, true);
    label("(フッター)", 248, 160, 30, 8, true);
    // Index c is the stored position: 0 to 2 are header left, centre and right at x 189 to 221,
    // and 3 to 5 are footer at x 240 to 272.
    static const int kPositionX[PositionCount] = {189, 205, 221, 240, 256, 272};
    static const char* const kPositionText[PositionCount] = {"左", "中", "右", "左", "中", "右"};
    for (int c = 0; c < PositionCount; ++c)
        pushLike(datePositions_, kPositionText[c], IdDateHeaderLeft + c, kPositionX[c], 171, 16, 13);
    radio(dateGroup_, "しない(&J)", IdNoPrintDate, 110, 174, 40, 8);
    radio(dateGroup_, "する(&K)", IdPrintDate, 152, 174, 36, 8);
    label("現在頁と総頁数：例) 3 / 14", 11, 188, 89, 8);
    for (int c = 0; c < PositionCount; ++c)
        pushLike(pagePositions_, kPositionText[c], IdPageHeaderLeft + c, kPositionX[c], 186, 16, 13);
    radio(pageGroup_, "しない(&L)", IdNoPageNumbers, 110, 188, 39, 8);
    radio(pageGroup_, "する(&M)", IdPageNumbers, 152, 188, 36, 8);
    label(kOwnHeaderFooterNote, 9, 202, 278, 17);
    radio(headerFooterGroup_, "しない(&G)", IdNoHeaderFooter, 110, 149, 40, 8);
    radio(headerFooterGroup_, "する(&F)", IdHeaderFooter, 152, 149, 40, 8);
    label("[ このソフトによる自動セット ]", 7, 161, 95, 8);
    auto* limitLabel = label("5 最大データ件数", 4, 229, 57, 8, true);
    recordLimit_ = spin(IdRecordLimit, IdRecordLimitEdit, RecordLimitMin, RecordLimitMax, 73, 228, 43, 12);
    label("(1,000 - 10,000)", 118, 229, 65, 8);
    pushLike(orderGroup_, "昇順(&U)", IdAscending, 175, 60, 42, 13);
    pushLike(orderGroup_, "降順(&D)", IdDescending, 218, 60, 42, 13);
    button("", IdManual, 165, 3, 19, 19);
    button("", IdVersion, 203, 3, 19, 19);
    auto* folderLabel = label("保存場所 :", 7, 43, 35, 8, true);
    button("保存場所を開く(&A)", IdOpenFolder, 225, 41, 65, 13);
    button("変更(&H)", IdChangeFolder, 191, 41, 34, 13);
    folderLine_ = line(IdTemplateFolder, 45, 43, 145, 12);
    folderLine_->setReadOnly(true);
    auto* border = new QFrame(this);
    border->setFrameShape(QFrame::VLine);
    border->setFrameShadow(QFrame::Sunken);
    // The border runs the full height, 255 units plus both added rows.
    place(border, 0, 294, 2, 1, 255 + kGroupRowDu + kPdfRowDu);
    // The border is then widened by one pixel beyond its converted geometry.
    border->setGeometry(border->geometry().adjusted(0, 0, 1, 0));
    // With no group, its clicked(bool) carries its own checked state to ToggleNotes.
    notesToggle_ = pushLike(nullptr, "", IdNotesToggle, 184, 3, 19, 19);
    auto* tips = new WrappingCheckBox(QStringLiteral("ツールチップ(各部の説明)を表示する(&O)"), this);
    // At x 307 the box lies in the notes panel; ShowNotesControls hides it while the window is
    // narrow.
    place(tips, IdShowTooltips, 307, 236, 96, 20);
    tipsBox_ = tips;

    // What a screen reader says of each control in its place.
    access::Link(folderLabel, folderLine_, StringId::AccTemplateFolder);
    access::Link(templateLabel, templates_, StringId::AccTemplate);
    access::Link(key1Label, key1_, StringId::AccSortKey1);
    access::Link(key2Label, key2_, StringId::AccSortKey2);
    access::Link(groupNameLabel_, groupNamePlace_, StringId::AccGroupNamePlace);
    access::Link(copiesLabel, copies_, StringId::AccCopies);
    access::Link(limitLabel, recordLimit_, StringId::AccRecordLimit);
    access::Link(lastRunLabel, lastRun_, StringId::AccLastRun);
    access::Name(Control(IdManual), StringId::AccManualButton);
    access::Name(Control(IdVersion), StringId::AccVersionButton);
    access::Name(notesToggle_, StringId::AccNotesToggle);
    for (int id : {IdAscending, IdDescending}) access::NameInRow(Control(id), StringId::AccSortOrder);
    for (int id : {IdNoHeaderFooter, IdHeaderFooter}) access::NameInRow(Control(id), StringId::AccHeaderFooterRow);
    for (int id : {IdNoPrintDate, IdPrintDate}) access::NameInRow(Control(id), StringId::AccPrintDateRow);
    for (int id : {IdNoPageNumbers, IdPageNumbers}) access::NameInRow(Control(id), StringId::AccPageNumbersRow);
    for (int c = 0; c < PositionCount; ++c) {
        // With the six positions laid out above, c from 0 to 2 reads as header and c from 3 to 5
        // as footer.
        const QString where = access::Text(c < PositionCount / 2 ? StringId::AccHeader : StringId::AccFooter);
        const QString side = QString::fromUtf8(kPositionText[c]);
        access::Name(Control(IdDateHeaderLeft + c), access::Format(StringId::AccPlaceOf, {where, side, access::Text(StringId::AccPrintDate)}));
        access::Name(Control(IdPageHeaderLeft + c), access::Format(StringId::AccPlaceOf, {where, side, access::Text(StringId::AccPageNumbers)}));
    }
}

void SettingsWindow::Connect() {
    connect(Control<QPushButton>(IdSaveAndClose), &QPushButton::clicked, this, &SettingsWindow::Save);
    connect(Control<QPushButton>(IdManageTemplates), &QPushButton::clicked, this, [this] { ManageTemplates(); });
    connect(Control<QPushButton>(IdManual), &QPushButton::clicked, this, &SettingsWindow::ShowManual);
    connect(Control<QPushButton>(IdVersion), &QPushButton::clicked, this, &SettingsWindow::ShowVersion);
    connect(Control<QPushButton>(IdOpenFolder), &QPushButton::clicked, this, &SettingsWindow::OpenFolder);
    connect(Control<QPushButton>(IdChangeFolder), &QPushButton::clicked, this, &SettingsWindow::ChangeFolder);
    connect(notesToggle_, &QPushButton::clicked, this, &SettingsWindow::ToggleNotes);
    connect(tipsBox_, &QAbstractButton::clicked, this, &SettingsWindow::ToggleTips);
    // Choosing a key means sorting by it.
    for (QComboBox* keys : {key1_, key2_})
        connect(keys, &QComboBox::activated, this, [this] {
            Control<QRadioButton>(IdSort)->setChecked(true);
            UpdateGroupControls();
        });
    // currentIndexChanged also fires on programmatic changes, so the group controls follow key1
    // when its list is refilled or cleared.
    connect(key1_, &QComboBox::currentIndexChanged, this, &SettingsWindow::UpdateGroupControls);
    connect(sortGroup_, &QButtonGroup::idToggled, this, &SettingsWindow::UpdateGroupControls);
    connect(newPagePerGroup_, &QCheckBox::toggled, this, &SettingsWindow::UpdateGroupControls);
    // On a user's template choice the key lists are reloaded. On failure the old lists and
    // selections stay; on success both lists start at their first entry instead of the -1 that
    // LoadKeyLists leaves.
    connect(templates_, &QComboBox::activated, this, [this] {
        if (!LoadKeyLists()) return;
        key1_->setCurrentIndex(0);
        key2_->setCurrentIndex(0);
    });
    for (int id : {IdNoHeaderFooter, IdHeaderFooter})
        connect(Control<QRadioButton>(id), &QRadioButton::clicked, this, &SettingsWindow::UpdateHeaderFooterControls);
    // These handlers do not consult the header/footer choice. That is enough, because
    // UpdateHeaderFooterControls disables these radios while it is off, so they cannot be clicked
    // then.
    connect(Control<QRadioButton>(IdNoPrintDate), &QRadioButton::clicked, this, [this] { EnablePositions(datePositions_, false); });
    connect(Control<QRadioButton>(IdPrintDate), &QRadioButton::clicked, this, [this] { EnablePositions(datePositions_, true); });
    connect(Control<QRadioButton>(IdNoPageNumbers), &QRadioButton::clicked, this, [this] { EnablePositions(pagePositions_, false); });
    connect(Control<QRadioButton>(IdPageNumbers), &QRadioButton::clicked, this, [this] { EnablePositions(pagePositions_, true); });
}

void SettingsWindow::BuildTips() {
    // tips_ stays null until Open reaches here, which is why ToggleTips checks it.
    tips_ = new BalloonTips(this);
    for (const Tip& tip : kTips) tips_->Add(Control(tip.id), QString::fromUtf8(tip.text));
}

bool SettingsWindow::Open() {
    // Set first, so exec never runs Open twice, even when Open returns early with false.
    opened_ = true;
    paths_.templateFolder = LoadTemplateFolder(paths_.programFolder, messenger_, this);
    folderLine_->setText(QString::fromStdString(paths_.templateFolder));
    settingsWatch_.Tell(messenger_, this);
    FillTemplateList();
    // The choices are read before the key lists are loaded, because LoadKeyLists leaves both
    // selections at -1.
    const WindowChoices choices = ReadWindowChoices();
    if (LoadKeyLists()) {
        // A stored index that is no entry leaves its list without a selection.
        key1_->setCurrentIndex(choices.key1 >= 0 && choices.key1 < key1_->count() ? choices.key1 : -1);
        key2_->setCurrentIndex(choices.key2 >= 0 && choices.key2 < key2_->count() ? choices.key2 : -1);
    }
    // This runs after the key lists are loaded, so UpdateGroupControls sees the real key1
    // selection.
    ShowChoices(choices);
    lastRun_->setText(QString::fromStdString(LastRunLine()));
    setWindowTitle(QString::fromUtf8(ProductName));

    // Management could not save a template into a folder that is not set or gone: that folder was
    // told above, with "変更(&H)" of this window as the way out.
    const std::string& folder = paths_.templateFolder;
    // Management runs only for an empty list in a folder that is set and exists; the other cases
    // were already reported while the folder was loaded.
    if (templates_->count() == 0 && !folder.empty() && !FolderGone(folder)) {
        messenger_.ShowMessage(this, "", StringId::NoTemplate, StyleInformation);
        // When management ends without Accepted, ManageTemplates has already rejected the window,
        // and closedAtOpening_ makes exec return Rejected without showing it.
        if (!ManageTemplates()) {
            closedAtOpening_ = true;
            return false;
        }
    }

    // Any nonzero stored value means tooltips are on.
    const bool showTips = settings::TooltipsOn.ReadInWindow() != 0;
    tipsBox_->setChecked(showTips);
    BuildTips();
    tips_->SetActive(showTips);

    // The notes panel starts hidden: the window keeps the part left of the panel's border.
    openHeight_ = height();
    narrowWidth_ = NarrowWidth(width());
    notesToggle_->setChecked(false);
    setFixedSize(narrowWidth_, openHeight_);
    ShowNotesControls(false);
    return true;
}

int SettingsWindow::exec() {
    // Open's return value is not used here; only closedAtOpening_ stops the loop from running.
    if (!opened_) Open();
    if (closedAtOpening_) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// This menu replaces any default context menu for the whole window.
void SettingsWindow::contextMenuEvent(QContextMenuEvent* event) { windowMenu_->exec(event->globalPos()); }

void SettingsWindow::FillTemplateList() {
    const std::vector<std::string> names = ListTemplateNames(paths_.templateFolder);
    templates_->clear();
    for (const std::string& name : names) templates_->addItem(QString::fromStdString(name));
    templates_->setCurrentIndex(PreselectedTemplate(names, settings::TemplateName.Read()));
    // Checked after every fill, so a folder that disappears between refills is still reported.
    TellFolderGoneOnce();
}

void SettingsWindow::TellFolderGoneOnce() {
    const std::string& folder = paths_.templateFolder;
    // Each folder is reported only once in a row. folderToldGone_ keeps only the last folder
    // reported, so if A is gone, then B, then A again, A is reported a second time.
    if (!FolderGone(folder) || folder == folderToldGone_) return;
    folderToldGone_ = folder;
    TellFolderUnusable(folder, messenger_, this);
}

bool SettingsWindow::LoadKeyLists() {
    // With no template, or none selected, the key lists stay as they are and the result is false.
    if (templates_->count() == 0 || templates_->currentIndex() < 0) return false;
    const std::string name = templates_->currentText().toStdString();
    KeyLists lists;
    // On failure the old lists and keysOf_ stay unchanged.
    if (!LoadKeyNames(paths_.templateFolder, name, lists, messenger_, this)) return false;
    key1_->clear();
    key2_->clear();
    for (const std::string& key : lists.first) key1_->addItem(QString::fromStdString(key));
    for (const std::string& key : lists.second) key2_->addItem(QString::fromStdString(key));
    // Both lists end with no selection; each caller chooses its own.
    key1_->setCurrentIndex(-1);
    key2_->setCurrentIndex(-1);
    // Records the folder and name the lists came from, which RefillTemplates compares against.
    keysOf_ = KeysSource{paths_.templateFolder, name};
    return true;
}

void SettingsWindow::ShowChoices(const WindowChoices& c) {
    Control<QRadioButton>(c.sort ? IdSort : IdNoSort)->setChecked(true);
    Control<QPushButton>(c.descending ? IdDescending : IdAscending)->setChecked(true);
    newPagePerGroup_->setChecked(c.newPagePerGroup);
    numberPerGroup_->setChecked(c.numberPerGroup);
    // The stored position -1 (no group name) selects index 0, and position 2 selects index 3.
    groupNamePlace_->setCurrentIndex(c.groupNamePosition + 1);
    UpdateGroupControls();
    copies_->setValue(c.copies);
    // Any method other than these three shows the list.
    const int method = c.method == OutputMethod::PrintOnly    ? IdPrintOnly
                       : c.method == OutputMethod::SaveAsFile ? IdSaveAsFile
                       : c.method == OutputMethod::SaveAsPdf  ? IdSaveAsPdf
                                                              : IdShowList;
    Control<QRadioButton>(method)->setChecked(true);
    Control<QRadioButton>(c.headerFooter ? IdHeaderFooter : IdNoHeaderFooter)->setChecked(true);
    Control<QRadioButton>(c.dateSet ? IdPrintDate : IdNoPrintDate)->setChecked(true);
    // c.datePosition and c.pagePosition must lie from 0 to PositionCount - 1: an id outside the
    // run finds no control.
    Control<QPushButton>(IdDateHeaderLeft + c.datePosition)->setChecked(true);
    Control<QRadioButton>(c.pageSet ? IdPageNumbers : IdNoPageNumbers)->setChecked(true);
    Control<QPushButton>(IdPageHeaderLeft + c.pagePosition)->setChecked(true);
    UpdateHeaderFooterControls();
    recordLimit_->setValue(c.recordLimit);
}

WindowChoices SettingsWindow::TakeChoices() const {
    WindowChoices c;
    // No selection stores an empty template name.
    c.templateName = templates_->currentIndex() >= 0 ? templates_->currentText().toStdString() : std::string();
    c.key1 = key1_->currentIndex();
    c.key2 = key2_->currentIndex();
    c.sort = sortGroup_->checkedId() == IdSort;
    c.descending = orderGroup_->checkedId() == IdDescending;
    c.newPagePerGroup = newPagePerGroup_->isChecked();
    c.numberPerGroup = numberPerGroup_->isChecked();
    // Index 0 stores -1; with no selection at all, -2 is stored.
    c.groupNamePosition = groupNamePlace_->currentIndex() - 1;
    c.copies = copies_->value();
    // With no method checked (id -1), PrintOnly is stored.
    c.method = methodGroup_->checkedId() == IdShowList     ? OutputMethod::Show
               : methodGroup_->checkedId() == IdSaveAsFile ? OutputMethod::SaveAsFile
               : methodGroup_->checkedId() == IdSaveAsPdf  ? OutputMethod::SaveAsPdf
                                                           : OutputMethod::PrintOnly;
    c.headerFooter = headerFooterGroup_->checkedId() == IdHeaderFooter;
    c.dateSet = dateGroup_->checkedId() == IdPrintDate;
    c.pageSet = pageGroup_->checkedId() == IdPageNumbers;
    // No checked position stores 0; otherwise the value is the offset within the run, for example
    // IdDateHeaderLeft + 4 stores 4.
    c.datePosition = datePositions_->checkedId() < 0 ? 0 : datePositions_->checkedId() - IdDateHeaderLeft;
    c.pagePosition = pagePositions_->checkedId() < 0 ? 0 : pagePositions_->checkedId() - IdPageHeaderLeft;
    c.recordLimit = recordLimit_->value();
    return c;
}

void SettingsWindow::EnablePositions(QButtonGroup* group, bool enable) {
    // Enabling never changes a check: a disabled position is stored as it stands.
    for (QAbstractButton* b : group->buttons()) b->setEnabled(enable);
}

void SettingsWindow::UpdateHeaderFooterControls() {
    const bool on = headerFooterGroup_->checkedId() == IdHeaderFooter;
    for (QButtonGroup* g : {dateGroup_, pageGroup_})
        for (QAbstractButton* b : g->buttons()) b->setEnabled(on);
    // The positions need the header/footer choice on and their own row not set to "no". With
    // neither radio in the row checked, the positions are enabled.
    EnablePositions(datePositions_, on && dateGroup_->checkedId() != IdNoPrintDate);
    EnablePositions(pagePositions_, on && pageGroup_->checkedId() != IdNoPageNumbers);
}

void SettingsWindow::UpdateGroupControls() {
    // Page breaks per group need sorting with a first key chosen; the numbering and group-name
    // controls also need page breaks per group to be checked.
    const bool sortedByFirstKey = sortGroup_->checkedId() == IdSort && key1_->currentIndex() >= 0;
    newPagePerGroup_->setEnabled(sortedByFirstKey);
    numberPerGroup_->setEnabled(sortedByFirstKey && newPagePerGroup_->isChecked());
    groupNameLabel_->setEnabled(sortedByFirstKey && newPagePerGroup_->isChecked());
    groupNamePlace_->setEnabled(sortedByFirstKey && newPagePerGroup_->isChecked());
}

void SettingsWindow::Save() {
    // An empty list of a folder that is not set or gone: the folder is the cause, not a template.
    if (templates_->count() == 0 && TellFolderUnusable(paths_.templateFolder, messenger_, this)) return;
    // The failure count is compared before and after, so any write that fails during this save is
    // caught whatever SaveWindowChoices returns.
    const int failuresBefore = SettingsStore::WriteFailures();
    // The second argument tells the save whether any template exists.
    const SaveResult result = SaveWindowChoices(TakeChoices(), templates_->count() > 0, messenger_, this);
    if (SettingsStore::WriteFailures() != failuresBefore) {
        // Closing would lose the user's choices: the window stays as it is, to be saved again once
        // the cause is mended, or closed with the close box.
        messenger_.ShowMessage(this, "", StringId::SettingsNotSaved, StyleStop);
        settingsWatch_ = SettingsWriteWatch();  // told: the watch counts the writes from here on
        return;
    }
    // Any other result keeps the window open without a message from here.
    if (result == SaveResult::Saved) accept();
}

bool SettingsWindow::ManageTemplates() {
    bool changed = false;
    // When the runManagement hook is set, it replaces the management window.
    const int result = runManagement ? runManagement(this, changed) : RunManagementWindow(messenger_, paths_.templateFolder, this, changed);
    if (result != QDialog::Accepted) {
        // Returns false after the reject, so Open marks the window as closed at opening.
        reject();  // "終了(&C)" ends the settings too, storing nothing
        return false;
    }
    // The lists are refilled only when management reports a change.
    if (changed) RefillTemplates();
    return true;
}

void SettingsWindow::RefillTemplates() {
    // The key source and both selections are kept, because FillTemplateList and LoadKeyLists
    // replace them.
    const std::optional<KeysSource> before = keysOf_;
    const int key1 = key1_->currentIndex();
    const int key2 = key2_->currentIndex();
    FillTemplateList();
    // The key lists follow the template now selected, so that the keys stored with a template
    // are its own: the same template keeps the chosen keys, another one starts at its first.
    if (templates_->currentIndex() < 0) {
        key1_->clear();
        key2_->clear();
        keysOf_.reset();
        return;
    }
    if (!LoadKeyLists()) return;
    // The folder is compared exactly and the name without regard to case through UpperCaseName, so
    // "abc" and "ABC" count as the same template.
    const bool same = before && keysOf_->folder == before->folder && UpperCaseName(keysOf_->name) == UpperCaseName(before->name);
    // With the same template, key1 2 in a list of 5 stays 2 and -1 stays -1, but in a list that
    // shrank to 2 entries it falls to 0; another template always starts at 0.
    key1_->setCurrentIndex(same && key1 < key1_->count() ? key1 : 0);
    key2_->setCurrentIndex(same && key2 < key2_->count() ? key2 : 0);
}

void SettingsWindow::ChangeFolder() {
    // The folder dialog starts from what the folder line shows, passed through FolderDialogStart.
    const std::string start = FolderDialogStart(folderLine_->text().toStdString());
    const std::string chosen = chooseFolder ? chooseFolder(this, start) : ChooseFolder(this, start);
    const FolderChange change = ChangeTemplateFolder(chosen, paths_, messenger_, this);
    settingsWatch_.Tell(messenger_, this);
    // Only a Changed result refreshes the folder line and the templates; the watch is told in
    // every case.
    if (change != FolderChange::Changed) return;
    folderLine_->setText(QString::fromStdString(paths_.templateFolder));
    RefillTemplates();
}

// The openFolder hook is passed on and used in place of the default way of showing the folder when
// set.
void SettingsWindow::OpenFolder() { ShowTemplateFolder(paths_.templateFolder, messenger_, this, openFolder); }

void SettingsWindow::ToggleNotes(bool shown) {
    // The width switches between narrowWidth_ and WideWidth(narrowWidth_); the height stays at
    // openHeight_.
    setFixedSize(shown ? WideWidth(narrowWidth_) : narrowWidth_, openHeight_);
    ShowNotesControls(shown);
}

void SettingsWindow::ShowNotesControls(bool shown) {
    // Outside the narrow window the check box would still take the focus and answer its
    // mnemonic, unseen, and switch the tooltips off without the user knowing why.
    tipsBox_->setVisible(shown);
    tipsBox_->setFocusPolicy(shown ? Qt::StrongFocus : Qt::NoFocus);
}

void SettingsWindow::ToggleTips(bool on) {
    if (tips_) tips_->SetActive(on);
    // The setting is written at once rather than on Save, so it stays even when the window is
    // closed with the close box.
    settings::TooltipsOn.Write(on ? 1 : 0);
    settingsWatch_.Tell(messenger_, this);
}

void SettingsWindow::ShowManual() {
    // The manual window is built on the stack, parented here, with its own program folder copy;
    // exec returns at once when the manual cannot be opened.
    ManualWindow manual(messenger_, paths_.programFolder, this);
    manual.exec();
}

void SettingsWindow::ShowVersion() {
    // The version box runs modally and is destroyed when this method returns.
    VersionBox about(this);
    about.exec();
}

}  // namespace quillo
