// The progress dialog running whole batch runs offscreen: the real heading and selection
// dialogs answered from timers, the stop button pressed while the list is filled, an error of
// the list generator, and the Quillo executable started with CSV paths.
#include <gmock/gmock.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <cerrno>
#include <functional>

#include "base/Failure.h"
#include "batch/BatchFixture.h"
#include "batch/BatchRun.h"
#include "batch/HeadingDlg.h"
#include "batch/ProgressWindowDlg.h"
#include "batch/RecordSelectionDlg.h"
#include "data/RecordTable.h"
#include "workbook/WorkbookDelivery.h"
#include "support/WhenShown.h"

namespace quillo::test {
namespace {

void SaveShot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("QUILLO_SHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

class ProgressWindowTest : public BatchWorld {
public:
    void Csv(int records) {
        std::string text;
        for (int i = 0; i < records; ++i) text += "会員" + std::to_string(i + 1) + ",0" + std::to_string(i % 3 + 1) + "\r\n";
        AddCsv("data/会員.csv", text);
    }
    std::vector<std::vector<std::string>> Rows() { return ReadList("data/会員一覧.xlsx"); }
};

TEST_F(ProgressWindowTest, RunsWithTheRealHeadingDialogAndClosesItself) {
    Csv(5);
    ProgressWindow dlg(messenger, Dropped("会員"), {});
    EXPECT_FALSE(dlg.StopButton()->isEnabled());
    EXPECT_EQ(dlg.windowTitle(), "クイロ");
    bool seen = false;
    WhenShown<HeadingDialog>([&](HeadingDialog* t) {
        seen = true;
        EXPECT_EQ(t->findChild<QLineEdit*>(QString::number(HeadingDialog::IdCount))->text(), "5");
        EXPECT_FALSE(dlg.StopButton()->isEnabled());  // still disabled while counting and asking
        EXPECT_EQ(dlg.MethodLine()->text(), "【 出力方法 】Ｅｘｃｅｌファイルに変換して保存する");
        SaveShot(&dlg, "ProgressWindow");
        SaveShot(t, "HeadingDialog");
        t->findChild<QLineEdit*>(QString::number(HeadingDialog::IdHeading))->setText("会員一覧");
        t->findChild<QPushButton*>(QString::number(HeadingDialog::IdGoOn))->click();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(dlg.exec(), BatchResultOk);
    EXPECT_GE(clock.elapsed(), 450);  // the run starts from the 500 ms timer
    EXPECT_TRUE(seen);
    EXPECT_EQ(dlg.End(), BatchEnd::Generated);
    EXPECT_EQ(dlg.CountLine()->text(), "5 件、3 ページ");
    EXPECT_EQ(Last("DspCntPage"), "5 件、3 ページ");
    EXPECT_THAT(Last("DspTime"), ::testing::MatchesRegex("00h00m[0-9][0-9]s"));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "会員1", "青森市"}));
    EXPECT_EQ(rows[7], (std::vector<std::string>{"5", "会員5", "弘前市"}));
}

TEST_F(ProgressWindowTest, SelectionThroughTheRealDialog) {
    Csv(4);
    ProgressWindow dlg(messenger, Dropped("会員"), {});
    WhenShown<HeadingDialog>([](HeadingDialog* t) {
        t->findChild<QLineEdit*>(QString::number(HeadingDialog::IdHeading))->setText("会員一覧");
        t->findChild<QPushButton*>(QString::number(HeadingDialog::IdSelectRecords))->click();
    });
    WhenShown<RecordSelectionDialog>([](RecordSelectionDialog* s) {
        s->FlipRow(0);  // 会員1 dropped
        s->List()->selectionModel()->setCurrentIndex(s->List()->model()->index(3, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        s->findChild<QPushButton*>(QString::number(RecordSelectionDialog::IdRowUp))->click();  // 会員4 above 会員3
        s->findChild<QPushButton*>(QString::number(RecordSelectionDialog::IdOutput))->click();
    });
    EXPECT_EQ(dlg.exec(), BatchResultOk);
    EXPECT_EQ(Last("DspCntPage"), "3 件、2 ページ");
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1][1], "会員2");
    EXPECT_EQ(rows[2][1], "会員4");
    EXPECT_EQ(rows[4], (std::vector<std::string>{"3", "会員3", "八戸市"}));
}

TEST_F(ProgressWindowTest, StopButtonEndsFillingAndKeepsTheListSoFar) {
    Csv(200);
    ProgressWindow dlg(messenger, Dropped("会員"), {});
    dlg.confirmHeading = [](std::string& h, int) {
        h = "会員一覧";
        return HeadingGoOn;
    };
    // Click the stop button as soon as the generator enables it (the first record takes the
    // events at once).
    int clickedAt = -1;
    auto* poll = new QTimer(&dlg);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [&] {
        if (clickedAt < 0 && dlg.StopButton()->isEnabled()) {
            clickedAt = dlg.Bar()->value();
            SaveShot(&dlg, "ProgressWindow-filling");
            dlg.StopButton()->click();
        }
    });
    poll->start();
    EXPECT_EQ(dlg.exec(), BatchResultOk);
    ASSERT_GE(clickedAt, 0);
    EXPECT_EQ(Last("DspCntPage"), "200 件、100 ページ");
    const auto rows = Rows();
    int filled = 0;
    for (const auto& r : rows)
        if (!r[1].empty() && r[0] != "No") ++filled;
    EXPECT_GE(filled, 1);  // the record under way when the click came
    EXPECT_GE(filled, clickedAt);
    EXPECT_LE(filled, clickedAt + 1);
    EXPECT_LT(filled, 200);
}

// A printer that fails in the given way.
struct RefusingPrinter : WorkbookDelivery {
    explicit RefusingPrinter(std::function<void()> refuse) : refuse(std::move(refuse)) {}
    void Print(const std::string&, int, int, int, bool) override { refuse(); }
    void Show(const std::string&, const std::string&) override {}
    std::function<void()> refuse;
};

// A failure that escapes the list is told by its cause; anything else that escapes is a fault of
// the program, told as the one general message. Either way the window closes after it.
TEST_F(ProgressWindowTest, ListErrorIsShownAndTheRunEndsOnceItIsAnswered) {
    struct Case {
        const char* name;
        std::function<void()> refuse;
        StringId told;
        std::string prefix;
    };
    const Case cases[] = {
        {"a failure with its cause", [] { throw Failure(StringId::JobRefused, "lp: destination refused"); },
         StringId::JobRefused, "lp: destination refused\n"},
        {"a failure with the system's reason", [] { throw Failure(StringId::NoTemporaryFolder, "/tmp/", EACCES); },
         StringId::NoTemporaryFolder, "/tmp/\n" + StringText(StringId::ReasonNoPermission) + "\n"},
        {"a broken contract", [] { throw InternalFault("cell outside the sheet"); }, StringId::InternalFault, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messenger.shown.clear();
        Csv(3);
        ProgressWindow dlg(messenger, Dropped("会員"), {});
        SettingsStore::WriteInt("Setting", "OutHouhou", static_cast<int>(OutputMethod::PrintOnly));
        dlg.delivery = std::make_shared<RefusingPrinter>(c.refuse);
        dlg.confirmHeading = [](std::string&, int) { return HeadingGoOn; };
        // The window closes by itself after the message: no window left saying the list is being
        // output, and the process (with its lock) can end.
        EXPECT_EQ(dlg.exec(), BatchResultCancel);
        ASSERT_EQ(messenger.shown.size(), 1u);
        EXPECT_EQ(messenger.shown[0].id, static_cast<int>(c.told));
        EXPECT_EQ(messenger.shown[0].prefix, c.prefix);
        EXPECT_EQ(messenger.shown[0].style, StyleStop);
        EXPECT_EQ(messenger.shown[0].owner, &dlg);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.End(), BatchEnd::ListFailed);
        EXPECT_EQ(Last("DspTime"), "<none>");
    }
}

TEST_F(ProgressWindowTest, NoTemplateNameClosesWithCancel) {
    SettingsStore::WriteString("Setting", "TemplateName", "");
    Csv(2);
    ProgressWindow dlg(messenger, Dropped("会員"), {});
    EXPECT_EQ(dlg.exec(), BatchResultCancel);
    EXPECT_THAT(messenger.Ids(), ::testing::ElementsAre(34036));
    EXPECT_EQ(messenger.shown[0].style, StyleInformation);
}

// The executable itself, started with CSV paths the way the launcher does; message boxes and the
// heading dialog answered through its test hooks.
TEST_F(ProgressWindowTest, ExecutableMakesTheListFromDroppedFiles) {
    const QString exe = qEnvironmentVariable("QUILLO_EXE", QStringLiteral(QUILLO_BINARY_DIR "/Quillo"));
    if (!QFileInfo::exists(exe)) GTEST_SKIP() << "no executable at " << exe.toStdString();
    SettingsStore::WriteInt("Setting", "Sort", 1);
    SettingsStore::WriteInt("Setting", "Key1Cmb", 1);
    SettingsStore::WriteInt("Setting", "Key2Cmb", 0);
    SettingsStore::WriteInt("Setting", "SortJun", 1);
    WriteFile("data/名簿 春.csv", Sjis("あ,01\r\nう,02\r\nい,03\r\n"));
    WriteFile("data/追加.csv", Sjis("え,01\r\n"));

    // The executable keeps its settings under its own name.
    const QString mine = QString::fromStdString(Path("config/Vantorel/")) + QCoreApplication::applicationName() + ".conf";
    const QString its = QString::fromStdString(Path("config/Vantorel/Quillo.conf"));
    ASSERT_TRUE(QFile::copy(mine, its));
    const auto itsLast = [&](const char* name) {
        QSettings s(its, QSettings::IniFormat);
        return s.value(QStringLiteral("Last/") + name, "<none>").toString().toStdString();
    };

    const auto run = [&](const char* headingAnswer) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(Path("config")));
        env.insert("XDG_RUNTIME_DIR", dir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUILLO_MESSAGE_LOG", QString::fromStdString(Path("messages.log")));
        env.insert("QUILLO_HEADING_ANSWER", headingAnswer);
        p.setProcessEnvironment(env);
        p.start(exe, {QString::fromStdString(Path("data/名簿 春.csv")), QString::fromStdString(Path("data/追加.csv"))});
        EXPECT_TRUE(p.waitForFinished(60000));
        if (p.state() != QProcess::NotRunning) p.kill();
        QFile log(QString::fromStdString(Path("messages.log")));
        if (log.open(QIODevice::ReadOnly)) ADD_FAILURE() << "messages: " << log.readAll().toStdString();
        const QByteArray err = p.readAllStandardError();
        if (p.exitCode() != 0) ADD_FAILURE() << "exit " << p.exitCode() << ": " << err.toStdString();
    };

    run("2");  // heading cancelled: nothing made, nothing written
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("data/名簿 春.xlsx"))));
    EXPECT_EQ(itsLast("DspCntPage"), "<none>");

    run("0");
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(Path("data/名簿 春.xlsx"))));
    const auto rows = ReadList("data/名簿 春.xlsx");
    ASSERT_EQ(rows.size(), 6u);  // 2 pages
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "え", "青森市"}));  // descending by name
    EXPECT_EQ(rows[2], (std::vector<std::string>{"2", "う", "弘前市"}));
    EXPECT_EQ(rows[4], (std::vector<std::string>{"3", "い", "八戸市"}));
    EXPECT_EQ(rows[5], (std::vector<std::string>{"4", "あ", "青森市"}));
    EXPECT_EQ(itsLast("DspCntPage"), "4 件、2 ページ");
    EXPECT_NE(itsLast("DspTime"), "<none>");
}

// The heading and selection dialogs close over the progress window; it is painted again before
// reading, sorting and building go on without pumping messages, so no picture of them stays.
TEST_F(ProgressWindowTest, RepaintedAfterEachDialogBeforeTheWorkGoesOn) {
    Csv(4);
    ProgressWindow dlg(messenger, Dropped("会員"), {});
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    dlg.installEventFilter(&counter);
    int paintsWhenAnswered = -1, paintsAtSelection = -1, paintsAtBuilding = -1;
    dlg.confirmHeading = [&](std::string& heading, int) {
        heading = "会員一覧";
        paintsWhenAnswered = counter.paints;
        return int(HeadingSelectRecords);
    };
    dlg.selectRecords = [&](RecordTable&) {
        paintsAtSelection = counter.paints;
        return true;
    };
    dlg.listSaved = [&](const std::string&) { paintsAtBuilding = counter.paints; };
    EXPECT_EQ(dlg.exec(), BatchResultOk);
    EXPECT_GT(paintsAtSelection, paintsWhenAnswered);
    EXPECT_GT(paintsAtBuilding, paintsAtSelection);
}

}  // namespace
}  // namespace quillo::test
