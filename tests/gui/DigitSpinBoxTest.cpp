// The number box: every digit and the separators it shows itself may be typed, nothing else.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "gui/DigitSpinBox.h"

namespace quillo {
namespace {

TEST(DigitSpinBox, TakesEveryDigitAndItsOwnSeparatorsOnly) {
    DigitSpinBox box(1, 99999);
    box.show();
    QLineEdit* edit = box.Edit();
    for (const char* typed : {"12345", "67890", "99999"}) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        EXPECT_EQ(edit->text().remove(box.locale().groupSeparator()), QString(typed));
    }
    box.setValue(12345);
    EXPECT_EQ(edit->text(), "12,345");
    QTest::keyClicks(edit, "a-");
    EXPECT_EQ(edit->text(), "12,345");
}

}  // namespace
}  // namespace quillo
