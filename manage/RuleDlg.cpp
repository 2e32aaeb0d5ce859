/*
 * A frameless popup dialog shows the rules picture at its real size, centred on its owner when
 * shown and closed by a left click on it.
 */
#include "manage/RuleDlg.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "gui/DialogUnits.h"
#include "manage/RulesPicture.h"

namespace quillo {

CRuleDlg::CRuleDlg(QWidget* parent) : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName("CRuleDlg");
    // The fixed size is 416×302 dialog units, converted with an 8-point font. It need not match
    // the picture's pixel size.
    setFixedSize(DialogRectToPixels(QFont(QStringLiteral("MS Shell Dlg"), 8), 0, 0, 416, 302).size());
    picture_ = new QLabel(this);
    picture_->setObjectName("147");
    const QImage image(QString::fromLatin1(RulesPictureResource));
    picture_->setPixmap(QPixmap::fromImage(image));
    picture_->setGeometry(QRect(QPoint(0, 0), image.size()));  // at its real size
}

void CRuleDlg::showEvent(QShowEvent* event) {
    if (QWidget* owner = parentWidget()) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

// Only the left button closes the popup. Other buttons go to QDialog.
void CRuleDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

}  // namespace quillo
