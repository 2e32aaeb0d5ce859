/*
 * Builds a display-only dialog of what a capture read. Every control is placed in dialog units
 * scaled by the base units of the dialog's own font. Only after all controls exist are the labels
 * and the heading list filled from the template model's layout, its field-cell count and its field
 * headings. The confirm button is the default and only accepts the dialog.
 */
#include "capture/CaptureContentsDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "base/Cp932.h"
#include "gui/AccessibleNames.h"
#include "gui/DialogUnits.h"
#include "template/TemplateModel.h"

namespace quillo {

namespace {

QString Ui(const std::string& cp932) { return QString::fromStdString(cp932::ToUtf8Lossy(cp932)); }

}  // namespace

CaptureContentsDialog::CaptureContentsDialog(const TemplateModel& model, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CaptureContentsDialog"));
    setWindowTitle(QStringLiteral("読取り内容"));
    // The font is set before BaseUnitsOf reads it, because every position and size below is scaled
    // from its base units.
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    const DialogBaseUnits du = BaseUnitsOf(font());

    auto* headingsLabel = PlaceControl(new QLabel(QStringLiteral("見出し文字："), this), du, 12, 14, 110, 10);
    headings_ = PlaceControl(new QComboBox(this), du, 124, 12, 140, 120, IdFieldHeadings);
    headings_->setEditable(false);
    access::Link(headingsLabel, headings_);
    // Held at 14 dialog units high, overriding the 120 given at placement.
    headings_->setFixedHeight(DialogRectToPixels(du, 0, 0, 10, 14).height());

    PlaceControl(new QLabel(QStringLiteral("上部見出し行数："), this), du, 12, 36, 110, 10);
    auto* headingRows = PlaceControl(new QLabel(this), du, 124, 36, 80, 10, IdHeadingRows);
    PlaceControl(new QLabel(QStringLiteral("１ページのデータセット段数："), this), du, 12, 52, 110, 10);
    auto* tiers = PlaceControl(new QLabel(this), du, 124, 52, 80, 10, IdTiersPerPage);
    PlaceControl(new QLabel(QStringLiteral("１データセット段の行数："), this), du, 12, 68, 110, 10);
    auto* rowsPerTier = PlaceControl(new QLabel(this), du, 124, 68, 80, 10, IdRowsPerTier);
    PlaceControl(new QLabel(QStringLiteral("１段のフィールドセットセル数："), this), du, 12, 84, 110, 10);
    auto* fieldCells = PlaceControl(new QLabel(this), du, 124, 84, 120, 10, IdFieldCellsPerTier);

    auto* note = PlaceControl(new QLabel(QStringLiteral("上記の読取り内容が、雛型として作成した内容と異なる場合は、\n"
                                                 "元のＥｘｃｅｌを修正して、再度「新規作成」で読取る必要があります。"),
                                  this),
                       du, 12, 104, 260, 22);
    // The note breaks only at its explicit newline.
    note->setWordWrap(false);

    auto* ok = PlaceControl(new QPushButton(QStringLiteral("確認(&K)"), this), du, 111, 134, 56, 16, IdConfirm);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(DialogRectToPixels(du, 0, 0, 278, 158).size());

    const TemplateLayout& L = model.layout;
    tiers->setText(QStringLiteral("%1 段").arg(L.tiersPerPage));
    // The field-cell count comes from the model itself rather than from a layout field.
    fieldCells->setText(QStringLiteral("%1 個(赤文字セル)").arg(model.FieldCellCount()));
    headingRows->setText(QStringLiteral("%1 行").arg(L.headingRows));
    rowsPerTier->setText(QStringLiteral("%1 行").arg(L.rowsPerTier));
    const std::vector<std::string> list = model.FieldHeadings();
    for (size_t i = 0; i < list.size(); ++i)
        headings_->addItem(QStringLiteral("%1 %2").arg(i + 1).arg(Ui(list[i])));
    // Selects the first heading; with no headings, -1 leaves the box empty.
    headings_->setCurrentIndex(headings_->count() > 0 ? 0 : -1);
}

}  // namespace quillo
