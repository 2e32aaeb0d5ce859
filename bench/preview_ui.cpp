// The time from a click on the heading dialog's preview button to the first page on screen,
// through the progress window's own preview (the records read and sorted, the list built, the
// window opened, its first pages converted by the office suite and page 1 painted); then the time
// until the whole list can be paged through, and how long a stop during that takes, with what it
// leaves in the temporary folder. Two cases: the sample list (35 applicants, 3 pages) and 10,000
// records on 2,000 pages. Each run is a fresh process, as every real run is (the office suite's
// conversion profile is made anew).
//
//   bench_preview_ui [RUNS]
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPdfView>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "BenchCase.h"
#include "start_ui.h"
#include "base/ProgramPaths.h"
#include "base/RunFolder.h"
#include "batch/ProgressWindowDlg.h"
#include "list/PreviewWindowDlg.h"
#include "office/DesktopSession.h"

using namespace quillo;
using namespace quillo::bench;

namespace {

enum class Case { Sample, Long };
enum class Ending { Whole, Stop };

// Files of the preview or the office suite left in the temporary folder.
int Leftovers(const QString& folder) {
    int n = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name.startsWith(QStringLiteral("quillo-preview")) || name.startsWith(QStringLiteral("quillo-pdf")) ||
            name.startsWith(QStringLiteral("lu")) || name.startsWith(QStringLiteral("OSL_PIPE")))
            ++n;
    }
    return n;
}

// The case's files under `folder`, its settings written; returns the input of its run.
RunInput WriteCase(Case c, const std::filesystem::path& folder) {
    if (c == Case::Long) {
        std::vector<std::string> files = WriteRunCase(folder);
        // Five tiers a page: 10,000 records on 2,000 pages.
        TemplateModel tpl = BenchTemplate();
        tpl.layout.tiersPerPage = 5;
        tpl.layout.rowCount = 3 + 15;
        QuietMessenger messenger;
        if (!WriteTemplate((folder / "tpl" / (std::string(TemplateName) + ".TLT")).string(), tpl, messenger))
            throw std::runtime_error("cannot write the template");
        return RunInput{files, (folder / "data").string() + "/", "bench"};
    }
    const std::string program = QCoreApplication::applicationDirPath().toStdString() + "/";
    std::filesystem::create_directories(folder / "tpl");
    std::filesystem::create_directories(folder / "data");
    for (const std::string& name : SampleFileList()) std::filesystem::copy_file(program + name, folder / "tpl" / name);
    const std::string csv = "受講希望者.csv";
    std::filesystem::copy_file(program + csv, folder / "data" / csv);
    settings::TemplateFolder.Write((folder / "tpl").string() + "/");
    settings::TemplateName.Write("講習受講希望者一覧表(１段2行)");
    WriteBenchSettings();
    return RunInput{{(folder / "data" / csv).string()}, (folder / "data").string() + "/", "受講希望者"};
}

// One run: prints "firstPage whole-or-stop pagesReady leftovers" on its last line.
int Once(Case c, Ending ending) {
    QTemporaryDir work;
    QuietMessenger messenger;
    const RunInput input = WriteCase(c, work.path().toStdString());
    ProgressWindow window(messenger, input, QCoreApplication::applicationDirPath().toStdString() + "/");
    window.delivery = DesktopDelivery();
    double firstPage = 0, second = 0;
    int pagesReady = 0, leftovers = 0;
    window.confirmHeading = [&](std::string& heading, int) {
        const Clock::time_point click = Clock::now();
        Clock::time_point shownAt, madeAt;
        QTimer poll;
        poll.setInterval(2);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            PreviewWindow* preview = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<PreviewWindow*>(top); p && p->isVisible()) preview = p;
            if (!preview) return;
            if (firstPage == 0) {
                if (preview->PagesReady() == 0) return;
                (void)preview->View()->grab();  // page 1 painted
                shownAt = Clock::now();
                firstPage = Seconds(click, shownAt);
                std::fprintf(stderr, "first page on screen after %.3f s (%d of %d pages)\n", firstPage,
                             preview->PagesReady(), preview->PageCount());
                return;
            }
            if (ending == Ending::Whole) {
                const ListPreview::Status s = preview->Preview().Poll();
                if (s.failure || (!s.working && s.wholePdf.empty())) {
                    std::fprintf(stderr, "the whole list was not made\n");
                    poll.stop();
                    preview->reject();
                    return;
                }
                if (s.wholePdf.empty()) return;
                if (madeAt == Clock::time_point()) madeAt = Clock::now();
                if (preview->PagesReady() < preview->PageCount()) {
                    // The whole list is shown at the next look; a count that stays short is a
                    // list that lost pages on the way, told instead of waited for.
                    if (Seconds(madeAt, Clock::now()) < 5.0) return;
                    std::fprintf(stderr, "the whole list shows %d of %d pages\n", preview->PagesReady(), preview->PageCount());
                    poll.stop();
                    preview->reject();
                    return;
                }
                second = Seconds(click, Clock::now());
            } else {
                if (Seconds(shownAt, Clock::now()) < 1.0) return;  // a second into the rest
                const Clock::time_point stop = Clock::now();
                preview->StopRest();
                second = Seconds(stop, Clock::now());
            }
            pagesReady = preview->PagesReady();
            poll.stop();
            preview->reject();
        });
        poll.start();
        window.ShowPreview(nullptr, heading);
        leftovers = Leftovers(QString::fromStdString(TempFolder()));
        return static_cast<int>(HeadingCancel);
    };
    window.exec();
    std::printf("%.3f %.3f %d %d\n", firstPage, second, pagesReady, leftovers);
    return firstPage > 0 && (ending == Ending::Stop || pagesReady > 0) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    UiBenchStart start(argc, argv);
    RunFolderScope runFolder;
    if (argc >= 4 && std::strcmp(argv[1], "--once") == 0)
        return Once(std::strcmp(argv[2], "long") == 0 ? Case::Long : Case::Sample,
                    std::strcmp(argv[3], "stop") == 0 ? Ending::Stop : Ending::Whole);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("preview: click to first page on screen (s), min / median / max of %d fresh processes\n", runs);
    for (const char* c : {"sample", "long"}) {
        const auto whole = RunFreshProcesses(runs, {c, "whole"});
        std::printf("  %-7s first page %s, whole list %s (%g pages)\n", c, Spread(Column(whole, 0)).c_str(),
                    Spread(Column(whole, 1)).c_str(), whole.front()[2]);
        if (std::strcmp(c, "long") == 0) {
            const auto stop = RunFreshProcesses(runs, {c, "stop"});
            std::printf("  %-7s first page %s, stop a second later %s (%g pages kept), leftovers %g\n", c,
                        Spread(Column(stop, 0)).c_str(), Spread(Column(stop, 1)).c_str(), stop.front()[2],
                        stop.front()[3]);
        }
    }
    return 0;
}
