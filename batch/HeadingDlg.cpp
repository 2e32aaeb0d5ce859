/*
 * Builds the heading confirmation dialog, laid out in dialog units derived from its own font, with
 * the record count shown read-only, the heading editable, three result buttons and a preview
 * button. Both result buttons go through Finish, which refuses an empty heading with a stop
 * message and otherwise stores the edited text and ends with the HeadingAnswer. Cancel, Esc and
 * the close box go through reject and return HeadingCancel, leaving the stored heading as it was
 * given. The preview button stays disabled until SetPreview supplies a callback, and a preview
 * that ends in anything but Closed finishes the dialog as go on.
 */
#include "batch/HeadingDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/AccessibleNames.h"
#include "gui/DialogUnits.h"
#include "base/Messenger.h"
#include "base/StringTable.h"
#include "batch/BatchRun.h"
#include "list/PreviewWindowDlg.h"

namespace quillo {

namespace {
// Converts a dialog-unit rectangle to pixels with the font's base units and returns the widget, so
// each control is created and placed in one expression.
template <class W>
W* Place(W* w, const DialogBaseUnits& du, int x, int y, int cx, int cy) {
    w->setGeometry(DialogRectToPixels(du, x, y, cx, cy));
    return w;
}
}  // namespace

HeadingDialog::HeadingDialog(Messenger& messenger, std::string heading, int recordCount, QWidget* parent)
    : QDialog(parent), messenger_(messenger), heading_(std::move(heading)) {
    setObjectName("HeadingDialog");
    setWindowTitle(QStringLiteral("見出しの確認"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    // This must follow setFont so that every position below scales with the dialog's own font
    // rather than an inherited one.
    const DialogBaseUnits du = BaseUnitsOf(font());

    auto* countLabel = Place(new QLabel(QStringLiteral("データ件数："), this), du, 10, 12, 56, 10);
    countEdit_ = Place(new QLineEdit(this), du, 66, 9, 50, 14);
    countEdit_->setObjectName(QString::number(IdCount));
    countEdit_->setReadOnly(true);
    countEdit_->setAlignment(Qt::AlignCenter);
    countEdit_->setFocusPolicy(Qt::NoFocus);
    Place(new QLabel(QStringLiteral("件"), this), du, 120, 12, 12, 10);
    previewButton_ = Place(new QPushButton(QString::fromUtf8(StringText(StringId::PreviewButton)), this), du, 230, 8, 65, 16);
    previewButton_->setObjectName(QString::number(IdPreview));
    previewButton_->setAccessibleName(QString::fromUtf8(StringText(StringId::PreviewButtonName)));
    // Because it is not auto-default, focusing it does not make it take Enter; Enter stays with
    // the select-records button.
    previewButton_->setAutoDefault(false);
    previewButton_->setEnabled(false);

    auto* headingLabel = Place(new QLabel(QStringLiteral("一覧表の見出し："), this), du, 10, 32, 90, 10);
    headingEdit_ = Place(new QLineEdit(this), du, 10, 44, 280, 14);
    headingEdit_->setObjectName(QString::number(IdHeading));
    Place(new QLabel(QStringLiteral("※ 一覧表の見出しを変更する場合は、上の見出しを修正してください。"), this), du, 10, 62,
          280, 10);

    auto* ok = Place(new QPushButton(QStringLiteral("１件ずつ出力の要否を判断する(&S)"), this), du, 10, 80, 130, 16);
    ok->setObjectName(QString::number(IdSelectRecords));
    // Enter in the heading edit presses this button, so the plain answer is 1 (select records).
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto* goOn = Place(new QPushButton(QStringLiteral("このまま処理を続ける(&Z)"), this), du, 145, 80, 95, 16);
    goOn->setObjectName(QString::number(IdGoOn));
    auto* cancel = Place(new QPushButton(QStringLiteral("キャンセル(&C)"), this), du, 245, 80, 50, 16);
    cancel->setObjectName(QString::number(IdCancel));
    setFixedSize(DialogRectToPixels(du, 0, 0, 300, 104).size());

    access::Link(countLabel, countEdit_);
    access::Link(headingLabel, headingEdit_);
    headingEdit_->setText(QString::fromStdString(heading_));
    countEdit_->setText(QString::number(recordCount));
    headingEdit_->setFocus();

    connect(ok, &QPushButton::clicked, this, [this] { Finish(HeadingSelectRecords); });
    connect(goOn, &QPushButton::clicked, this, [this] { Finish(HeadingGoOn); });
    // Cancel goes through the overridden reject, so it gives the same result 2 as Esc.
    connect(cancel, &QPushButton::clicked, this, &HeadingDialog::reject);
    connect(previewButton_, &QPushButton::clicked, this, [this] {
        const std::string text = headingEdit_->text().toStdString();
        // This is the same empty check as Finish: a preview is built with the heading as typed.
        if (text.empty()) {
            messenger_.ShowMessage(this, "", StringId::NoHeading, StyleStop);
            headingEdit_->setFocus();
            return;
        }
        // The preview's two outputs are the run's own, already seen: the run goes on.
        if (preview_ && preview_(this, text) != PreviewWindow::Closed) Finish(HeadingGoOn);
    });
}

void HeadingDialog::SetPreview(std::function<int(QWidget* owner, const std::string& heading)> preview) {
    preview_ = std::move(preview);
    previewButton_->setEnabled(static_cast<bool>(preview_));
}

void HeadingDialog::Finish(int result) {
    const std::string text = headingEdit_->text().toStdString();
    if (text.empty()) {
        messenger_.ShowMessage(this, "", StringId::NoHeading, StyleStop);
        headingEdit_->setFocus();
        return;
    }
    // The text is not trimmed, so a heading of only spaces passes the check.
    heading_ = text;
    done(result);
}

// QDialog's own reject would return 0, the value of HeadingGoOn, so a cancel would read as go on.
void HeadingDialog::reject() { done(HeadingCancel); }

}  // namespace quillo
