// Balloon tooltips: shown on hover with their control's text, wrapped at their width, switched
// on and off as a set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QWidget>

#include "gui/BalloonTips.h"

namespace quillo {
namespace {

void Hover(QWidget* control) {
    QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(control, &e);
}

TEST(BalloonTips, ShowTheirControlsTextOnlyWhileActive) {
    QWidget window;
    auto* a = new QPushButton("a", &window);
    auto* b = new QPushButton("b", &window);
    auto* none = new QPushButton("none", &window);
    window.show();
    BalloonTips tips(&window);
    tips.Add(a, "一行目\n（例）1, 2, 3, 4, 5");
    tips.Add(b, QString(300, QChar(u'あ')));  // one long line

    Hover(a);
    ASSERT_NE(tips.Shown(), nullptr);
    EXPECT_EQ(tips.Shown()->Text(), "一行目\n（例）1, 2, 3, 4, 5");
    const int twoLines = tips.Shown()->height();

    Hover(b);
    ASSERT_NE(tips.Shown(), nullptr);
    EXPECT_EQ(tips.Shown()->Text(), QString(300, QChar(u'あ')));
    // A long line wraps within the tip width instead of running across the screen.
    EXPECT_LE(tips.Shown()->width(), BalloonTips::MaxTipWidth + 40);
    EXPECT_GT(tips.Shown()->height(), twoLines);

    // Leaving the control takes its balloon away; a control without a tip shows none of this set.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    EXPECT_EQ(tips.Shown(), nullptr);
    Hover(none);
    EXPECT_EQ(tips.Shown(), nullptr);

    // Switched off, a shown balloon goes at once and hovering shows none; switched on again, it
    // shows.
    Hover(a);
    ASSERT_NE(tips.Shown(), nullptr);
    tips.SetActive(false);
    EXPECT_EQ(tips.Shown(), nullptr);
    Hover(a);
    EXPECT_EQ(tips.Shown(), nullptr);
    tips.SetActive(true);
    Hover(a);
    EXPECT_NE(tips.Shown(), nullptr);
}

}  // namespace
}  // namespace quillo
