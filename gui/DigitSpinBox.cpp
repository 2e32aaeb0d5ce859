/*
 * A QSpinBox fixed to the Japanese locale with group separators shown. Its validate refuses,
 * before Qt's own checks, any character that is not an ASCII digit or that separator, and an
 * invalid edit falls back to the previous value.
 */
#include "gui/DigitSpinBox.h"

#include <QLineEdit>
#include <QLocale>

namespace quillo {

DigitSpinBox::DigitSpinBox(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    setGroupSeparatorShown(true);
    setRange(minimum, maximum);
    setAlignment(Qt::AlignCenter);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QValidator::State DigitSpinBox::validate(QString& input, int& pos) const {
    // Only digits are typed; the separators the box itself shows may stay.
    const QChar separator = locale().groupSeparator().front();
    for (const QChar c : input)
        if ((c < u'0' || c > u'9') && c != separator) return QValidator::Invalid;
    return QSpinBox::validate(input, pos);
}

}  // namespace quillo
