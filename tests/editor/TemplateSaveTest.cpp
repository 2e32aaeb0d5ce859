// Saving from the editor: the name, the questions about the assignment, the overwrite question
// and the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "editor/TemplateSave.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"

namespace quillo {
namespace {

// The messenger records the ids of the messages it showed as plain ints, so the two question ids
// are converted once and compared with them below.
constexpr int kUnassigned = static_cast<int>(StringId::UnassignedFieldCells);
constexpr int kDuplicate = static_cast<int>(StringId::DuplicateFieldNumbers);

// Field cells with these field numbers, after one ordinary cell.
std::unique_ptr<TemplateModel> WithFields(std::vector<uint16_t> numbers) {
    auto m = std::make_unique<TemplateModel>();
    // The count includes the ordinary cell at index 0, so the numbers {1, 2, 3} give four cells
    // and the field cells sit at indexes 1 to 3.
    m->layout.cellCount = static_cast<uint16_t>(numbers.size() + 1);
    // This cell carries a field number but is not marked as a field cell, so it only passes if the
    // checks look at marked cells alone.
    m->cells[0].fieldNumber = 7;  // an ordinary cell is never checked
    for (size_t i = 0; i < numbers.size(); ++i) {
        // Field cells start at index 1 because index 0 is the ordinary cell.
        m->cells[i + 1].isFieldCell = 1;
        m->cells[i + 1].fieldNumber = numbers[i];
    }
    return m;
}

TEST(SaveChecks, QuestionsAboutTheAssignment) {
    const uint16_t No = RunningNumberField;
    // Each row lists the field numbers, the scripted answers in the order the questions come, the
    // expected result, and the question expected for each message in the order it is shown.
    const struct {
        std::vector<uint16_t> fields;
        std::vector<int> answers;
        bool goesOn;
        std::vector<std::string> asked;  // "" for the unassigned question, else the prefix
    } cases[] = {
        {{1, 2, 3}, {}, true, {}},
        {{No, No, No, 1}, {}, true, {}},  // the running number is never questioned
        {{}, {}, true, {}},
        {{2, 2, 2}, {AnswerYes, AnswerYes}, true, {"[ F2 ] ", "[ F2 ] "}},
        {{2, 5, 2, 5}, {AnswerYes, AnswerYes}, true, {"[ F2 ] ", "[ F5 ] "}},
        {{0, 1, 0, 0}, {AnswerYes}, true, {""}},  // asked once for all unassigned cells
        {{0, 3, 3}, {AnswerYes, AnswerYes}, true, {"", "[ F3 ] "}},
        {{0, 3, 3}, {AnswerNo}, false, {""}},
        {{4, 4, 4}, {AnswerYes, AnswerNo}, false, {"[ F4 ] ", "[ F4 ] "}},
    };
    // The row index is streamed into every expectation so that a failure names its row.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        test::ScriptedMessenger m;
        // Answers are taken in the order questions are asked, so each row holds exactly as many as
        // the questions it expects to be answered.
        m.answers.assign(c.answers.begin(), c.answers.end());
        // Questions follow cell order: the first cell numbered 0 asks once for all unassigned
        // cells, and each later repeat of a number asks about that number. For {4, 4, 4} the
        // second and third cells each ask about F4, and the second answer, no, makes the call
        // return false. For {0, 3, 3} with no, the stop comes at the unassigned question, before
        // F3 is asked.
        EXPECT_EQ(ConfirmFieldAssignment(*WithFields(c.fields), m, nullptr), c.goesOn) << i;
        // This is an ASSERT so that the loop below never indexes past the recorded messages.
        ASSERT_EQ(m.shown.size(), c.asked.size()) << i;
        for (size_t q = 0; q < c.asked.size(); ++q) {
            // An empty entry stands for the unassigned question, which has no field prefix; any
            // other entry is a duplicate question with that prefix.
            EXPECT_EQ(m.shown[q].id, c.asked[q].empty() ? kUnassigned : kDuplicate) << i;
            EXPECT_EQ(m.shown[q].prefix, c.asked[q]) << i;
            EXPECT_EQ(m.shown[q].style, StyleYesNoQuestion) << i;
        }
    }
}

class SaveTest : public ::testing::Test {
protected:
    // dir_ is declared before folder_, so it already exists when folder_ is built from its path.
    // The trailing slash matters because Bytes joins the folder and the file name directly.
    SaveTest() : folder_(dir_.path().toStdString() + "/templates/") { QDir().mkpath(QString::fromStdString(folder_)); }
    bool Save(const std::string& name) { return SaveTemplate(folder_, name, *model_, messenger_, nullptr); }
    QByteArray Bytes(const std::string& name) {
        QFile f(QString::fromStdString(folder_ + name));
        // A file that cannot be opened gives an empty array, so a missing file never equals an
        // encoding and shows up as empty at the last check.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    std::string folder_;
    // The cells {1, 1, 0} make every save ask about the repeated F1 and then about the unassigned
    // cell, in that order.
    std::unique_ptr<TemplateModel> model_ = WithFields({1, 1, 0});
    test::ScriptedMessenger messenger_;
};

// Each refused name must produce exactly one information message and no question. The checks after
// the loop prove that nothing was written, neither in the folder nor one level up, where
// "../escaped" would lead.
TEST_F(SaveTest, NamesThatCannotBeSavedStopBeforeAnyQuestion) {
    const struct {
        std::string name;
        StringId id;
    } cases[] = {
        {"", StringId::EnterTemplateName},
        {"  ", StringId::EnterTemplateName},
        {"..", StringId::TemplateNameNotFileName},
        {"/", StringId::TemplateNameNotFileName},
        {"../escaped", StringId::TemplateNameNotFileName},
        {"名簿\u2603", StringId::TemplateNameNotCp932},
        {[] { std::string n; for (int i = 0; i < 83; ++i) n += "漢"; return n; }(), StringId::TemplateNameTooLong},
    };
    for (const auto& c : cases) {
        // Messages pile up across iterations, so they are cleared for each name.
        messenger_.shown.clear();
        EXPECT_FALSE(Save(c.name));
        ASSERT_EQ(messenger_.shown.size(), 1u) << c.name;
        EXPECT_EQ(messenger_.shown[0].id, static_cast<int>(c.id)) << c.name;
        EXPECT_EQ(messenger_.shown[0].style, StyleInformation);
    }
    EXPECT_TRUE(QDir(QString::fromStdString(folder_)).isEmpty());
    // folder_ is the templates folder inside dir_, so "../escaped" would have landed directly in
    // dir_.
    EXPECT_FALSE(QFile::exists(dir_.path() + "/escaped.TLT"));
}

TEST_F(SaveTest, WritesAfterTheQuestionsAndAsksBeforeOverwriting) {
    ASSERT_TRUE(Save("会員名簿"));  // F1 repeated, then an unassigned cell: both answered yes
    EXPECT_EQ(messenger_.Ids(), (std::vector<int>{kDuplicate, kUnassigned}));
    const QByteArray first = Bytes("会員名簿.TLT");
    EXPECT_EQ(first, EncodeTemplate(*model_));

    // Cell 2 goes from F1 to F2, which removes the duplicate and leaves only the unassigned cell
    // 3. The next save therefore asks the unassigned question and then the overwrite question.
    model_->cells[2].fieldNumber = 2;
    messenger_.shown.clear();
    messenger_.answers = {AnswerYes, AnswerNo};  // unassigned yes, overwrite no
    EXPECT_FALSE(Save("会員名簿"));
    EXPECT_EQ(messenger_.Ids(), (std::vector<int>{kUnassigned, static_cast<int>(StringId::OverwriteFile)}));
    // The refused overwrite must leave the first save's bytes, not the changed model's.
    EXPECT_EQ(Bytes("会員名簿.TLT"), first);  // untouched

    messenger_.answers = {AnswerYes, AnswerYes};
    ASSERT_TRUE(Save("会員名簿"));
    EXPECT_EQ(Bytes("会員名簿.TLT"), EncodeTemplate(*model_));

    // A new file gets no overwrite question, so the single unassigned question needs only one
    // answer.
    messenger_.answers = {AnswerYes};
    ASSERT_TRUE(Save("新しい名簿"));  // a new name: no overwrite question, the old file stays
    EXPECT_EQ(Bytes("新しい名簿.TLT"), EncodeTemplate(*model_));
    EXPECT_FALSE(Bytes("会員名簿.TLT").isEmpty());
}

TEST_F(SaveTest, NoFolderOrAFolderThatCannotBeWritten) {
    // An empty folder is refused with its own message before any question about the model is
    // asked.
    EXPECT_FALSE(SaveTemplate("", "a", *model_, messenger_, nullptr));
    EXPECT_EQ(messenger_.Ids(), (std::vector<int>{static_cast<int>(StringId::NoTemplateFolder)}));
    messenger_.shown.clear();
    // The missing subfolder is not created by the fixture. The model's questions may come first,
    // so only the last message is checked.
    EXPECT_FALSE(SaveTemplate(folder_ + "missing/", "a", *model_, messenger_, nullptr));
    ASSERT_FALSE(messenger_.shown.empty());
    EXPECT_EQ(messenger_.shown.back().id, static_cast<int>(StringId::CreateFailed));
}

}  // namespace
}  // namespace quillo
