#pragma once
// A check box whose text wraps onto further lines within the box's width, the way a multi-line
// check box of a dialog template shows it. Clicking anywhere on the box toggles it.
#include <QCheckBox>

namespace quillo {

class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

}  // namespace quillo
