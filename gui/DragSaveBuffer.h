#pragma once
// Feedback drawn straight over a window while the pointer drags (a rubber band, an inverted
// highlight, a splitter bar) needs what was under it back afterwards. One process-wide buffer
// the size of the screen keeps the pixels of the last area that was saved, with that area and
// the window it came from.
//
// Qt windows paint themselves in their paint event, so the feedback is painted there too: a
// window saves the area it is about to cover (Save, with its own picture of that area), paints
// its feedback, and when the feedback moves or ends, Restore paints the saved pixels back over
// the remembered area (called from the same window's paint event) before the new feedback is
// drawn. Forget empties the remembered area.
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>

class QPainter;

namespace quillo {

class DragSaveBuffer {
public:
    // The process-wide buffer; Ensure creates it (screen-sized) if it does not exist yet.
    static DragSaveBuffer& Ensure(const QSize& screenSize);
    // The same for the size of the whole desktop (every screen).
    static DragSaveBuffer& EnsureForScreen();
    static DragSaveBuffer* Instance();  // null until Ensure
    static void Release();              // at exit

    // Copies `pixels` (the window's picture of `area`, area-sized) into the buffer and remembers
    // the area and the window. The area is clipped to the buffer.
    void Save(QObject* window, const QRect& area, const QImage& pixels);
    // Paints the saved pixels back at the remembered area when it is not empty. Returns whether
    // something was painted.
    bool Restore(QPainter& painter) const;
    // Empties the remembered area.
    void Forget();

    bool IsEmpty() const { return area_.isEmpty(); }
    QRect Area() const { return area_; }
    QObject* Window() const { return window_.data(); }
    QSize Size() const { return buffer_.size(); }

private:
    explicit DragSaveBuffer(const QSize& size);
    QImage buffer_;
    QRect area_;
    QPointer<QObject> window_;
};

}  // namespace quillo
