// The progress window while the list waits on an office suite that never answers: painted and
// stoppable. The stop button pressed a second after the suite started ends its whole process
// group and leaves the temporary folder empty within a second, and the run says the output was
// stopped.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "base/StringTable.h"
#include "batch/BatchFixture.h"
#include "batch/ProgressWindowDlg.h"
#include "office/DesktopSession.h"
#include "support/HangingOffice.h"

namespace quillo::test {
namespace {

enum class StopBy { Button, Escape };

struct StopCase {
    const char* name;
    OutputMethod method;
    StopBy by;
};

class StopWaitTest : public BatchWorld, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopWaitTest, StopEndsTheSuiteAndItsFilesAtOnce) {
    const StopCase c = GetParam();
    HangingOffice office;
    // Showing needs a display to name; the suite never opens one.
    const QByteArray oldDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":121");
    SettingsStore::WriteInt("Setting", "OutHouhou", static_cast<int>(c.method));
    AddCsv("data/会員.csv", "会員1,01\r\n会員2,02\r\n");

    ProgressWindow dlg(messenger, Dropped("会員一覧"), {});
    dlg.delivery = DesktopDelivery();
    dlg.confirmHeading = [](std::string&, int) { return HeadingGoOn; };

    // One second after the suite has started, the user stops: the button, or Esc on the window.
    QElapsedTimer sinceStop;
    bool painted = false;
    OneSecondAfterStart(office, &dlg, [&] {
        painted = !dlg.grab().isNull();
        EXPECT_TRUE(dlg.StopButton()->isEnabled());
        sinceStop.start();
        if (c.by == StopBy::Button) {
            dlg.StopButton()->click();
        } else {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dlg, &esc);
        }
    });

    EXPECT_EQ(dlg.exec(), BatchResultOk);
    ASSERT_TRUE(sinceStop.isValid()) << "the suite was never started";
    EXPECT_TRUE(painted);
    EXPECT_TRUE(WaitFor([&] { return office.AllGone(); }, sinceStop, StopDeadlineMs)) << "the suite was left running";
    EXPECT_TRUE(WaitFor([&] { return office.TempFolderEmpty(); }, sinceStop, StopDeadlineMs))
        << QDir(office.TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
    EXPECT_THAT(messenger.Ids(), ::testing::ElementsAre(static_cast<int>(StringId::OutputStopped)));
    EXPECT_EQ(messenger.shown.at(0).style, StyleInformation);
    EXPECT_EQ(dlg.End(), BatchEnd::Generated);
    // Nothing of the list stays behind, not even the copy made for showing.
    QDirIterator copies(office.CacheFolder(), {QStringLiteral("*.xlsx")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(copies.hasNext()) << copies.next().toStdString();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("data/会員一覧.xlsx"))));
    if (oldDisplay.isNull()) qunsetenv("DISPLAY");
    else qputenv("DISPLAY", oldDisplay);
}

INSTANTIATE_TEST_SUITE_P(HangingOfficeSuite, StopWaitTest,
                         ::testing::Values(StopCase{"Print", OutputMethod::PrintOnly, StopBy::Button},
                                           StopCase{"Show", OutputMethod::Show, StopBy::Button},
                                           StopCase{"ShowByEscape", OutputMethod::Show, StopBy::Escape}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillo::test
