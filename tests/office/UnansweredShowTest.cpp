// A list that cannot be shown leaves nothing behind: against an office suite that never brings up
// a window, the show gives up at its time limit and says so, ends the processes it started, and
// removes its copy of the list; so does a show with no display to show on.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <optional>
#include <string>

#include "base/StringTable.h"
#include "office/DeliveryTestSupport.h"
#include "office/LibreOfficeDelivery.h"
#include "support/HangingOffice.h"

using namespace quillo;
using namespace quillo::test;

namespace {

// Everything below `folder` that is a file.
QStringList FilesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    return files;
}

TEST(UnansweredShow, FailedShowSaysWhyAndLeavesNoCopyNorProcess) {
    const struct {
        const char* name;
        std::optional<std::string> display;
        StringId said;
        bool suiteStarted;
    } cases[] = {
        {"no window in time", ":121", StringId::ShowTimedOut, true},
        {"no display", std::nullopt, StringId::NoDisplayToShow, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HangingOffice office;
        ScopedEnv display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", std::nullopt);
        DeliveryOptions options;
        options.showTimeoutMs = 300;
        LibreOfficeDelivery delivery(options);
        // WorkbookOutput hands over a list saved in a private folder of its own.
        const QString engineFolder = office.TempFolder() + QStringLiteral("/quillo-a1b2c3");
        ASSERT_TRUE(QDir().mkpath(engineFolder));
        const QString list = engineFolder + QStringLiteral("/list.xlsx");
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK");
        f.close();

        QElapsedTimer clock;
        clock.start();
        try {
            delivery.Show(list.toStdString(), "会員一覧");
            ADD_FAILURE() << "shown";
        } catch (const Failure& e) {
            EXPECT_EQ(e.id, c.said) << e.what();
        }
        EXPECT_EQ(office.AnyStarted(), c.suiteStarted);
        EXPECT_TRUE(WaitFor([&] { return office.AllGone(); }, clock, clock.elapsed() + StopDeadlineMs)) << "the suite was left running";
        EXPECT_TRUE(FilesBelow(office.TempFolder()).isEmpty()) << FilesBelow(office.TempFolder()).join(' ').toStdString();
        EXPECT_FALSE(QDir(engineFolder).exists());
        EXPECT_TRUE(FilesBelow(office.CacheFolder() + QStringLiteral("/")).filter(QStringLiteral(".xlsx")).isEmpty())
            << FilesBelow(office.CacheFolder()).join(' ').toStdString();
    }
}

}  // namespace
