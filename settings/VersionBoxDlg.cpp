/*
 * Builds the version box with fixed geometry: every position and size is given in dialog units and
 * turned into pixels from the base units of the dialog's own font. The history edit is filled from
 * four string-table entries.
 */
#include "settings/VersionBoxDlg.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/AppName.h"
#include "base/StringTable.h"
#include "gui/DialogUnits.h"
#include "gui/Images.h"

namespace quillo {

namespace {

constexpr int kIconPixels = 32;

// The history lines, newest first; each ends its line.
QString HistoryText() {
    // The entries are joined without separators, in the listed id order.
    QString text;
    for (StringId id : {StringId::History120, StringId::History102, StringId::History101, StringId::History100})
        text += QString::fromUtf8(StringText(id));
    // The edit keeps one kind of line end.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

VersionBox::VersionBox(QWidget* parent) : QDialog(parent) {
    setObjectName("VersionBox");
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    // Taken after setFont, since the base units depend on the font; a later font change would not
    // move the controls.
    const DialogBaseUnits du = BaseUnitsOf(font());
    setFixedSize(DialogRectToPixels(du, 0, 0, 322, 302).size());

    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(images::Icon(images::AppIcon, kIconPixels)));
    // Only the top-left corner comes from dialog units; the icon keeps kIconPixels pixels whatever
    // the font.
    icon->setGeometry(QRect(DialogRectToPixels(du, 31, 3, 0, 0).topLeft(), QSize(kIconPixels, kIconPixels)));

    auto* product = new QLabel(QString::fromUtf8(ProductName) + QStringLiteral("\n (ＣＳＶから一覧表簡単作成)"), this);
    product->setObjectName("product");
    product->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    product->setGeometry(DialogRectToPixels(du, 209, 121, 107, 16));

    auto* ok = new QPushButton(QStringLiteral("確認 (&Y)"), this);
    PlaceControl(ok, du, 255, 2, 66, 20, IdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(DialogRectToPixels(du, 5, 221, 312, 1).adjusted(0, 0, 0, 1));

    auto* label = new QLabel(QStringLiteral("バージョン情報"), this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(DialogRectToPixels(du, 2, 181, 55, 66));

    history_ = new QPlainTextEdit(this);
    history_->setReadOnly(true);
    // No wrapping and a permanent scroll bar, so long history lines scroll sideways instead of
    // breaking.
    history_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    history_->setLineWrapMode(QPlainTextEdit::NoWrap);
    PlaceControl(history_, du, 58, 181, 263, 66, IdHistory);
    history_->setPlainText(HistoryText());
    // Focus goes to the button rather than to the edit, so the default button's Enter closes the
    // box at once.
    ok->setFocus();
}

}  // namespace quillo
