// Showing a list: WorkbookOutput hands the saved copy to the delivery, and Calc opens it as a
// new untitled document on a private Xvfb display.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "base/StringTable.h"
#include "office/ListDelivery.h"
#include "office/TestServices.h"
#include "office/LibreOfficeDelivery.h"
#include "office/LibreOfficeRunner.h"

using namespace quillo;
using namespace quillo::test;

namespace {

const bool kConfigHomeSet = !PrivateConfigHome().empty();

// Names of the top-level windows whose name contains `part`, on the current DISPLAY.
std::vector<std::string> WindowNames(const std::string& part) {
    std::vector<std::string> names;
    RunResult r = RunTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                      QStringLiteral("--name"), QString::fromStdString(part)}, 10000);
    for (const QString& id : QString::fromStdString(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        RunResult n = RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id.trimmed()}, 10000);
        if (n.exitCode == 0) names.push_back(QString::fromStdString(n.out).trimmed().toStdString());
    }
    return names;
}

// Processor time the office processes of `marker` used so far, in clock ticks.
long long OfficeTicks(const std::string& marker) {
    long long ticks = 0;
    for (pid_t pid : OfficeProcessesWith(marker)) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The fields after the command's closing parenthesis; utime and stime are the 12th and
        // 13th of them.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string field;
        for (int i = 1; i <= 13 && rest >> field; ++i)
            if (i >= 12) ticks += std::atoll(field.c_str());
    }
    return ticks;
}

// True once the office processes of `marker` used no processor time for half a second: loading
// has ended.
bool OfficeGoesQuiet(const std::string& marker, int timeoutMs) {
    long long last = -1;
    auto since = std::chrono::steady_clock::now();
    return PrivateCups::WaitUntil(
        [&] {
            const long long now = OfficeTicks(marker);
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(500);
        },
        timeoutMs);
}

// Output temporary folders ("quillo-" and six characters).
std::set<std::string> OutputTemporaries() {
    std::set<std::string> out;
    for (const auto& e : TempEntries("quillo-"))
        if (e.size() == 13) out.insert(e);
    return out;
}

}  // namespace

TEST(Showing, ListOpensInCalcAsUntitledDocumentAndQuilloDoesNotWaitForCalcToEnd) {
    ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
    PrivateDisplay display;
    ASSERT_EQ(display.Start(), "");
    QTemporaryDir root;
    DeliveryOptions options;
    options.showFolder = root.filePath(QStringLiteral("shown")).toStdString();
    options.showProfileDir = root.filePath(QStringLiteral("profile")).toStdString();
    auto delivery = std::make_shared<LibreOfficeDelivery>(options);
    struct Closer {  // whatever happens below, no Calc of this test outlives it
        std::string marker;
        ~Closer() { KillOfficeProcessesWith(marker); }
    } closer{options.showProfileDir};

    DeliveredList list(SmallTemplate(3), 5);
    list.heading = "受注一覧 12月";
    const auto temps = OutputTemporaries();
    ASSERT_TRUE(list.Run(delivery, /*show*/ 2));
    const std::vector<std::string> shownAtReturn = WindowNames("LibreOffice Calc");
    // The generator returned while Calc runs: it does not wait for Calc.
    EXPECT_FALSE(OfficeProcessesWith(options.showProfileDir).empty());
    EXPECT_TRUE(list.messenger.shown.empty());
    // Shown, not saved: closing Calc is what asks about saving.
    EXPECT_EQ(list.delivered, ListDelivered::Shown);
    EXPECT_TRUE(std::filesystem::is_empty(list.outputFolder.path));

    // The copy Calc reads carries the heading's name and sits in the show folder; WorkbookOutput's
    // own temporary folder is gone.
    const QFileInfo shown(QString::fromStdString(delivery->LastShownFile()));
    EXPECT_EQ(shown.fileName(), QStringLiteral("受注一覧 12月.xlsx"));
    EXPECT_TRUE(shown.isFile());
    EXPECT_TRUE(shown.absoluteFilePath().startsWith(QString::fromStdString(options.showFolder)));
    EXPECT_EQ(OutputTemporaries(), temps);
    EXPECT_GT(delivery->LastShowPid(), 0);

    std::vector<std::string> windows;
    ASSERT_TRUE(PrivateCups::WaitUntil(
        [&] {
            windows = WindowNames("LibreOffice Calc");
            return !windows.empty();
        },
        90000))
        << "no Calc window appeared on " << display.Name();
    // The generator returned once the window was up, with Calc still running: it waits for the
    // window to appear, never for Calc to end.
    EXPECT_FALSE(shownAtReturn.empty()) << "returned before Calc had a window";
    bool untitled = false;
    for (const auto& w : windows) {
        if (w.find("Untitled") != std::string::npos || w.find("無題") != std::string::npos) untitled = true;
        EXPECT_EQ(w.find("受注一覧"), std::string::npos) << "opened as the file itself: " << w;
    }
    EXPECT_TRUE(untitled) << (windows.empty() ? "" : windows.front());

    // The list is marked changed: quitting Calc asks whether to save it instead of dropping it.
    // The mark follows the end of loading, which may come a moment after the window: Calc is
    // asked once it has gone quiet.
    ASSERT_TRUE(OfficeGoesQuiet(options.showProfileDir, 60000)) << "Calc kept working";
    const std::string calc = RunTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                 QStringLiteral("--name"), QStringLiteral("LibreOffice Calc")})
                                 .out;
    const QString window = QString::fromStdString(calc).section(QLatin1Char('\n'), 0, 0).trimmed();
    // The key goes to the focused window as a user's would (a key sent to a window may be dropped
    // by Calc), and again should Calc have been busy when it came.
    bool asked = false;
    for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+q")});
        asked = PrivateCups::WaitUntil([] { return !WindowNames("Save Document").empty(); }, 15000);
    }
    EXPECT_TRUE(asked) << "Calc closed the list without asking";

    EXPECT_FALSE(OfficeProcessesWith(options.showProfileDir).empty());
    EXPECT_TRUE(KillOfficeProcessesWith(options.showProfileDir));
    EXPECT_TRUE(OfficeProcessesWith(options.showProfileDir).empty());
}

TEST(Showing, AJapaneseListOpensUnderEveryLocale) {
    ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
    PrivateDisplay display;
    ASSERT_EQ(display.Start(), "");
    QTemporaryDir root;
    DeliveryOptions options;
    options.showFolder = root.filePath(QStringLiteral("表示 済み")).toStdString();
    options.showProfileDir = root.filePath(QStringLiteral("profile")).toStdString();
    struct Closer {
        std::string marker;
        ~Closer() { KillOfficeProcessesWith(marker); }
    } closer{options.showProfileDir};
    // C: ASCII only; ja_JP.UTF-8: not generated on a plain machine; C.UTF-8: always there.
    for (const char* lang : {"C", "ja_JP.UTF-8", "C.UTF-8"}) {
        SCOPED_TRACE(lang);
        ScopedEnv langVar("LANG", std::string(lang)), all("LC_ALL", std::nullopt), ctype("LC_CTYPE", std::nullopt);
        auto delivery = std::make_shared<LibreOfficeDelivery>(options);
        DeliveredList list(SmallTemplate(3), 2);
        list.heading = "講習受講者一覧表";
        ASSERT_TRUE(list.Run(delivery, /*show*/ 2));
        EXPECT_TRUE(list.messenger.shown.empty());
        std::vector<std::string> windows;
        EXPECT_TRUE(PrivateCups::WaitUntil(
            [&] {
                windows = WindowNames("LibreOffice Calc");
                return !windows.empty();
            },
            90000))
            << "no Calc window";
        bool untitled = false;
        for (const auto& w : windows)
            if (w.find("Untitled") != std::string::npos || w.find("無題") != std::string::npos) untitled = true;
        EXPECT_TRUE(untitled) << (windows.empty() ? "" : windows.front());
        EXPECT_TRUE(KillOfficeProcessesWith(options.showProfileDir));
        PrivateCups::WaitUntil([&] { return WindowNames("LibreOffice").empty(); }, 20000);
    }
}

TEST(Showing, NothingToShowWithIsToldInWords) {
    QTemporaryDir root;
    DeliveryOptions options;
    options.showFolder = root.filePath(QStringLiteral("shown")).toStdString();
    options.showProfileDir = root.filePath(QStringLiteral("profile")).toStdString();
    auto showOnce = [&](const char* what, StringId said) {
        SCOPED_TRACE(what);
        const QString file = root.filePath(QStringLiteral("in.xlsx"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        LibreOfficeDelivery delivery(options);
        try {
            delivery.Show(file.toStdString(), "一覧");
            ADD_FAILURE() << "no error";
        } catch (const Failure& e) {
            EXPECT_EQ(e.id, said) << e.what();
        }
    };
    {
        ScopedEnv noDisplay("DISPLAY", std::nullopt), noWayland("WAYLAND_DISPLAY", std::nullopt);
        showOnce("no display", StringId::NoDisplayToShow);
    }
    {
        // No LibreOffice and no desktop opener on the path.
        QTemporaryDir emptyBin;
        ScopedEnv display("DISPLAY", ":99"), noOffice("QUILLO_SOFFICE", ""),
            path("PATH", emptyBin.path().toStdString());
        showOnce("no application", StringId::NoApplicationToShow);
    }
    EXPECT_TRUE(OfficeProcessesWith(options.showProfileDir).empty());
}
