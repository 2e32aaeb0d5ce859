/*
 * Draws the style's check indicator with the text removed, then draws the text itself word-wrapped
 * into the contents rectangle, keeping the mnemonic underline.
 */
#include "gui/WrappingCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace quillo {

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString text = option.text;
    // Without this, CE_CheckBox would also draw the text on a single line.
    option.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, option);  // the indicator alone
    option.text = text;
    const QRect textRect = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    style()->drawItemText(&painter, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                          palette(), isEnabled(), text, QPalette::WindowText);
}

// The whole widget rectangle counts, so a click on any wrapped line toggles the box.
bool WrappingCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

}  // namespace quillo
