// Opening a folder with the desktop's openers: each tried in turn until one starts and ends well.
#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>

#include <optional>

#include "office/FakeOpeners.h"
#include "office/FolderOpener.h"

namespace quillo::test {
namespace {

// Each case gets fresh fake openers, calls Open once, then checks the callback's result and the
// logged runs, in order, against the expected lines.
TEST(FolderOpener, TriesEachOpenerUntilOneStartsAndEndsWell) {
    struct Opener {
        const char* name;  // nullptr: a program that does not exist
        int status;
    };
    struct Case {
        const char* what;
        std::vector<Opener> openers;
        bool opened;
        // Only openers that actually ran appear: a missing program adds no line, and after one
        // ends with status 0 none after it runs.
        QStringList runs;  // "%F" stands for the folder
    } cases[] = {
        {"the first opens it", {{"first", 0}, {"second", 0}}, true, {"first|open|%F"}},
        {"the first ends with an error", {{"first", 4}, {"second", 0}}, true, {"first|open|%F", "second|open|%F"}},
        {"the first cannot start", {{nullptr, 0}, {"second", 0}}, true, {"second|open|%F"}},
        {"none opens it", {{"first", 3}, {nullptr, 0}}, false, {"first|open|%F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeOpeners fakes;
        std::vector<FolderOpenerCommand> commands;
        // A null name maps to Missing(), so that command cannot start; each command passes "open"
        // before the folder.
        for (const Opener& o : c.openers)
            commands.push_back({o.name ? fakes.Add(QString::fromLatin1(o.name), o.status) : fakes.Missing(),
                                {QStringLiteral("open")}});
        // A blank and non-ASCII text in the name show whether each opener got the folder as one
        // unchanged argument.
        const QString folder = QStringLiteral("/tmp/保存 先");
        std::optional<bool> opened;
        FolderOpener opener(commands);
        opener.Open(folder, [&](bool ok) { opened = ok; });
        // Open answers through the callback, so the test spins the event loop until it has been
        // called.
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }));
        EXPECT_EQ(*opened, c.opened);
        EXPECT_EQ(fakes.Runs(), QStringList(c.runs).replaceInStrings(QStringLiteral("%F"), folder));
    }
}

}  // namespace
}  // namespace quillo::test
