#pragma once
// A number edit with its up-down arrows: digits only, centred, thousands separated the Japanese
// way ("1,000"). A typed number outside the range, or an empty edit, leaves value() at the last
// valid number, and that is what the edit shows again once it loses the focus.
#include <QSpinBox>

namespace quillo {

class DigitSpinBox : public QSpinBox {
    Q_OBJECT
public:
    DigitSpinBox(int minimum, int maximum, QWidget* parent = nullptr);

    // The edit part of the box.
    QLineEdit* Edit() const { return lineEdit(); }

protected:
    QValidator::State validate(QString& input, int& pos) const override;
};

}  // namespace quillo
