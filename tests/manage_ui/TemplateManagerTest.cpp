// Template management driven on the offscreen platform, with the file dialog and the editor
// answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "base/ProgramPaths.h"
#include "base/Settings.h"
#include "editor/TemplateEditorDlg.h"
#include "support/Controls.h"
#include "support/PrivateConfigHome.h"
#include "gui/BalloonTips.h"
#include "manage/RulesPicture.h"
#include "manage/RulesPictureDlg.h"
#include "manage/TemplateManagerDlg.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"
#include "template/TemplatePath.h"

namespace quillo {
namespace {

using test::Control;
using test::ScriptedMessenger;

class TemplateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path().toStdString() + "/";
    }
    void Write(const QString& file) {
        QFile f(dir.path() + "/" + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EncodeTemplate(TemplateModel{}));
    }
    QStringList Entries(const TemplateManager& dlg) const {
        QStringList out;
        for (int i = 0; i < dlg.List()->count(); ++i) out << dlg.List()->item(i)->text();
        return out;
    }
    // An editor that saves the template under the name given to it, or under `saveAs`.
    void EditorSaves(TemplateManager& dlg, std::string saveAs = {}) {
        dlg.runEditor = [this, saveAs](QWidget*, const std::string& sample, std::string& name) {
            editorCalls.push_back({sample, name});
            if (!saveAs.empty()) name = saveAs;
            Write(QString::fromStdString(name) + ".TLT");
            return int(QDialog::Accepted);
        };
    }
    void Select(TemplateManager& dlg, const QString& text) {
        const auto items = dlg.List()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        dlg.List()->setCurrentItem(items.front());
    }

    QTemporaryDir dir;
    std::string folder;  // the template folder the window is given
    ScriptedMessenger messenger;
    std::vector<std::pair<std::string, std::string>> editorCalls;
};

TEST_F(TemplateManagerTest, OpensWithTheFolderSortedAndChangeAndDeleteDisabled) {
    Write("b.tlt");
    Write("Ａ.TLT");
    Write("A.B.TLT");
    QDir(dir.path()).mkdir("X.TLT");
    ASSERT_FALSE(test::PrivateConfigHome().empty());
    settings::TooltipsOn.Write(0);  // the settings window's tooltips off
    TemplateManager dlg(messenger, folder);
    EXPECT_EQ(dlg.windowTitle(), "テンプレート管理");
    EXPECT_EQ(Entries(dlg), (QStringList{"B", "Ａ"}));
    EXPECT_FALSE(Control(&dlg, TemplateManager::IdChangeTemplate)->isEnabled());
    EXPECT_FALSE(Control(&dlg, TemplateManager::IdDeleteTemplate)->isEnabled());
    EXPECT_EQ(Control(&dlg, TemplateManager::IdFinish)->text(), "終了(&C)");
    EXPECT_EQ(Control(&dlg, TemplateManager::IdToSettings)->text(), "設定画面へ(&B)");
    Select(dlg, "B");
    EXPECT_TRUE(Control(&dlg, TemplateManager::IdChangeTemplate)->isEnabled());
    EXPECT_TRUE(Control(&dlg, TemplateManager::IdDeleteTemplate)->isEnabled());
    // The two tips are there even with the settings window's tooltips off.
    EXPECT_TRUE(dlg.Tips()->Active());
    EXPECT_EQ(dlg.Tips()->TextOf(Control(&dlg, TemplateManager::IdNewTemplate)),
              "【注意】テンプレートを新規作成する場合、\n「見本となるＥｘｃｅｌファイル」が予め作成されている必要があります");
    EXPECT_EQ(dlg.Tips()->TextOf(Control(&dlg, TemplateManager::IdShowRules)),
              "見本となるＥｘｃｅｌファイルの作成ルールについては、\nここをクリックしてご覧ください");
}

TEST_F(TemplateManagerTest, NewTemplateIsListedUnderItsNameAtOnceAndUpperCasedAfterARefill) {
    Write("ABC.TLT");
    TemplateManager dlg(messenger, folder);
    EditorSaves(dlg);
    dlg.chooseSample = [](QWidget*) { return std::string("/samples/会員名簿.2024.xlsx"); };
    QTest::mouseClick(Control(&dlg, TemplateManager::IdNewTemplate), Qt::LeftButton);
    ASSERT_EQ(editorCalls.size(), 1u);
    EXPECT_EQ(editorCalls[0].first, "/samples/会員名簿.2024.xlsx");
    EXPECT_EQ(editorCalls[0].second, "会員名簿.2024");  // without folder and extension
    EXPECT_TRUE(dlg.templatesChanged);
    EXPECT_EQ(Entries(dlg), (QStringList{"ABC", "会員名簿.2024"}));
    EXPECT_TRUE(dlg.List()->selectedItems().isEmpty());

    // The same name again adds nothing; another letter case is a second entry until a refill.
    EditorSaves(dlg, "会員名簿.2024");
    QTest::mouseClick(Control(&dlg, TemplateManager::IdNewTemplate), Qt::LeftButton);
    EXPECT_EQ(Entries(dlg), (QStringList{"ABC", "会員名簿.2024"}));
    EditorSaves(dlg, "abc");
    QTest::mouseClick(Control(&dlg, TemplateManager::IdNewTemplate), Qt::LeftButton);
    EXPECT_EQ(Entries(dlg), (QStringList{"ABC", "abc", "会員名簿.2024"}));

    // Change refills the list from the folder: every name upper-cased, each once.
    Select(dlg, "ABC");
    EditorSaves(dlg);
    QTest::mouseClick(Control(&dlg, TemplateManager::IdChangeTemplate), Qt::LeftButton);
    EXPECT_EQ(editorCalls.back().first, "");  // edit mode
    EXPECT_EQ(editorCalls.back().second, "ABC");
    // ABC.TLT and abc.TLT both list as ABC; 会員名簿.2024.TLT has "2024.TLT" after its first dot and
    // is no template name.
    EXPECT_EQ(Entries(dlg), (QStringList{"ABC", "ABC"}));
}

TEST_F(TemplateManagerTest, CancelledChoicesChangeNothing) {
    Write("A.TLT");
    TemplateManager dlg(messenger, folder);
    int editorRuns = 0;
    dlg.runEditor = [&](QWidget*, const std::string&, std::string&) { return ++editorRuns, int(QDialog::Rejected); };
    dlg.chooseSample = [](QWidget*) { return std::string(); };
    QTest::mouseClick(Control(&dlg, TemplateManager::IdNewTemplate), Qt::LeftButton);  // file dialog cancelled
    EXPECT_EQ(editorRuns, 0);
    dlg.chooseSample = [](QWidget*) { return std::string("/s/x.xls"); };
    QTest::mouseClick(Control(&dlg, TemplateManager::IdNewTemplate), Qt::LeftButton);  // editor not saved
    Select(dlg, "A");
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QPoint at = dlg.List()->visualItemRect(dlg.List()->currentItem()).center();
    QTest::mouseClick(dlg.List()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dlg.List()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(editorRuns, 2);  // the double click ran the editor in edit mode
    EXPECT_FALSE(dlg.templatesChanged);
    EXPECT_EQ(Entries(dlg), QStringList{"A"});
}

TEST_F(TemplateManagerTest, DeleteAsksRemovesAndReportsFailure) {
    Write("Keep.tlt");
    Write("Gone.TLT");
    TemplateManager dlg(messenger, folder);
    Select(dlg, "GONE");
    messenger.answers = {AnswerNo};
    QTest::mouseClick(Control(&dlg, TemplateManager::IdDeleteTemplate), Qt::LeftButton);
    ASSERT_EQ(messenger.shown.size(), 1u);
    EXPECT_EQ(messenger.shown[0].text, "[GONE] を削除してもよろしいですか");
    EXPECT_EQ(messenger.shown[0].style, StyleYesNoQuestion);
    EXPECT_TRUE(QFile::exists(dir.path() + "/Gone.TLT"));
    EXPECT_FALSE(dlg.templatesChanged);

    messenger.answers = {AnswerYes};
    QTest::mouseClick(Control(&dlg, TemplateManager::IdDeleteTemplate), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(dir.path() + "/Gone.TLT"));  // the file of its own letter case
    EXPECT_EQ(Entries(dlg), QStringList{"KEEP"});
    EXPECT_TRUE(dlg.templatesChanged);

    // Nothing selected any more: both buttons stay enabled and ask for a line.
    messenger.shown.clear();
    EXPECT_TRUE(Control(&dlg, TemplateManager::IdDeleteTemplate)->isEnabled());
    QTest::mouseClick(Control(&dlg, TemplateManager::IdDeleteTemplate), Qt::LeftButton);
    QTest::mouseClick(Control(&dlg, TemplateManager::IdChangeTemplate), Qt::LeftButton);
    EXPECT_EQ(messenger.Ids(), (std::vector<int>{34016, 34016}));
    EXPECT_EQ(messenger.shown[0].style, StyleInformation);

    // A folder without write access: the file stays, listed, and the failure is said.
    Select(dlg, "KEEP");
    messenger.shown.clear();
    messenger.answers = {AnswerYes};
    test::ReadOnlyFolder readOnly(dir.path().toStdString());
    if (!readOnly.Usable()) GTEST_SKIP() << "this file system cannot refuse a deletion here";
    QTest::mouseClick(Control(&dlg, TemplateManager::IdDeleteTemplate), Qt::LeftButton);
    EXPECT_EQ(messenger.Ids(), (std::vector<int>{34017, 34018}));
    EXPECT_EQ(messenger.shown[1].style, StyleStop);
    EXPECT_TRUE(QFile::exists(dir.path() + "/Keep.tlt"));
    EXPECT_EQ(Entries(dlg), QStringList{"KEEP"});
}

// A read-only template file in a writable folder is kept, as a read-only file is; both as root,
// whose rights would remove it, and as a user without them.
TEST_F(TemplateManagerTest, ReadOnlyTemplateFileIsNotDeleted) {
    Write("Fixed.TLT");
    const QString file = dir.path() + "/Fixed.TLT";
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TemplateManager dlg(messenger, folder);
    Select(dlg, "FIXED");
    messenger.answers = {AnswerYes};
    QTest::mouseClick(Control(&dlg, TemplateManager::IdDeleteTemplate), Qt::LeftButton);
    EXPECT_EQ(messenger.Ids(), (std::vector<int>{34017, 34018}));
    EXPECT_EQ(messenger.shown.at(1).style, StyleStop);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(Entries(dlg), QStringList{"FIXED"});
    EXPECT_FALSE(dlg.templatesChanged);
}

// Without a template folder nothing made in the editor could be saved: new and change say so
// before the file dialog or the editor is opened.
TEST_F(TemplateManagerTest, NoTemplateFolderIsSaidBeforeAnyWork) {
    Write("A.TLT");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));  // an empty folder lists the current one
    folder.clear();
    TemplateManager dlg(messenger, folder);
    int chosen = 0;
    dlg.chooseSample = [&](QWidget*) { return ++chosen, std::string("/s/x.xls"); };
    EditorSaves(dlg);
    QTest::mouseClick(Control(&dlg, TemplateManager::IdNewTemplate), Qt::LeftButton);
    Select(dlg, "A");
    QTest::mouseClick(Control(&dlg, TemplateManager::IdChangeTemplate), Qt::LeftButton);
    QDir::setCurrent(before);
    // The folder button is in the settings window: the message leads back there.
    const int notSet = static_cast<int>(StringId::NoTemplateFolderInManagement);
    EXPECT_EQ(messenger.Ids(), (std::vector<int>{notSet, notSet}));
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(editorCalls.empty());
    EXPECT_FALSE(dlg.templatesChanged);
}

TEST_F(TemplateManagerTest, AFolderGoneIsSaidByItsPathBeforeAnyWork) {
    folder = dir.path().toStdString() + "/gone/";
    TemplateManager dlg(messenger, folder);
    int chosen = 0;
    dlg.chooseSample = [&](QWidget*) { return ++chosen, std::string("/s/x.xls"); };
    EditorSaves(dlg);
    QTest::mouseClick(Control(&dlg, TemplateManager::IdNewTemplate), Qt::LeftButton);
    EXPECT_EQ(messenger.Ids(), std::vector<int>{static_cast<int>(StringId::FolderGoneInManagement)});
    EXPECT_EQ(messenger.shown.at(0).prefix, folder + "\n");
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(editorCalls.empty());
}

TEST_F(TemplateManagerTest, ResultsOfTheTwoButtonsAndEscape) {
    for (const auto& [id, result] : {std::pair{TemplateManager::IdToSettings, int(QDialog::Accepted)},
                                     std::pair{TemplateManager::IdFinish, int(QDialog::Rejected)}}) {
        TemplateManager dlg(messenger, folder);
        QTimer::singleShot(0, &dlg, [&dlg, id = id] { QTest::mouseClick(Control(&dlg, id), Qt::LeftButton); });
        EXPECT_EQ(dlg.exec(), result) << id;
    }
    TemplateManager dlg(messenger, folder);
    QTimer::singleShot(0, &dlg, [&dlg] { QTest::keyClick(&dlg, Qt::Key_Escape); });
    EXPECT_EQ(dlg.exec(), int(QDialog::Rejected));
}

// A new template made from a sample workbook through the real editor: the name typed there is
// the one saved and listed.
TEST_F(TemplateManagerTest, NewTemplateThroughTheRealEditor) {
    ASSERT_FALSE(test::PrivateConfigHome().empty());
    const std::string sample = dir.path().toStdString() + "/会員名簿.xlsx";
    QProcess make;
    make.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(QUILLO_SOURCE_DIR "/tests/editor_ui/make_sample.py"), QString::fromStdString(sample)});
    ASSERT_TRUE(make.waitForFinished(60000) && make.exitCode() == 0) << make.readAllStandardError().toStdString();

    TemplateManager dlg(messenger, folder);
    dlg.chooseSample = [&](QWidget*) { return sample; };
    std::string proposed;
    dlg.runEditor = [&](QWidget* parent, const std::string& samplePath, std::string& name) {
        TemplateEditor editor(messenger, folder, parent);
        editor.samplePath = samplePath;
        editor.templateName = proposed = name;
        editor.converter = nullptr;  // the sample is an .xlsx
        editor.showReadContents = [](const TemplateModel&) {};
        QTimer::singleShot(0, &editor, [&editor] {
            auto* box = Control<QLineEdit>(&editor, TemplateEditor::IdTemplateName);
            ASSERT_NE(box, nullptr);
            box->setText("Kaiin");
            QTest::mouseClick(Control(&editor, TemplateEditor::IdSave), Qt::LeftButton);
        });
        const int result = editor.exec();
        name = editor.templateName;
        return result;
    };
    messenger.answers = {AnswerYes};  // fields left unassigned: save all the same
    QTest::mouseClick(Control(&dlg, TemplateManager::IdNewTemplate), Qt::LeftButton);
    EXPECT_EQ(proposed, "会員名簿");
    EXPECT_TRUE(QFile::exists(dir.path() + "/Kaiin.TLT"));
    EXPECT_TRUE(dlg.templatesChanged);
    EXPECT_EQ(Entries(dlg), QStringList{"Kaiin"});  // as typed until the next refill
    TemplateModel back;
    EXPECT_TRUE(LoadTemplate((dir.path() + "/Kaiin.TLT").toStdString(), back, messenger));
    EXPECT_GT(back.CellCount(), 0);
}

TEST(RulesPictureWindow, ShowsThePictureAtItsSizeAndClosesAtAClick) {
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    RulesPictureWindow rules(&owner);
    ASSERT_FALSE(rules.Picture()->pixmap().isNull());
    const QSize picture(RulesPictureWidth, RulesPictureHeight);
    EXPECT_EQ(rules.Picture()->pixmap().size(), picture);
    EXPECT_EQ(rules.size(), picture) << "the window fits the picture exactly";
    // Screens scaled by 2 get a picture painted at twice the size.
    EXPECT_EQ(QImage(QString::fromLatin1(RulesPicture2xResource)).size(), picture * 2);
    EXPECT_TRUE(rules.windowFlags() & Qt::FramelessWindowHint);
    QTimer::singleShot(0, &rules, [&rules, &owner] {
        EXPECT_LE((rules.geometry().center() - owner.geometry().center()).manhattanLength(), 2);
        QTest::mouseClick(&rules, Qt::LeftButton, {}, QPoint(200, 200));
    });
    EXPECT_EQ(rules.exec(), int(QDialog::Rejected));
}

}  // namespace
}  // namespace quillo
