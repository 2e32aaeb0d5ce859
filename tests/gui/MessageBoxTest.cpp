#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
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
    bool linesWhole = false;  // no line of the text broken in two
    bool onScreen = false;    // the box no wider than the screen
};

// Whether the box's label shows each line of its text on one line, as it lays plain text out.
bool LinesWhole(const QMessageBox& box) {
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return false;
    const QFontMetrics fm(label->font());
    const QRect wrapped = fm.boundingRect(QRect(0, 0, label->contentsRect().width(), 100000), Qt::TextWordWrap, label->text());
    const QRect whole = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, label->text());
    return wrapped.height() == whole.height();
}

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
        seen.linesWhole = LinesWhole(*box);
        seen.onScreen = box->frameGeometry().width() <= box->screen()->availableGeometry().width();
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
// Japanese text has no spaces: a box no wider than its own default broke a long line anywhere,
// leaving its last character alone. A line that the screen has room for is shown whole; one that
// it has none for wraps within the screen.
TEST(MessageBox, LinesAreShownWholeWhenTheScreenHasRoom) {
    for (const int id : {34075, 34165, 34241}) {
        SeenBox seen;
        ShowAndPress(id, StyleStop, QMessageBox::Ok, seen);
        ASSERT_TRUE(seen.shown) << id;
        EXPECT_TRUE(seen.linesWhole) << id;
        EXPECT_TRUE(seen.onScreen) << id;
    }
    std::string folder = "/";
    for (int i = 0; i < 100; ++i) folder += "フォルダ";
    SeenBox seen;
    ShowAndPress(34240, StyleInformation, QMessageBox::Ok, seen, folder + "/\n");
    ASSERT_TRUE(seen.shown);
    EXPECT_FALSE(seen.linesWhole) << "the folder is wider than the screen";
    EXPECT_TRUE(seen.onScreen);
}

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
    unsetenv("QUILLO_MESSAGE_LOG");
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "34027|36|[5 ～ 7] フィールド件数がすべて同じではありませんが、よろしいですか");
    EXPECT_EQ(lines[3], "34022|64|C:\\\\a\\nドラッグ＆ドロップ可能なファイルの最大数は、20個までです\\nそれ以上のファイルは無視します");
}
