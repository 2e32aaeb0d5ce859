// The read-contents dialog shows the captured layout and the field headings in record order.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "base/Cp932.h"
#include "capture/CaptureContentsDlg.h"
#include "support/Controls.h"
#include "template/TemplateModel.h"
#include "support/Sjis.h"

namespace quillo {
namespace {

using test::Sjis;

// Looks up a label by control id. An absent label yields "<missing>", so the comparison fails with
// a readable message instead of a null dereference.
QString LabelText(const QDialog& d, int id) {
    auto* l = test::Control<QLabel>(&d, id);
    return l ? l->text() : QStringLiteral("<missing>");
}

TEST(CaptureContentsDialog, ShowsTheLayoutAndTheHeadingsOfTheFieldCells) {
    auto model = std::make_unique<TemplateModel>();
    TemplateLayout& L = model->layout;
    // Layout values chosen to differ from each other, so each label is shown to read its own
    // field.
    L.headingRows = 5;
    L.tiersPerPage = 11;
    L.rowsPerTier = 3;
    // Two heading cells, then two field cells: the headings are the two records before the first field.
    const char* texts[] = {"氏名", "住所", "山田", "東京"};
    // Texts go in as CP932 bytes through Sjis, the form the model stores. Cells 0 and 1 are
    // headings (isFieldCell 0); cells 2 and 3 are field cells.
    for (int i = 0; i < 4; ++i) {
        SetFixedString(model->cells[i].text, Sjis(texts[i]));
        model->cells[i].isFieldCell = i >= 2 ? 1 : 0;
    }
    // Only the first cellCount cells count, so this is set after the four cells are filled.
    L.cellCount = 4;

    CaptureContentsDialog dlg(*model);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("読取り内容"));
    EXPECT_EQ(LabelText(dlg, CaptureContentsDialog::IdHeadingRows), QStringLiteral("5 行"));
    EXPECT_EQ(LabelText(dlg, CaptureContentsDialog::IdTiersPerPage), QStringLiteral("11 段"));
    EXPECT_EQ(LabelText(dlg, CaptureContentsDialog::IdRowsPerTier), QStringLiteral("3 行"));
    // The number is the count of field cells (2 here), not of all cells.
    EXPECT_EQ(LabelText(dlg, CaptureContentsDialog::IdFieldCellsPerTier), QStringLiteral("2 個(赤文字セル)"));
    auto* combo = test::Control<QComboBox>(&dlg, CaptureContentsDialog::IdFieldHeadings);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    // Headings are numbered from 1 and come from the non-field cells, not from the field cells'
    // own texts.
    EXPECT_EQ(combo->itemText(0), QStringLiteral("1 氏名"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("2 住所"));
    EXPECT_EQ(combo->currentIndex(), 0);

    // The button closes it.
    auto* ok = test::Control(&dlg, CaptureContentsDialog::IdConfirm);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("確認(&K)"));
    // A zero-delay timer queues the click to run once exec() starts its event loop; without it
    // exec() would block the test.
    QTimer::singleShot(0, ok, &QPushButton::click);
    dlg.exec();
    EXPECT_FALSE(dlg.isVisible());
}

// With no field cells, the count reads 0 and the heading list is empty with no current text.
TEST(CaptureContentsDialog, ATemplateWithoutFieldCells) {
    auto model = std::make_unique<TemplateModel>();
    model->layout.cellCount = 1;
    SetFixedString(model->cells[0].text, Sjis("表題"));
    CaptureContentsDialog dlg(*model);
    EXPECT_EQ(LabelText(dlg, CaptureContentsDialog::IdFieldCellsPerTier), QStringLiteral("0 個(赤文字セル)"));
    auto* combo = test::Control<QComboBox>(&dlg, CaptureContentsDialog::IdFieldHeadings);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(combo->currentText(), QString());
}

}  // namespace
}  // namespace quillo
