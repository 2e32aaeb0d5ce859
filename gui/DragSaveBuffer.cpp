/*
 * Keeps one process-wide image, created on the first Ensure, for saving and restoring pixels under
 * drag feedback. Save clips the area to the image's size and copies that much of the given picture
 * to the image's origin. Restore draws it back at the remembered area; Forget clears the area,
 * after which Restore does nothing.
 */
#include "gui/DragSaveBuffer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <memory>

namespace quillo {

namespace {
std::unique_ptr<DragSaveBuffer>& Holder() {
    // The holder is a function-local static, created on first use; Release destroys the buffer it
    // holds.
    static std::unique_ptr<DragSaveBuffer> holder;
    return holder;
}
}  // namespace

DragSaveBuffer::DragSaveBuffer(const QSize& size)
    : buffer_(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied) {
    buffer_.fill(Qt::transparent);
}

DragSaveBuffer& DragSaveBuffer::Ensure(const QSize& screenSize) {
    auto& h = Holder();
    // Only the first call's size counts; later sizes are ignored while the buffer exists.
    if (!h) h.reset(new DragSaveBuffer(screenSize));
    return *h;
}

DragSaveBuffer& DragSaveBuffer::EnsureForScreen() {
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen, a fixed default size is used.
    return Ensure(s ? s->virtualGeometry().size() : QSize(1920, 1080));
}

DragSaveBuffer* DragSaveBuffer::Instance() { return Holder().get(); }

void DragSaveBuffer::Release() { Holder().reset(); }

void DragSaveBuffer::Save(QObject* window, const QRect& area, const QImage& pixels) {
    // The buffer holds the area's pixels at its top-left; what does not fit is not kept.
    const QRect kept = QRect(area.topLeft(), area.size().boundedTo(buffer_.size()));
    window_ = window;
    area_ = kept;
    if (kept.isEmpty()) return;
    QPainter p(&buffer_);
    // Source mode replaces pixels, alpha included, instead of blending over the previous save.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(QPoint(0, 0), kept.size()), Qt::transparent);
    p.drawImage(QPoint(0, 0), pixels, QRect(QPoint(0, 0), kept.size()));
}

bool DragSaveBuffer::Restore(QPainter& painter) const {
    if (area_.isEmpty()) return false;
    painter.drawImage(area_.topLeft(), buffer_, QRect(QPoint(0, 0), area_.size()));
    return true;
}

void DragSaveBuffer::Forget() { area_ = QRect(); }

}  // namespace quillo
