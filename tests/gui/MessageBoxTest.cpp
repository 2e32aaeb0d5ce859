#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>

#include "base/AppName.h"
#include "gui/MessageBox.h"

using namespace quillo;

namespace {

// Scripted answers are read once per process, so they are set before anything runs.
const bool kAnswersSet = [] {
    setenv("QUILLO_MESSAGE_ANSWERS", "7, 6", 1);
    unsetenv("QUILLO_MESSAGE_LOG");
    return true;
}();

struct SeenBox {
    bool shown = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Shows the message and, once its box is up, records what it looks like and presses `press`.
int ShowAndPress(int id, int style, QMessageBox::StandardButton press, SeenBox& seen, const std::string& prefix = "") {
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        if (auto* b = box->button(press)) b->click();
        else box->reject();
    });
    poll.start();
    MessageBoxMessenger m;
    return m.ShowMessage(nullptr, prefix, StringId{id}, style);
}

}  // namespace

TEST(MessageBox, StylesMapToIconsButtonsAndAnswers) {
    ASSERT_TRUE(kAnswersSet);
    const struct {
        int id, style;
        QMessageBox::StandardButton press;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        int answer;
    } cases[] = {
        {34019, 16, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, 1},
        {34022, 64, QMessageBox::Ok, QMessageBox::Information, QMessageBox::Ok, 1},
        {34027, 36, QMessageBox::Yes, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, 6},
        {34027, 36, QMessageBox::No, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, 7},
    };
    for (const auto& c : cases) {
        SeenBox seen;
        EXPECT_EQ(ShowAndPress(c.id, c.style, c.press, seen), c.answer) << c.id;
        ASSERT_TRUE(seen.shown) << c.id;
        EXPECT_EQ(seen.icon, c.icon) << c.id;
        EXPECT_EQ(seen.buttons, c.buttons) << c.id;
        EXPECT_EQ(seen.title, ApplicationName());
    }
    SeenBox seen;
    ShowAndPress(34023, 64, QMessageBox::Ok, seen, "/data/会員.csv");
    EXPECT_EQ(seen.text, QString("/data/会員.csvが見つかりません"));
}

// Enter answers a question Yes, as the box's default button.
TEST(MessageBox, EnterAnswersAQuestionYes) {
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start();
    MessageBoxMessenger m;
    EXPECT_EQ(m.ShowMessage(nullptr, "", StringId{34027}, StyleYesNoQuestion), AnswerYes);
}

TEST(MessageBox, UnknownIdShowsNothingAndAnswersZero) {
    SeenBox seen;
    EXPECT_EQ(ShowAndPress(33999, 64, QMessageBox::Ok, seen), 0);
    EXPECT_FALSE(seen.shown);
}

TEST(MessageBox, LogHookRecordsAndAnswersFromTheScript) {
    QTemporaryDir dir;
    const QString log = dir.path() + "/messages.log";
    setenv("QUILLO_MESSAGE_LOG", log.toUtf8().constData(), 1);
    MessageBoxMessenger m;
    EXPECT_EQ(m.ShowMessage(nullptr, "[5 ～ 7] ", StringId{34027}, 36), 7);
    EXPECT_EQ(m.ShowMessage(nullptr, "", StringId{34027}, 36), 6);
    EXPECT_EQ(m.ShowMessage(nullptr, "", StringId{34027}, 36), 6);  // script used up: yes
    EXPECT_EQ(m.ShowMessage(nullptr, "C:\\a\n", StringId{34022}, 64), 1);
    EXPECT_EQ(m.ShowMessage(nullptr, "", StringId{1}, 16), 0);
    EXPECT_EQ(m.ShowText(nullptr, "COleException", "Quillo", 16), 1);
    unsetenv("QUILLO_MESSAGE_LOG");
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "34027|36|[5 ～ 7] フィールド件数がすべて同じではありませんが、よろしいですか");
    EXPECT_EQ(lines[3], "34022|64|C:\\\\a\\nドラッグ＆ドロップ可能なファイルの最大数は、20個までです\\nそれ以上のファイルは無視します");
    EXPECT_EQ(lines[4], "0|16|COleException");
}
