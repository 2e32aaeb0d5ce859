// Dialog units, the drag feedback buffer and the painted images.
#include <gtest/gtest.h>

#include <QFont>
#include <QObject>
#include <QFontMetrics>
#include <QPainter>

#include "gui/DialogUnits.h"
#include "gui/DragSaveBuffer.h"
#include "gui/FontSubstitutes.h"
#include "gui/Images.h"

namespace quillo {
namespace {

TEST(DialogUnits, ConvertsWithTheFontsBaseUnits) {
    const DialogBaseUnits b{7, 15};
    EXPECT_EQ(DialogUnitsToPixelsX(b, 4), 7);
    EXPECT_EQ(DialogUnitsToPixelsX(b, 2), 4);  // 3.5 rounds up
    EXPECT_EQ(DialogUnitsToPixelsY(b, 8), 15);
    EXPECT_EQ(DialogUnitsToPixelsY(b, 4), 8);  // 7.5 rounds up
    // Edges are mapped one by one, so adjacent rectangles stay adjacent.
    const QRect a = DialogRectToPixels(b, 2, 3, 5, 7);
    const QRect next = DialogRectToPixels(b, 7, 3, 5, 7);
    EXPECT_EQ(a.x() + a.width(), next.x());
    EXPECT_EQ(a, QRect(4, 6, 8, 13));  // 3.5 to 12.25 wide, 5.625 to 18.75 high

    InstallFontSubstitutes();
    const QFont f(QStringLiteral("ＭＳ ゴシック"), 11);
    const DialogBaseUnits fb = BaseUnitsOf(f);
    const QFontMetrics fm(f);
    const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(fb.x, (letters / 26 + 1) / 2);
    EXPECT_EQ(fb.y, fm.height());
    EXPECT_EQ(DialogRectToPixels(f, 0, 0, 4, 8), QRect(0, 0, fb.x, fb.y));
}

TEST(FontSubstitutes, UsualOfficeFontsBecomeIpaFonts) {
    InstallFontSubstitutes();  // Qt keeps the names in lower case
    EXPECT_EQ(QFont::substitute("ＭＳ Ｐゴシック").toLower(), QString("IPAPGothic").toLower());
    EXPECT_EQ(QFont::substitute("ＭＳ ゴシック").toLower(), QString("IPAGothic").toLower());
    EXPECT_EQ(QFont::substitute("ＭＳ 明朝").toLower(), QString("IPAMincho").toLower());
    EXPECT_EQ(QFont::substitute("ＭＳ Ｐ明朝").toLower(), QString("IPAPMincho").toLower());
    EXPECT_EQ(QFont::substitute("MS PGothic").toLower(), QString("IPAPGothic").toLower());
}

TEST(DragSaveBuffer, SavesRestoresAndForgets) {
    DragSaveBuffer::Release();
    EXPECT_EQ(DragSaveBuffer::Instance(), nullptr);
    DragSaveBuffer& buf = DragSaveBuffer::Ensure(QSize(100, 80));
    EXPECT_EQ(&DragSaveBuffer::Ensure(QSize(5, 5)), &buf);  // made once
    EXPECT_TRUE(buf.IsEmpty());

    QImage window(60, 40, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::white);
    QPainter(&window).fillRect(QRect(10, 20, 30, 5), Qt::blue);
    QObject owner;
    const QRect area(10, 18, 30, 5);
    buf.Save(&owner, area, window.copy(area));
    EXPECT_EQ(buf.Area(), area);
    EXPECT_EQ(buf.Window(), &owner);

    // Feedback drawn over the area, then the saved pixels painted back.
    QImage shown = window;
    QPainter(&shown).fillRect(area, Qt::magenta);
    {
        QPainter p(&shown);
        EXPECT_TRUE(buf.Restore(p));
    }
    EXPECT_EQ(shown, window);

    buf.Forget();
    EXPECT_TRUE(buf.IsEmpty());
    QPainter p(&shown);
    EXPECT_FALSE(buf.Restore(p));
    DragSaveBuffer::Release();
}

TEST(Images, PaintedPictures) {
    for (int id : {images::AppIcon, images::IconAllOn, images::IconAllOff, images::IconInvert, images::IconUp,
                   images::IconDown}) {
        const QImage icon = images::Icon(id, 32);
        EXPECT_EQ(icon.size(), QSize(32, 32)) << id;
        EXPECT_NE(icon.pixel(16, 16), 0u) << id;  // something is drawn in the middle
    }
    EXPECT_NE(images::Icon(images::IconUp), images::Icon(images::IconDown));
    const QImage off = images::MarkImage(0), on = images::MarkImage(1);
    EXPECT_EQ(off.size(), QSize(20, 20));
    EXPECT_EQ(on.size(), QSize(20, 20));
    EXPECT_GT(qRed(off.pixel(2, 10)), 150);    // red tile behind the cross
    EXPECT_GT(qGreen(on.pixel(2, 10)), 120);   // green tile behind the circle
    const QImage pattern = images::SplitterPattern();
    EXPECT_EQ(pattern.size(), QSize(2, 2));
    EXPECT_EQ(pattern.pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(pattern.pixel(1, 1), qRgb(255, 0, 255));
    EXPECT_EQ(pattern.pixel(1, 0), qRgb(255, 255, 255));
    const QImage cursor = images::SplitterCursorImage();
    EXPECT_EQ(cursor.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(cursor.pixel(0, 0)), 0);
    EXPECT_EQ(cursor.pixel(16, 5) & 0xFFFFFF, 0u);  // the up arrow, black
    // The small button bitmaps: a white sign on a disc, each different.
    const QImage info = images::ButtonBitmap(images::BitmapInfo);
    EXPECT_EQ(info.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(info.pixel(0, 0)), 0);
    EXPECT_EQ(info.pixel(8, 10) & 0xFFFFFF, 0xFFFFFFu);  // the stem of the i
    EXPECT_NE(info, images::ButtonBitmap(images::BitmapExclamation));
    EXPECT_NE(info, images::ButtonBitmap(images::BitmapQuestion));

    // The editor's field-drag cursor: arrow at the hot spot, the cross's centre black; the
    // hand-mode picture: blue at the centre and on each arm, clear in the corners.
    const QImage drag = images::FieldDragCursorImage();
    EXPECT_EQ(drag.size(), QSize(32, 32));
    EXPECT_EQ(images::FieldDragCursorHotSpot(), QPoint(1, 1));
    EXPECT_GT(qAlpha(drag.pixel(3, 6)), 200);
    EXPECT_EQ(drag.pixel(22, 22) & 0xFFFFFF, 0u);
    EXPECT_EQ(qAlpha(drag.pixel(31, 0)), 0);
    const QImage hand = images::HandModeImage();
    EXPECT_EQ(hand.size(), QSize(16, 16));
    for (const QPoint p : {QPoint(8, 8), QPoint(8, 2), QPoint(8, 13), QPoint(2, 8), QPoint(13, 8)})
        EXPECT_GT(qBlue(hand.pixel(p)), 150) << p.x() << "," << p.y();
    EXPECT_EQ(qAlpha(hand.pixel(1, 1)), 0);
}

}  // namespace
}  // namespace quillo
