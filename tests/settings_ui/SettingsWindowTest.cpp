// The settings window driven on the offscreen platform, with template management, the folder
// dialog and the file manager answered by the test.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "base/AppName.h"
#include "base/Cp932.h"
#include "base/ProgramPaths.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "gui/AccessibleNames.h"
#include "gui/BalloonTips.h"
#include "gui/DigitSpinBox.h"
#include "settings/SettingsWindowDlg.h"
#include "settings/WindowSettings.h"
#include "support/FileBytes.h"
#include "support/PrivateConfigHome.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"

namespace quillo {
namespace {

using test::ReadFile;
using test::WriteFile;
using enum SettingsWindow::ControlId;

const bool kConfigHomeSet = !test::PrivateConfigHome().empty();

QString ConfigFile() {
    return QString::fromStdString(test::PrivateConfigHome()) + "/Vantorel/" + ApplicationName() + ".conf";
}

// Whether a value is in the settings file at all (a default read cannot tell).
bool Stored(const char* section, const char* key) {
    QSettings s(ConfigFile(), QSettings::IniFormat);
    return s.contains(QString(section) + "/" + key);
}

// A template whose two field cells are headed by `headings`.
QByteArray TemplateBytes(const std::vector<std::string>& headings) {
    TemplateModel m;
    const int n = static_cast<int>(headings.size());
    for (int i = 0; i < n; ++i) {
        SetFixedString(m.cells[i].text, cp932::FromUtf8(headings[i]).value());
        m.cells[n + i].isFieldCell = 1;
        m.cells[n + i].fieldNumber = static_cast<uint16_t>(i + 1);
    }
    m.layout.cellCount = static_cast<uint16_t>(2 * n);
    return EncodeTemplate(m);
}

QStringList Entries(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

void Hover(QWidget* control) {
    QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(control, &e);
}

void Leave(QWidget* control) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(control, &e);
}

// Chooses an entry of a closed drop-down list with the arrow keys, as a user may.
void Choose(QComboBox* list, const QString& text) {
    const int target = list->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    for (int step = 0; step < list->count() + 1 && list->currentIndex() != target; ++step)
        QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(list->currentIndex(), target);
}

// Shown and active, so that focus moves as it does for a user.
void ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kConfigHomeSet);
        ASSERT_TRUE(program.isValid() && templates.isValid());
        QSettings s(ConfigFile(), QSettings::IniFormat);
        s.clear();
        s.sync();
    }

    // A window whose template management ends as `managementResult` says, after `manage` ran.
    std::unique_ptr<SettingsWindow> Window() {
        auto dlg = std::make_unique<SettingsWindow>(messenger, ProgramFolder());
        dlg->runManagement = [this](QWidget* parent, bool& changed) {
            ++managementRuns;
            managementShownOwner = parent->isVisible();
            if (manage) manage();
            changed = managementChanges;
            return managementResult;
        };
        return dlg;
    }
    // Stores the template folder and the template in it, as a user who saved before.
    void StoreTemplates(const std::vector<QString>& files, const std::string& selected) {
        for (const QString& f : files) WriteFile(templates.path() + "/" + f, TemplateBytes({"氏名", "住所"}));
        settings::TemplateFolder.Write(TemplatesFolder());
        settings::TemplateName.Write(selected);
    }
    std::string TemplatesFolder() const { return templates.path().toStdString() + "/"; }
    std::string ProgramFolder() const { return program.path().toStdString() + "/"; }

    template <class T>
    static T* C(const SettingsWindow& dlg, SettingsWindow::ControlId id) {
        T* w = dlg.Control<T>(id);
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    static bool Checked(const SettingsWindow& dlg, SettingsWindow::ControlId id) {
        return C<QAbstractButton>(dlg, id)->isChecked();
    }
    static void Click(const SettingsWindow& dlg, SettingsWindow::ControlId id) {
        QTest::mouseClick(C<QAbstractButton>(dlg, id), Qt::LeftButton);
    }
    static void TypeInto(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QTemporaryDir program, templates, elsewhere;
    test::ScriptedMessenger messenger;
    int managementRuns = 0;
    bool managementShownOwner = false;
    std::function<void()> manage;
    bool managementChanges = false;
    int managementResult = QDialog::Accepted;
};

TEST_F(SettingsWindowTest, FirstStartTakesAWritableProgramFolderAndShowsTheWindowsDefaults) {
    WriteFile(program.path() + "/AB.TLT", TemplateBytes({"番号", "氏名"}));
    WriteFile(program.path() + "/a.tlt", TemplateBytes({"氏名", "住所"}));
    settings::TemplateName.Write("A");
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());

    // Stored before anything is saved.
    EXPECT_EQ(settings::TemplateFolder.Read(), ProgramFolder());
    EXPECT_EQ(C<QLineEdit>(*dlg, IdTemplateFolder)->text().toStdString(), ProgramFolder());
    EXPECT_TRUE(messenger.shown.empty());
    EXPECT_EQ(managementRuns, 0);
    EXPECT_EQ(dlg->windowTitle(), "クイロ");

    // A is preselected, not AB, and its headings are the keys; the stored keys (default 0) selected.
    auto* list = C<QComboBox>(*dlg, IdTemplateList);
    EXPECT_EQ(list->currentText(), "A");
    EXPECT_EQ(Entries(C<QComboBox>(*dlg, IdSortKey1)), (QStringList{"氏名", "住所"}));
    EXPECT_EQ(Entries(C<QComboBox>(*dlg, IdSortKey2)), (QStringList{"【設定しない】", "氏名", "住所"}));
    EXPECT_EQ(C<QComboBox>(*dlg, IdSortKey1)->currentIndex(), 0);
    EXPECT_EQ(C<QComboBox>(*dlg, IdSortKey2)->currentIndex(), 0);

    // The window's own defaults: show the list, page numbers in the footer centre.
    for (auto id : {IdNoSort, IdAscending, IdShowList, IdNoHeaderFooter, IdNoPrintDate, IdDateHeaderCentre,
                    IdNoPageNumbers, IdPageFooterCentre})
        EXPECT_TRUE(Checked(*dlg, id)) << id;
    for (auto id : {IdNoPrintDate, IdPrintDate, IdNoPageNumbers, IdPageNumbers, IdDateHeaderLeft, IdDateFooterRight,
                    IdPageHeaderLeft, IdPageFooterRight})
        EXPECT_FALSE(C<QWidget>(*dlg, id)->isEnabled()) << id;
    EXPECT_EQ(C<QLineEdit>(*dlg, IdCopiesEdit)->text(), "1");
    EXPECT_EQ(C<QLineEdit>(*dlg, IdRecordLimitEdit)->text(), "1,000");
    EXPECT_EQ(C<QLineEdit>(*dlg, IdLastRun)->text(), "件数・ページ数とも不明、出力時間：不明");
    EXPECT_TRUE(Checked(*dlg, IdShowTooltips));
    EXPECT_TRUE(dlg->Tips()->Active());

    // Leaving without saving stores nothing but the folder (TemplateName was the test's).
    ShowActive(dlg.get());
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->isVisible());
    for (const char* key : {"Key1Cmb", "Key2Cmb", "Sort", "OutHouhou", "InsatuPagePos", "TblMax", "DspTip"})
        EXPECT_FALSE(Stored("Setting", key)) << key;
}

// Management could not save into a folder that is not set: the first start says so and leaves the
// user in this window, whose "変更(&H)" is the way out.
// A screen reader reads every control that takes the focus by a name of its own, which no other
// control of the window has; a combo box by what it is for, its item being its value.
TEST_F(SettingsWindowTest, EveryControlIsReadByANameOfItsOwn) {
    access::InstallComboBoxNames();
    StoreTemplates({"A.TLT"}, "A");
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    const auto name = [](QWidget* w, QAccessible::Text t = QAccessible::Name) {
        return QAccessible::queryAccessibleInterface(w)->text(t);
    };
    QStringList names;
    for (QWidget* w : dlg->findChildren<QWidget*>()) {
        // The edit of a number box is read as the box.
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        names << name(w);
        EXPECT_FALSE(names.back().isEmpty()) << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    EXPECT_EQ(names.size(), 43);
    EXPECT_EQ(names.removeDuplicates(), 0) << names.join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(name(C<QWidget>(*dlg, SettingsWindow::IdSortKey1)), QStringLiteral("ソートの第１キー"));
    EXPECT_EQ(name(C<QWidget>(*dlg, SettingsWindow::IdSortKey1), QAccessible::Value), QStringLiteral("氏名"));
    EXPECT_EQ(name(C<QWidget>(*dlg, SettingsWindow::IdNoPrintDate)), QStringLiteral("印刷日時を印刷する: しない"));
    EXPECT_EQ(name(C<QWidget>(*dlg, SettingsWindow::IdPageFooterCentre)), QStringLiteral("フッターの中に現在頁と総頁数"));
    EXPECT_EQ(name(C<QWidget>(*dlg, SettingsWindow::IdCopies)), QStringLiteral("印刷部数"));
    EXPECT_EQ(name(C<QWidget>(*dlg, SettingsWindow::IdCopies), QAccessible::Description).left(8), QStringLiteral("自動印刷で、印刷"));
}

TEST_F(SettingsWindowTest, FirstStartWithAReadOnlyProgramFolderSaysChooseOneAndStaysInTheWindow) {
    test::ReadOnlyFolder readOnly(program.path().toStdString());
    if (!readOnly.Usable()) GTEST_SKIP() << "this machine cannot make a folder refuse new files";
    // Without a folder the current folder is listed: one without templates here.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(templates.path()));
    WriteFile(elsewhere.path() + "/会員.TLT", TemplateBytes({"氏名", "住所"}));
    auto dlg = Window();
    dlg->chooseFolder = [this](QWidget*, const std::string&) { return elsewhere.path().toStdString(); };
    const bool opened = dlg->Open();
    QDir::setCurrent(before);

    ASSERT_TRUE(opened);
    const int notSet = static_cast<int>(StringId::NoTemplateFolder);
    ASSERT_EQ(messenger.Ids(), std::vector<int>{notSet});
    EXPECT_EQ(messenger.shown[0].style, StyleInformation);
    EXPECT_EQ(managementRuns, 0);
    EXPECT_EQ(C<QLineEdit>(*dlg, IdTemplateFolder)->text(), "");
    EXPECT_FALSE(Stored("Setting", "TemplateFolder"));

    // Saving names the same cause, not a missing template.
    dlg->show();
    Click(*dlg, IdSaveAndClose);
    EXPECT_EQ(messenger.Ids(), (std::vector<int>{notSet, notSet}));
    EXPECT_TRUE(dlg->isVisible());
    Click(*dlg, IdChangeFolder);
    EXPECT_EQ(Entries(C<QComboBox>(*dlg, IdTemplateList)), QStringList{"会員"});
    Click(*dlg, IdSaveAndClose);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(settings::TemplateName.Read(), "会員");
}

TEST_F(SettingsWindowTest, ManagementThatMadeTheFirstTemplateReturnsToTheWindowWithIt) {
    settings::TemplateFolder.Write(TemplatesFolder());
    manage = [this] { WriteFile(templates.path() + "/会員.TLT", TemplateBytes({"氏名", "住所"})); };
    managementChanges = true;
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    EXPECT_EQ(messenger.Ids(), std::vector<int>{34036});
    EXPECT_EQ(managementRuns, 1);
    EXPECT_EQ(C<QComboBox>(*dlg, IdTemplateList)->currentText(), "会員");
    // The key lists follow the template now selected.
    EXPECT_EQ(C<QComboBox>(*dlg, IdSortKey1)->currentText(), "氏名");
    EXPECT_EQ(C<QComboBox>(*dlg, IdSortKey2)->currentText(), "【設定しない】");
}

TEST_F(SettingsWindowTest, AStoredTemplateThatIsGoneIsSavedAsNoneWithNoKeys) {
    StoreTemplates({"B.TLT"}, "GONE");
    settings::FirstSortKey.Write(1);
    settings::SecondSortKey.Write(2);
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    EXPECT_EQ(C<QComboBox>(*dlg, IdTemplateList)->currentIndex(), -1);
    EXPECT_EQ(C<QComboBox>(*dlg, IdSortKey1)->count(), 0);
    EXPECT_EQ(C<QComboBox>(*dlg, IdSortKey2)->count(), 0);
    dlg->show();
    Click(*dlg, IdSaveAndClose);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(settings::TemplateName.Read(), "");
    EXPECT_EQ(settings::FirstSortKey.Read(), -1);
    EXPECT_EQ(settings::SecondSortKey.Read(), -1);
    // Everything else as the window showed it, the disabled position buttons included.
    EXPECT_EQ(settings::ListOutputMethod.Read(), 2);
    EXPECT_EQ(settings::PrintDatePlace.Read(), 1);
    EXPECT_EQ(settings::PageNumberPlace.Read(), 4);
    EXPECT_EQ(settings::RecordLimit.Read(), 1000);
}

// A save stores what the window shows, the template and its keys past their first entries,
// sorting, the order and printing included, and the next window shows it again.
TEST_F(SettingsWindowTest, SaveStoresTheTemplateItsKeysSortingAndPrintingAndTheNextWindowShowsThem) {
    StoreTemplates({"A.TLT"}, "A");
    WriteFile(templates.path() + "/B.TLT", TemplateBytes({"コード", "名称", "区分"}));
    {
        auto dlg = Window();
        ASSERT_TRUE(dlg->Open());
        dlg->show();
        Choose(C<QComboBox>(*dlg, IdTemplateList), "B");
        Choose(C<QComboBox>(*dlg, IdSortKey1), "区分");
        Choose(C<QComboBox>(*dlg, IdSortKey2), "名称");
        Click(*dlg, IdSort);
        Click(*dlg, IdDescending);
        Click(*dlg, IdPrintOnly);
        Click(*dlg, IdSaveAndClose);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
    }
    EXPECT_EQ(settings::TemplateName.Read(), "B");
    EXPECT_EQ(settings::FirstSortKey.Read(), 2);
    EXPECT_EQ(settings::SecondSortKey.Read(), 2);  // the second list starts with "no second key"
    EXPECT_EQ(settings::Sort.Read(), 1);
    EXPECT_EQ(settings::SortDescending.Read(), 1);
    EXPECT_EQ(settings::ListOutputMethod.Read(), static_cast<int>(OutputMethod::PrintOnly));

    auto again = Window();
    ASSERT_TRUE(again->Open());
    EXPECT_EQ(C<QComboBox>(*again, IdTemplateList)->currentText(), "B");
    EXPECT_EQ(C<QComboBox>(*again, IdSortKey1)->currentText(), "区分");
    EXPECT_EQ(C<QComboBox>(*again, IdSortKey2)->currentText(), "名称");
    EXPECT_TRUE(Checked(*again, IdSort));
    EXPECT_TRUE(Checked(*again, IdDescending));
    EXPECT_TRUE(Checked(*again, IdPrintOnly));
}

TEST_F(SettingsWindowTest, TooltipsSwitchedOffShowNoneAndTheChoiceIsStored) {
    StoreTemplates({"A.TLT"}, "A");
    settings::TooltipsOn.Write(1);
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    EXPECT_TRUE(Checked(*dlg, IdShowTooltips));
    Hover(C<QWidget>(*dlg, IdAscending));
    EXPECT_NE(dlg->Tips()->Shown(), nullptr);
    Leave(C<QWidget>(*dlg, IdAscending));

    Click(*dlg, IdNotesToggle);  // the box sits in the notes panel
    Click(*dlg, IdShowTooltips);
    EXPECT_EQ(settings::TooltipsOn.Read(), 0);
    Hover(C<QWidget>(*dlg, IdAscending));
    EXPECT_EQ(dlg->Tips()->Shown(), nullptr);
}

// A stored place that is none of the six shows the default place: the date in the header's
// centre, the page numbers in the footer's.
TEST_F(SettingsWindowTest, StoredPlacesOutsideTheSixShowTheirDefaults) {
    StoreTemplates({"A.TLT"}, "A");
    settings::PrintDatePlace.Write(PositionCount);
    settings::PageNumberPlace.Write(-1);
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    EXPECT_TRUE(Checked(*dlg, IdDateHeaderCentre));
    EXPECT_TRUE(Checked(*dlg, IdPageFooterCentre));
}

// Management that reports no change leaves the list as it is: the folder is not read again.
TEST_F(SettingsWindowTest, ManagementWithoutChangesKeepsTheList) {
    StoreTemplates({"A.TLT"}, "A");
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    managementChanges = false;
    manage = [this] { WriteFile(templates.path() + "/Z.TLT", TemplateBytes({"x", "y"})); };
    Click(*dlg, IdManageTemplates);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Entries(C<QComboBox>(*dlg, IdTemplateList)), QStringList{"A"});
}

// A stored folder that is gone is told once, by its path, with "変更(&H)" as the way out; the path
// stays shown, and management, which could not save into it, is not opened.
TEST_F(SettingsWindowTest, AFolderRemovedSinceIsToldOnceAndStaysShown) {
    settings::TemplateFolder.Write("/no/such/folder/");
    auto dlg = Window();
    bool opened = false;
    dlg->openFolder = [&](const std::string&) { return opened = true; };
    ASSERT_TRUE(dlg->Open());
    const int gone = static_cast<int>(StringId::FolderGoneChooseAnother);
    EXPECT_EQ(C<QLineEdit>(*dlg, IdTemplateFolder)->text(), "/no/such/folder/");
    ASSERT_EQ(messenger.Ids(), std::vector<int>{gone});
    EXPECT_EQ(messenger.shown[0].prefix, "/no/such/folder/\n");
    EXPECT_EQ(messenger.shown[0].style, StyleInformation);
    EXPECT_EQ(managementRuns, 0);
    dlg->show();
    managementChanges = true;
    Click(*dlg, IdManageTemplates);  // the list is filled again from the same folder
    EXPECT_EQ(messenger.Ids(), std::vector<int>{gone});
    Click(*dlg, IdOpenFolder);
    EXPECT_FALSE(opened);
    ASSERT_EQ(messenger.shown.size(), 2u);
    EXPECT_EQ(messenger.shown[1].text, "/no/such/folder/\n保存場所(パス)が存在しません");
    // Saving with the empty list names the folder again, stores nothing and keeps the window open.
    Click(*dlg, IdSaveAndClose);
    EXPECT_EQ(messenger.Ids().back(), gone);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(Stored("Setting", "TemplateName"));
}

// A folder chosen in this window and removed while it is open is told when the list is filled again.
TEST_F(SettingsWindowTest, AChosenFolderRemovedWhileOpenIsToldAtTheNextRefill) {
    StoreTemplates({"A.TLT"}, "A");
    auto dlg = Window();
    dlg->chooseFolder = [this](QWidget*, const std::string&) { return elsewhere.path().toStdString(); };
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    Click(*dlg, IdChangeFolder);
    const std::string folder = elsewhere.path().toStdString() + "/";
    ASSERT_TRUE(elsewhere.remove());
    EXPECT_TRUE(messenger.shown.empty());
    managementChanges = true;
    Click(*dlg, IdManageTemplates);
    ASSERT_EQ(messenger.Ids(), std::vector<int>{static_cast<int>(StringId::FolderGoneChooseAnother)});
    EXPECT_EQ(messenger.shown[0].prefix, folder + "\n");
    EXPECT_EQ(C<QLineEdit>(*dlg, IdTemplateFolder)->text().toStdString(), folder);
}

TEST_F(SettingsWindowTest, DateAndPageInOnePlaceIsRefusedAfterTheFirstValuesAreStored) {
    StoreTemplates({"A.TLT"}, "A");
    settings::PrintDatePlace.Write(1);
    settings::PageNumberPlace.Write(1);
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    // Refused even with the header and footer off: both sit at the header centre.
    EXPECT_TRUE(Checked(*dlg, IdDateHeaderCentre) && Checked(*dlg, IdPageHeaderCentre));
    Click(*dlg, IdSaveAsFile);
    Click(*dlg, IdSaveAndClose);
    EXPECT_EQ(messenger.Ids(), std::vector<int>{34049});
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(settings::ListOutputMethod.Read(), 1);

    // Switched on and moved together to the header right: refused again; the positions and the
    // record limit are not stored, what comes before them is.
    for (auto id : {IdHeaderFooter, IdPrintDate, IdPageNumbers, IdDateHeaderRight, IdPageHeaderRight}) Click(*dlg, id);
    TypeInto(C<QLineEdit>(*dlg, IdRecordLimitEdit), "2500");
    TypeInto(C<QLineEdit>(*dlg, IdCopiesEdit), "7");
    Click(*dlg, IdSaveAndClose);
    EXPECT_EQ(messenger.Ids(), (std::vector<int>{34049, 34049}));
    EXPECT_EQ(settings::HeaderFooter.Read(), 1);
    EXPECT_EQ(settings::PrintDateOn.Read(), 1);
    EXPECT_EQ(settings::PageNumbersOn.Read(), 1);
    EXPECT_EQ(settings::PrintCopies.Read(), 7);
    EXPECT_EQ(settings::PrintDatePlace.Read(), 1);
    EXPECT_EQ(settings::PageNumberPlace.Read(), 1);
    EXPECT_FALSE(Stored("Setting", "TblMax"));

    Click(*dlg, IdPageFooterRight);
    Click(*dlg, IdSaveAndClose);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(settings::PrintDatePlace.Read(), 2);
    EXPECT_EQ(settings::PageNumberPlace.Read(), 5);
    EXPECT_EQ(settings::RecordLimit.Read(), 2500);
}

TEST_F(SettingsWindowTest, StoredValuesOpenTheirButtons) {
    const struct {
        int32_t method, datePos, pagePos, headerFooter, dateSet, pageSet, sort, order, copies, limit;
        std::vector<SettingsWindow::ControlId> checked, enabled, disabled;
        const char *copiesText, *limitText;
    } cases[] = {
        {7, 9, 9, 1, 0, 1, 5, 1, 65536 + 12, 65536 + 5000,
         {IdShowList, IdDateHeaderCentre, IdPageFooterCentre, IdHeaderFooter, IdNoPrintDate, IdPageNumbers, IdSort,
          IdDescending},
         {IdNoPrintDate, IdPageHeaderLeft, IdPageFooterRight},
         {IdDateHeaderLeft, IdDateFooterRight},
         "12", "5,000"},
        {0, -1, 0, 1, 1, 0, 0, 0, 0, 500,
         {IdPrintOnly, IdDateHeaderCentre, IdPageHeaderLeft, IdPrintDate, IdNoPageNumbers, IdNoSort, IdAscending},
         {IdDateHeaderLeft, IdNoPageNumbers},
         {IdPageHeaderLeft, IdPageFooterRight},
         "1", "1,000"},
        {1, 5, 2, 0, 1, 1, 0, 0, 1000, 70000,
         {IdSaveAsFile, IdDateFooterRight, IdPageHeaderRight, IdNoHeaderFooter},
         {},
         {IdNoPrintDate, IdPageNumbers, IdDateHeaderLeft, IdPageFooterRight},
         "999", "4,464"},
        // The PDF method; the copies box stays usable, as it does for the other methods.
        {3, 0, 1, 0, 0, 0, 0, 0, 2, 1000,
         {IdSaveAsPdf, IdDateHeaderLeft, IdPageHeaderCentre, IdNoHeaderFooter},
         {IdCopies},
         {IdNoPrintDate},
         "2", "1,000"},
    };
    StoreTemplates({"A.TLT"}, "A");
    for (const auto& c : cases) {
        settings::ListOutputMethod.Write(c.method);
        settings::PrintDatePlace.Write(c.datePos);
        settings::PageNumberPlace.Write(c.pagePos);
        settings::HeaderFooter.Write(c.headerFooter);
        settings::PrintDateOn.Write(c.dateSet);
        settings::PageNumbersOn.Write(c.pageSet);
        settings::Sort.Write(c.sort);
        settings::SortDescending.Write(c.order);
        settings::PrintCopies.Write(c.copies);
        settings::RecordLimit.Write(c.limit);
        auto dlg = Window();
        ASSERT_TRUE(dlg->Open());
        for (auto id : c.checked) EXPECT_TRUE(Checked(*dlg, id)) << c.method << " " << id;
        for (auto id : c.enabled) EXPECT_TRUE(C<QWidget>(*dlg, id)->isEnabled()) << c.method << " " << id;
        for (auto id : c.disabled) EXPECT_FALSE(C<QWidget>(*dlg, id)->isEnabled()) << c.method << " " << id;
        EXPECT_EQ(C<QLineEdit>(*dlg, IdCopiesEdit)->text(), c.copiesText);
        EXPECT_EQ(C<QLineEdit>(*dlg, IdRecordLimitEdit)->text(), c.limitText);
    }
}

TEST_F(SettingsWindowTest, HeaderFooterSwitchesEnableTheirButtonsWithoutChangingChecks) {
    StoreTemplates({"A.TLT"}, "A");
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    Click(*dlg, IdHeaderFooter);
    for (auto id : {IdNoPrintDate, IdPrintDate, IdNoPageNumbers, IdPageNumbers})
        EXPECT_TRUE(C<QWidget>(*dlg, id)->isEnabled()) << id;
    EXPECT_FALSE(C<QWidget>(*dlg, IdDateHeaderRight)->isEnabled());
    Click(*dlg, IdPrintDate);
    EXPECT_TRUE(C<QWidget>(*dlg, IdDateHeaderRight)->isEnabled());
    EXPECT_FALSE(C<QWidget>(*dlg, IdPageHeaderRight)->isEnabled());
    Click(*dlg, IdDateHeaderRight);
    Click(*dlg, IdNoPrintDate);
    EXPECT_FALSE(C<QWidget>(*dlg, IdDateHeaderRight)->isEnabled());
    EXPECT_TRUE(Checked(*dlg, IdDateHeaderRight));
    Click(*dlg, IdNoHeaderFooter);
    for (auto id : {IdNoPrintDate, IdPageNumbers, IdDateHeaderLeft, IdPageFooterRight})
        EXPECT_FALSE(C<QWidget>(*dlg, id)->isEnabled()) << id;
    EXPECT_TRUE(Checked(*dlg, IdDateHeaderRight) && Checked(*dlg, IdPageFooterCentre));
}

TEST_F(SettingsWindowTest, SpinEditsKeepTheirLastValidNumber) {
    StoreTemplates({"A.TLT"}, "A");
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    ShowActive(dlg.get());
    QLineEdit* copies = C<QLineEdit>(*dlg, IdCopiesEdit);
    QLineEdit* limit = C<QLineEdit>(*dlg, IdRecordLimitEdit);
    TypeInto(copies, "12");
    TypeInto(copies, "0");
    EXPECT_EQ(copies->text(), "0");
    TypeInto(limit, "2500");
    TypeInto(limit, "500");
    QTest::keyClicks(limit, "x");  // digits only
    EXPECT_EQ(limit->text(), "500");
    TypeInto(C<QLineEdit>(*dlg, IdLastRun), "typed here");
    Click(*dlg, IdSaveAndClose);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(settings::PrintCopies.Read(), 12);
    EXPECT_EQ(settings::RecordLimit.Read(), 2500);
    EXPECT_EQ(limit->text(), "2,500") << "shown again once the edit lost the focus";
    EXPECT_FALSE(Stored("Last", "DspCntPage")) << "the last-run line is not stored";

    // An emptied edit; the arrows.
    auto again = Window();
    ASSERT_TRUE(again->Open());
    ShowActive(again.get());
    EXPECT_EQ(C<QLineEdit>(*again, IdCopiesEdit)->text(), "12");
    EXPECT_EQ(C<QLineEdit>(*again, IdRecordLimitEdit)->text(), "2,500");
    TypeInto(C<QLineEdit>(*again, IdCopiesEdit), "");
    QTest::keyClick(C<QLineEdit>(*again, IdRecordLimitEdit), Qt::Key_Up);
    Click(*again, IdSaveAndClose);
    EXPECT_EQ(settings::PrintCopies.Read(), 12);
    EXPECT_EQ(settings::RecordLimit.Read(), 2501);
}

TEST_F(SettingsWindowTest, KeyAndTemplateChoices) {
    StoreTemplates({"A.TLT"}, "A");
    WriteFile(templates.path() + "/B.TLT", TemplateBytes({"コード", "名称", "区分"}));
    settings::FirstSortKey.Write(1);
    settings::SecondSortKey.Write(5);  // no entry: no selection
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    auto* key1 = C<QComboBox>(*dlg, IdSortKey1);
    auto* key2 = C<QComboBox>(*dlg, IdSortKey2);
    EXPECT_EQ(key1->currentText(), "住所");
    EXPECT_EQ(key2->currentIndex(), -1);
    EXPECT_TRUE(Checked(*dlg, IdNoSort));
    QTest::keyClick(key2, Qt::Key_Down);
    EXPECT_TRUE(Checked(*dlg, IdSort)) << "choosing a key sorts by it";
    EXPECT_FALSE(Checked(*dlg, IdNoSort));

    // Another template: its keys, the first of each list selected.
    auto* list = C<QComboBox>(*dlg, IdTemplateList);
    Choose(list, "B");
    EXPECT_EQ(Entries(key1), (QStringList{"コード", "名称", "区分"}));
    EXPECT_EQ(key1->currentIndex(), 0);
    EXPECT_EQ(key2->currentIndex(), 0);

    // A file that cannot be read keeps the keys of the last template.
    QFile::resize(templates.path() + "/A.TLT", 100);
    key1->setCurrentIndex(2);
    Choose(list, "A");
    ASSERT_EQ(messenger.shown.size(), 1u);
    EXPECT_EQ(messenger.shown[0].style, StyleStop);
    EXPECT_EQ(Entries(key1), (QStringList{"コード", "名称", "区分"}));
    EXPECT_EQ(key1->currentIndex(), 2);
    Click(*dlg, IdNoSort);
    EXPECT_TRUE(key1->isEnabled()) << "not sorting disables nothing";
}

TEST_F(SettingsWindowTest, NotesToggleWidensAndNarrowsKeepingHeightAndPlace) {
    StoreTemplates({"A.TLT"}, "A");
    auto dlg = Window();
    const int fullWidth = dlg->width();
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    const QPoint place = dlg->pos();
    EXPECT_EQ(dlg->width(), NarrowWidth(fullWidth));
    const QWidget* tipsBox = C<QWidget>(*dlg, IdShowTooltips);
    EXPECT_GE(tipsBox->x(), dlg->width()) << "the notes panel is outside the narrow window";

    Click(*dlg, IdNotesToggle);
    EXPECT_TRUE(Checked(*dlg, IdNotesToggle));
    EXPECT_EQ(dlg->width(), WideWidth(dlg->NarrowWidthPixels()));
    EXPECT_LE(tipsBox->geometry().right(), dlg->width());
    EXPECT_EQ(dlg->height(), dlg->OpenHeightPixels());
    Click(*dlg, IdNotesToggle);
    EXPECT_EQ(dlg->width(), dlg->NarrowWidthPixels());
    EXPECT_EQ(dlg->height(), dlg->OpenHeightPixels());
    EXPECT_EQ(dlg->pos(), place);
}

TEST_F(SettingsWindowTest, TooltipBoxStoresItsChoiceAtOnceEvenWhenTheWindowIsCancelled) {
    StoreTemplates({"A.TLT"}, "A");
    settings::TooltipsOn.Write(0);
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    EXPECT_FALSE(Checked(*dlg, IdShowTooltips));
    Hover(C<QWidget>(*dlg, IdAscending));
    EXPECT_EQ(dlg->Tips()->Shown(), nullptr);

    Click(*dlg, IdNotesToggle);  // the box sits in the notes panel
    Click(*dlg, IdShowTooltips);
    EXPECT_EQ(settings::TooltipsOn.Read(), 1);
    Hover(C<QWidget>(*dlg, IdAscending));
    ASSERT_NE(dlg->Tips()->Shown(), nullptr);
    EXPECT_EQ(dlg->Tips()->Shown()->Text().split('\n'),
              (QStringList{"ソート（並べ替え）の順序を昇順にしてセットします", "（例）1, 2, 3, 4, 5"}));
    Leave(C<QWidget>(*dlg, IdAscending));
    // The arrows have the tip, their edit none; nor do the labels' neighbours in the table.
    EXPECT_FALSE(dlg->Tips()->TextOf(C<QWidget>(*dlg, IdCopies)).isEmpty());
    Hover(C<QWidget>(*dlg, IdCopiesEdit));
    EXPECT_EQ(dlg->Tips()->Shown(), nullptr);
    for (auto id : {IdTemplateFolder, IdLastRun, IdDateHeaderLeft, IdPageFooterRight})
        EXPECT_TRUE(dlg->Tips()->TextOf(C<QWidget>(*dlg, id)).isEmpty()) << id;

    dlg->close();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(settings::TooltipsOn.Read(), 1);
    EXPECT_FALSE(Stored("Setting", "OutHouhou"));
}

TEST_F(SettingsWindowTest, ChangingTheFolderCopiesOnlyTheMissingSamples) {
    // Stand-ins of the sample files beside the program; one sample template among them.
    for (const std::string& name : SampleFileList())
        WriteFile(program.path() + "/" + QString::fromStdString(name), QByteArray("program's ") + name.c_str());
    WriteFile(program.path() + "/講習受講希望者一覧表(１段2行).TLT", TemplateBytes({"氏名", "住所"}));
    StoreTemplates({"A.TLT"}, "A");
    QTemporaryDir chosen;
    WriteFile(chosen.path() + "/受講希望者.csv", "the user's own");
    std::vector<std::string> starts;
    auto dlg = Window();
    dlg->chooseFolder = [&](QWidget*, const std::string& start) {
        starts.push_back(start);
        return starts.size() == 1 ? std::string() : chosen.path().toStdString();
    };
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    Click(*dlg, IdChangeFolder);  // cancelled
    EXPECT_EQ(settings::TemplateFolder.Read(), TemplatesFolder());
    Click(*dlg, IdChangeFolder);
    EXPECT_EQ(starts, (std::vector<std::string>{TemplatesFolder(), TemplatesFolder()}));

    const std::string folder = chosen.path().toStdString() + "/";
    EXPECT_EQ(settings::TemplateFolder.Read(), folder) << "stored without the save button";
    EXPECT_EQ(C<QLineEdit>(*dlg, IdTemplateFolder)->text().toStdString(), folder);
    for (const std::string& name : SampleFileList())
        EXPECT_TRUE(QFile::exists(chosen.path() + "/" + QString::fromStdString(name))) << name;
    EXPECT_EQ(ReadFile(chosen.path() + "/受講希望者.csv"), "the user's own");
    EXPECT_EQ(ReadFile(chosen.path() + "/青森県内市町村コード.csv"), "program's 青森県内市町村コード.csv");
    QStringList listed = Entries(C<QComboBox>(*dlg, IdTemplateList));
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"講習受講希望者一覧表(１段2行)", "講習受講希望者一覧表(１段3行)"}));
    EXPECT_TRUE(messenger.shown.empty());

    // A folder that is gone: the dialog starts at home.
    chosen.remove();
    Click(*dlg, IdChangeFolder);
    EXPECT_EQ(starts.back(), QDir::homePath().toStdString());
    EXPECT_EQ(messenger.Ids(), std::vector<int>{34076});
}

// A template of the same name in another folder is another template: after the folder change
// its own keys are offered from the first, not the old template's choice.
TEST_F(SettingsWindowTest, KeysChosenForATemplateDoNotFollowItsNameIntoAnotherFolder) {
    StoreTemplates({"A.TLT"}, "A");
    QTemporaryDir other;
    WriteFile(other.path() + "/A.TLT", TemplateBytes({"コード", "名称", "区分"}));
    auto dlg = Window();
    dlg->chooseFolder = [&](QWidget*, const std::string&) { return other.path().toStdString(); };
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    auto* key1 = C<QComboBox>(*dlg, IdSortKey1);
    auto* key2 = C<QComboBox>(*dlg, IdSortKey2);
    key1->setCurrentIndex(1);
    key2->setCurrentIndex(2);
    Click(*dlg, IdChangeFolder);
    EXPECT_EQ(Entries(key1), (QStringList{"コード", "名称", "区分"}));
    EXPECT_EQ(key1->currentIndex(), 0);
    EXPECT_EQ(key2->currentIndex(), 0);

    // The same template after management changed nothing about it keeps the choice.
    key1->setCurrentIndex(2);
    managementChanges = true;
    Click(*dlg, IdManageTemplates);
    EXPECT_EQ(key1->currentIndex(), 2);
}

// Settings that cannot be written (here the settings file's folder refuses changes) are told once
// for the window; the window goes on as before.
TEST_F(SettingsWindowTest, SettingsThatCannotBeWrittenAreToldOncePerWindow) {
    StoreTemplates({"A.TLT"}, "A");
    auto readOnly = std::make_unique<test::ReadOnlyFolder>(QFileInfo(ConfigFile()).absolutePath().toStdString());
    if (!readOnly->Usable()) GTEST_SKIP() << "this machine cannot make a folder refuse changes";
    for (int window = 0; window < 2; ++window) {
        SCOPED_TRACE(window);
        messenger.shown.clear();
        auto dlg = Window();
        ASSERT_TRUE(dlg->Open());
        dlg->show();
        Click(*dlg, IdNotesToggle);
        Click(*dlg, IdShowTooltips);  // the tooltip choice is written at once
        Click(*dlg, IdShowTooltips);
        EXPECT_EQ(messenger.Ids(), (std::vector<int>{static_cast<int>(StringId::SettingsNotWritten)}));
        EXPECT_EQ(messenger.shown.at(0).style, StyleStop);
        EXPECT_TRUE(dlg->isVisible());
    }
    // What the test broke is mended before it ends: the next write reaches the file, and no
    // failure is left for a later window to tell.
    readOnly.reset();
    const int failures = SettingsStore::WriteFailures();
    settings::TemplateName.Write("A");
    EXPECT_EQ(SettingsStore::WriteFailures(), failures);
    EXPECT_TRUE(ReadFile(ConfigFile()).contains("TemplateName=A"));
}

// A save that cannot write keeps the window open with the user's choices, says so at every try,
// and succeeds once the cause is mended.
TEST_F(SettingsWindowTest, SaveThatCannotWriteKeepsTheWindowAndItsChoicesForAnotherTry) {
    StoreTemplates({"A.TLT"}, "A");
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    const int notSaved = static_cast<int>(StringId::SettingsNotSaved);
    {
        test::ReadOnlyFolder readOnly(QFileInfo(ConfigFile()).absolutePath().toStdString());
        if (!readOnly.Usable()) GTEST_SKIP() << "this machine cannot make a folder refuse changes";
        Click(*dlg, IdPrintOnly);
        Click(*dlg, IdSaveAndClose);
        Click(*dlg, IdSaveAndClose);
        EXPECT_EQ(messenger.Ids(), (std::vector<int>{notSaved, notSaved}));
        EXPECT_EQ(messenger.shown.at(0).style, StyleStop);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_NE(dlg->result(), QDialog::Accepted);
        EXPECT_TRUE(Checked(*dlg, IdPrintOnly));
        EXPECT_FALSE(ReadFile(ConfigFile()).contains("OutHouhou")) << "nothing reached the file";
    }
    // Mended: a write that works now tells nothing more, and the save closes the window.
    Click(*dlg, IdNotesToggle);
    Click(*dlg, IdShowTooltips);
    EXPECT_EQ(messenger.Ids(), (std::vector<int>{notSaved, notSaved}));
    Click(*dlg, IdSaveAndClose);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(settings::ListOutputMethod.Read(), static_cast<int>(OutputMethod::PrintOnly));
}

TEST_F(SettingsWindowTest, ManagementFinishClosesTheOpenWindowAndItsChangesRefillTheList) {
    StoreTemplates({"A.TLT"}, "A");
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    managementChanges = true;
    manage = [this] { WriteFile(templates.path() + "/Z.TLT", TemplateBytes({"x", "y"})); };
    Click(*dlg, IdManageTemplates);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Entries(C<QComboBox>(*dlg, IdTemplateList)).size(), 2);
    EXPECT_EQ(C<QComboBox>(*dlg, IdTemplateList)->currentText(), "A");

    managementResult = QDialog::Rejected;
    Click(*dlg, IdManageTemplates);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(Stored("Setting", "OutHouhou"));
}

TEST_F(SettingsWindowTest, HelpAndVersionAreInTheWindowsMenu) {
    StoreTemplates({"A.TLT"}, "A");
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    QStringList items;
    for (const QAction* a : dlg->WindowMenu()->actions())
        if (!a->isSeparator()) items << a->text();
    EXPECT_EQ(items, (QStringList{"ヘルプ(&H)", "バージョン情報(&V)"}));
    // No manual beside this program: the manual button and the menu item say so.
    Click(*dlg, IdManual);
    dlg->WindowMenu()->actions().front()->trigger();
    EXPECT_EQ(messenger.Ids(), (std::vector<int>{34064, 34064}));
}

TEST_F(SettingsWindowTest, PdfMethodIsTheFourthButtonUnderTheOthersAndIsStoredAsThree) {
    StoreTemplates({"A.TLT"}, "A");
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    dlg->show();
    auto* pdf = C<QRadioButton>(*dlg, IdSaveAsPdf);
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->text(), "PDFファイルとして保存する(&R)");
    // Under "show", and clear of the header and footer group that moved down for it.
    const QRect show = C<QWidget>(*dlg, IdShowList)->geometry();
    EXPECT_GE(pdf->geometry().top(), show.bottom());
    EXPECT_EQ(pdf->geometry().left(), show.left());
    EXPECT_LT(pdf->geometry().bottom(), C<QWidget>(*dlg, IdNoHeaderFooter)->geometry().top());
    Click(*dlg, IdSaveAsPdf);
    Click(*dlg, IdSaveAndClose);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(settings::ListOutputMethod.Read(), 3);
}

// The group boxes sit under the sort keys, take part only while a first key sorts the list (the
// numbering only with the page breaks), keep their checks when disabled, and are stored and read
// back; settings saved before they existed open them unchecked.
TEST_F(SettingsWindowTest, GroupBoxesFollowTheSortAndAreStored) {
    StoreTemplates({"A.TLT"}, "A");
    settings::Sort.Write(0);
    {
        auto dlg = Window();
        ASSERT_TRUE(dlg->Open());
        dlg->show();
        auto* breaks = C<QCheckBox>(*dlg, IdNewPagePerGroup);
        auto* numbers = C<QCheckBox>(*dlg, IdNumberPerGroup);
        auto* namePlace = C<QComboBox>(*dlg, IdGroupNamePlace);
        ASSERT_TRUE(breaks && numbers && namePlace);
        EXPECT_EQ(namePlace->currentIndex(), 0) << "older settings print no group name";
        EXPECT_EQ(namePlace->itemText(0), "印刷しない");
        EXPECT_LT(namePlace->geometry().bottom(), C<QWidget>(*dlg, IdPrintOnly)->geometry().top());
        EXPECT_GT(namePlace->geometry().left(), numbers->geometry().right());
        EXPECT_EQ(breaks->text(), "第１キーが変わるたびに改ページする(&N)");
        EXPECT_EQ(numbers->text(), "番号をグループごとに1から振る(&C)");
        EXPECT_FALSE(breaks->isChecked());
        EXPECT_FALSE(numbers->isChecked());
        EXPECT_GT(breaks->geometry().top(), C<QWidget>(*dlg, IdSortKey1)->geometry().bottom());
        EXPECT_LT(numbers->geometry().bottom(), C<QWidget>(*dlg, IdPrintOnly)->geometry().top());
        EXPECT_FALSE(breaks->isEnabled()) << "not sorting";

        Click(*dlg, IdSort);
        EXPECT_TRUE(breaks->isEnabled());
        EXPECT_FALSE(numbers->isEnabled()) << "numbering per group needs the groups";
        EXPECT_FALSE(namePlace->isEnabled()) << "a group name needs the groups";
        Click(*dlg, IdNewPagePerGroup);
        EXPECT_TRUE(numbers->isEnabled());
        EXPECT_TRUE(namePlace->isEnabled());
        namePlace->setCurrentIndex(3);  // header right
        Click(*dlg, IdNumberPerGroup);
        C<QComboBox>(*dlg, IdSortKey1)->setCurrentIndex(-1);
        EXPECT_FALSE(breaks->isEnabled()) << "no first key";
        EXPECT_TRUE(breaks->isChecked());
        C<QComboBox>(*dlg, IdSortKey1)->setCurrentIndex(0);
        EXPECT_TRUE(numbers->isEnabled());
        Click(*dlg, IdSaveAndClose);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
    }
    EXPECT_EQ(SettingsStore::ReadInt("Setting", "Key1KaiPage", -1), 1);
    EXPECT_EQ(SettingsStore::ReadInt("Setting", "GroupRenban", -1), 1);
    EXPECT_EQ(SettingsStore::ReadInt("Setting", "GroupMeiPos", -9), 2);
    auto again = Window();
    ASSERT_TRUE(again->Open());
    EXPECT_TRUE(Checked(*again, IdNewPagePerGroup));
    EXPECT_TRUE(Checked(*again, IdNumberPerGroup));
    EXPECT_TRUE(C<QWidget>(*again, IdNumberPerGroup)->isEnabled());
    EXPECT_EQ(C<QComboBox>(*again, IdGroupNamePlace)->currentIndex(), 3);
}

// The notes panel's check box lies outside the narrow window: neither Tab nor its mnemonic may
// reach it there and switch the tooltips off unseen; shown, it works as any check box.
TEST_F(SettingsWindowTest, HiddenTooltipBoxTakesNoFocusAndNoMnemonic) {
    StoreTemplates({"A.TLT"}, "A");
    auto dlg = Window();
    ASSERT_TRUE(dlg->Open());
    ShowActive(dlg.get());
    QAbstractButton* tipsBox = C<QAbstractButton>(*dlg, IdShowTooltips);
    ASSERT_TRUE(tipsBox->isChecked());

    const int stops = 60;
    for (int i = 0; i < stops; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), tipsBox) << "Tab stop " << i;
    }
    QTest::keyClick(dlg.get(), Qt::Key_O, Qt::AltModifier);
    // A mnemonic presses the box at once and clicks it a moment later.
    EXPECT_FALSE(tipsBox->isDown());
    EXPECT_FALSE(tipsBox->hasFocus());
    EXPECT_FALSE(Stored("Setting", "DspTip"));

    Click(*dlg, IdNotesToggle);
    QTest::keyClick(dlg.get(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tipsBox->isChecked(); })) << "shown, the mnemonic toggles it";
    EXPECT_TRUE(tipsBox->hasFocus());
}

}  // namespace
}  // namespace quillo
