#include "manage/RulesPictureDlg.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "manage/RulesPicture.h"

namespace quillo {

RulesPictureWindow::RulesPictureWindow(QWidget* parent) : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName("RulesPictureWindow");
    // The window is the picture, no larger: nothing empty beside it, nothing of it cut off.
    setFixedSize(RulesPictureWidth, RulesPictureHeight);
    picture_ = new QLabel(this);
    picture_->setObjectName(QString::number(IdPicture));
    picture_->setGeometry(rect());
    ShowPictureFor(devicePixelRatioF());
}

void RulesPictureWindow::ShowPictureFor(qreal ratio) {
    // A scaled screen gets the picture painted at twice the size, not the small one enlarged.
    QImage image;
    if (ratio > 1) {
        image.load(QString::fromLatin1(RulesPicture2xResource));
        image.setDevicePixelRatio(2);
    }
    if (image.isNull()) image.load(QString::fromLatin1(RulesPictureResource));
    picture_->setPixmap(QPixmap::fromImage(image));
}

void RulesPictureWindow::showEvent(QShowEvent* event) {
    ShowPictureFor(devicePixelRatioF());  // the screen it opens on is known now
    if (QWidget* owner = parentWidget()) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

void RulesPictureWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

}  // namespace quillo
