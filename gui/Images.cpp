/*
 * Draws the program's icons, mark images, cursors and button bitmaps with QPainter into
 * transparent images, so they need no image files. Icon and MarkImage draw on a 20 x 20 design
 * grid: Icon scales the painter to the requested size, while MarkImage draws at 20 px directly.
 * The cursors and bitmaps use fixed pixel sizes. Small helpers for tiles, marks and arrows are
 * shared between them, and each cursor image has a matching hot-spot function.
 */
#include "gui/Images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace quillo::images {

namespace {

const QColor kGreen(0, 160, 64);
const QColor kRed(208, 32, 32);
const QColor kBlue(32, 64, 192);
const QColor kYellow(255, 230, 0);
const QColor kCyan(0, 255, 255);

// Pixels outside the drawn shapes stay transparent.
QImage Blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Everything below draws on a 20 x 20 design grid scaled to the target size.
void Tile(QPainter& p, const QColor& bg) {
    p.setPen(QPen(bg.darker(140), 1.0));
    p.setBrush(bg);
    // The 0.5 offsets centre the 1-pixel border on pixel rows, and the rim is drawn in a darker
    // shade of the fill colour.
    p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 3, 3);
}

void Circle(QPainter& p) {
    p.setPen(QPen(kYellow, 3.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10, 10), 5.5, 5.5);
}

void Cross(QPainter& p) {
    p.setPen(QPen(kCyan, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(15, 15));
    p.drawLine(QPointF(15, 5), QPointF(5, 15));
}

void Arrow(QPainter& p, bool up) {
    QPolygonF a;
    if (up)
        a << QPointF(10, 3) << QPointF(17, 10) << QPointF(13, 10) << QPointF(13, 17) << QPointF(7, 17)
          << QPointF(7, 10) << QPointF(3, 10);
    else
        a << QPointF(10, 17) << QPointF(17, 10) << QPointF(13, 10) << QPointF(13, 3) << QPointF(7, 3)
          << QPointF(7, 10) << QPointF(3, 10);
    p.setPen(QPen(kYellow.darker(130), 1.0));
    p.setBrush(kYellow);
    p.drawPolygon(a);
}

void AppSheet(QPainter& p) {
    // A sheet of a list: white page, a heading band and ruled record rows.
    p.setPen(QPen(QColor(64, 64, 64), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 15, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(3, 2, 14, 3.5));
    p.setPen(QPen(QColor(120, 120, 120), 0.6));
    // The five rules fall at y = 8, 10.2, 12.4, 14.6 and 16.8, with one vertical rule splitting
    // off a left column.
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(3.5, 8 + i * 2.2), QPointF(16.5, 8 + i * 2.2));
    p.drawLine(QPointF(7.5, 6.5), QPointF(7.5, 17.5));
    // The red data cells of the first tier.
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRect(QRectF(8.5, 6.8, 7.5, 1.4));
}

}  // namespace

QImage Icon(int id, int size) {
    QImage img = Blank(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 32 the scale is 1.6, so the tile's 19-unit square becomes 30.4 pixels.
    p.scale(size / 20.0, size / 20.0);
    // An unknown id leaves the image fully transparent.
    switch (id) {
    case AppIcon:
        AppSheet(p);
        break;
    case IconAllOn:
        Tile(p, kGreen);
        Circle(p);
        break;
    case IconAllOff:
        Tile(p, kRed);
        Cross(p);
        break;
    // The left half shows the green circle tile and the right half the red cross tile.
    // save/restore resets the clip between the two halves.
    case IconInvert: {
        p.save();
        p.setClipRect(QRectF(0, 0, 10, 20));
        Tile(p, kGreen);
        Circle(p);
        p.restore();
        p.save();
        p.setClipRect(QRectF(10, 0, 10, 20));
        Tile(p, kRed);
        Cross(p);
        p.restore();
        break;
    }
    case IconUp:
    case IconDown:
        Tile(p, kBlue);
        Arrow(p, id == IconUp);
        break;
    default:
        break;
    }
    return img;
}

QImage MarkImage(int index) {
    // No scaling is applied here, so grid units are pixels. Index 1 gives the circle; any other
    // index gives the cross.
    QImage img = Blank(20, 20);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (index == 1) {
        Tile(p, kGreen);
        Circle(p);
    } else {
        Tile(p, kRed);
        Cross(p);
    }
    return img;
}

QImage SplitterPattern() {
    // A 2 x 2 tile of two colours on alternating diagonals, with no alpha channel.
    QImage img(2, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 255));
    img.setPixel(1, 1, qRgb(255, 0, 255));
    img.setPixel(1, 0, qRgb(255, 255, 255));
    img.setPixel(0, 1, qRgb(255, 255, 255));
    return img;
}

QImage SplitterCursorImage() {
    QImage img = Blank(32, 32);
    QPainter p(&img);
    // Black shapes with a white rim so the cursor shows on any background.
    QPainterPath path;
    QPolygonF up, down;
    up << QPointF(16, 3) << QPointF(22, 10) << QPointF(10, 10);
    down << QPointF(16, 29) << QPointF(22, 22) << QPointF(10, 22);
    path.addPolygon(up);
    path.closeSubpath();
    path.addPolygon(down);
    path.closeSubpath();
    path.addRect(QRectF(15, 10, 2, 3.5));
    path.addRect(QRectF(15, 18.5, 2, 3.5));
    path.addRect(QRectF(5, 13.5, 22, 1.5));
    path.addRect(QRectF(5, 17, 22, 1.5));
    // The path is first drawn with a 2-pixel white pen, which reaches one pixel beyond the shapes,
    // then filled black without a pen. Only a white rim is left around black shapes.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::white, 2.0));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(path);
    return img;
}

// The hot spot lies midway between the two bars.
QPoint SplitterCursorHotSpot() { return QPoint(16, 16); }

QImage ButtonBitmap(int id) {
    constexpr int kSize = 16;
    QImage img = Blank(kSize, kSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Exclamation gets orange, question green, and every other id blue.
    const QColor disc = id == BitmapExclamation ? QColor(224, 128, 0) : id == BitmapQuestion ? kGreen : kBlue;
    p.setPen(QPen(disc.darker(140), 1.0));
    p.setBrush(disc);
    p.drawEllipse(QRectF(0.5, 0.5, kSize - 1, kSize - 1));
    // The sign in white, drawn as shapes so that it looks the same with any font.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    switch (id) {
    case BitmapInfo:
        // The information sign is a dot over a bar.
        p.drawEllipse(QPointF(8, 4.2), 1.4, 1.4);
        p.drawRoundedRect(QRectF(6.9, 6.5, 2.2, 6.5), 0.6, 0.6);
        break;
    case BitmapExclamation:
        p.drawRoundedRect(QRectF(6.9, 2.8, 2.2, 7.2), 0.8, 0.8);
        p.drawEllipse(QPointF(8, 12.2), 1.3, 1.3);
        break;
    case BitmapQuestion: {
        // The question sign's hook is stroked with round caps, and a dot is filled beneath it.
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath hook;
        hook.moveTo(5.2, 6.0);
        hook.cubicTo(5.2, 2.6, 10.8, 2.6, 10.8, 6.0);
        hook.cubicTo(10.8, 7.8, 8.0, 8.0, 8.0, 10.0);
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 12.6), 1.3, 1.3);
        break;
    }
    default:
        break;
    }
    return img;
}

namespace {

// A cross of four arrows centred on (cx, cy), reaching `reach` from the centre; shaft `shaft`
// wide, heads `head` long and twice as wide as they are long.
QPainterPath FourWayArrow(double cx, double cy, double reach, double shaft, double head) {
    QPainterPath path;
    // Each arm is the same upward polygon, rotated by 90 degrees times i about the centre; the
    // four arms overlap there.
    for (int i = 0; i < 4; ++i) {
        QTransform t;
        t.translate(cx, cy);
        t.rotate(90.0 * i);
        QPolygonF arm;
        arm << QPointF(-shaft / 2, 0) << QPointF(-shaft / 2, -(reach - head)) << QPointF(-head, -(reach - head))
            << QPointF(0, -reach) << QPointF(head, -(reach - head)) << QPointF(shaft / 2, -(reach - head))
            << QPointF(shaft / 2, 0);
        path.addPolygon(t.map(arm));
        path.closeSubpath();
    }
    // Winding fill plus simplified() merges the overlapping arms into one outline, so a pen traces
    // only the outer edge.
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
}

}  // namespace

QImage FieldDragCursorImage() {
    QImage img = Blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The usual pointer arrow, tip at the top-left corner, black with a white rim.
    QPolygonF arrow;
    // The arrow's tip is at (1, 1), which is the hot spot FieldDragCursorHotSpot returns.
    arrow << QPointF(1, 1) << QPointF(1, 17) << QPointF(5, 13) << QPointF(8, 20) << QPointF(10.5, 19)
          << QPointF(7.5, 12) << QPointF(13, 12);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    // The four-way cross below and right of it: what is dragged moves with the pointer.
    const QPainterPath cross = FourWayArrow(22, 22, 9, 3, 3.5);
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(Qt::black);
    p.drawPath(cross);
    return img;
}

QPoint FieldDragCursorHotSpot() { return QPoint(1, 1); }

QImage HandModeImage() {
    QImage img = Blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBlue.darker(130), 0.8));
    p.setBrush(kBlue);
    // With reach 7.5 around (8, 8), the arrows span 0.5 to 15.5 in the 16-pixel image.
    p.drawPath(FourWayArrow(8, 8, 7.5, 2.5, 3.2));
    return img;
}

}  // namespace quillo::images
