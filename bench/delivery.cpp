// How long a finished list takes to reach the printer and the screen: from the last record
// written (the end of filling) to the job accepted by CUPS (lp returned), to the printed PDF
// arriving from the queue (cups-pdf), and to the Calc window appearing. Starts its own CUPS
// scheduler and Xvfb display, like the delivery tests.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "office/ListDelivery.h"
#include "office/TestServices.h"
#include "office/LibreOfficeDelivery.h"

using namespace quillo;
using namespace quillo::test;

namespace {

// A progress that notes when the last record was written.
struct TimedProgress : RecordingProgress {
    QElapsedTimer* clock = nullptr;
    qint64 lastPosition = 0;
    void SetPosition(int pos) override {
        RecordingProgress::SetPosition(pos);
        lastPosition = clock->elapsed();
    }
};

// A delivery that notes when Print / Show returned.
struct TimedDelivery : WorkbookDelivery {
    std::shared_ptr<LibreOfficeDelivery> inner;
    QElapsedTimer* clock = nullptr;
    qint64 returned = 0;
    void Print(const std::string& p, int f, int t, int c, bool collate) override {
        inner->Print(p, f, t, c, collate);
        returned = clock->elapsed();
    }
    void Show(const std::string& p, const std::string& title) override {
        inner->Show(p, title);
        returned = clock->elapsed();
    }
};

struct Figures {
    std::vector<double> a, b;
};

void Report(const char* what, std::vector<double> v) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    std::printf("%-52s median %7.0f ms   min %7.0f   max %7.0f   (n=%zu)\n", what, v[v.size() / 2], v.front(), v.back(),
                v.size());
}

// One list through GenerateList with the given output method; returns false on failure.
bool RunList(int records, int method, int copies, TimedDelivery& timed, TimedProgress& progress, QElapsedTimer& clock) {
    DeliveredList list(SmallTemplate(3), records);
    progress.clock = &clock;
    timed.clock = &clock;
    UseSettings({{"OutHouhou", method}, {"PrintSuu", copies}});
    auto shared = std::shared_ptr<WorkbookDelivery>(&timed, [](WorkbookDelivery*) {});
    ListJob job{list.tpl, list.records, list.pageCount, list.heading, list.outputFolder.Folder(), progress,
                list.messenger, shared, ReadListOutput()};
    clock.start();
    try {
        GenerateList(job);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "delivery failed: %s\n", e.what());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PrivateConfigHome();
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    PrivateCups cups;
    if (std::string why = cups.Start(); !why.empty()) {
        std::fprintf(stderr, "cannot start CUPS: %s\n", why.c_str());
        return 1;
    }
    struct Case {
        const char* name;
        int records, copies;
    };
    const Case prints[] = {{"3 pages x 2 copies", 8, 2}, {"30 pages x 1 copy", 90, 1}};
    for (const Case& c : prints) {
        std::vector<double> toQueue, toPdf;
        for (int r = 0; r < rounds; ++r) {
            QElapsedTimer clock;
            TimedProgress progress;
            TimedDelivery timed;
            timed.inner = std::make_shared<LibreOfficeDelivery>();
            const auto before = PrivateCups::PdfFiles();
            if (!RunList(c.records, 0, c.copies, timed, progress, clock)) return 1;
            std::string why;
            const std::string pdf = cups.WaitForPdf(timed.inner->LastJobId(), before, 120000, why);
            if (pdf.empty()) {
                std::fprintf(stderr, "%s\n", why.c_str());
                return 1;
            }
            const qint64 arrived = clock.elapsed();
            toQueue.push_back(timed.returned - progress.lastPosition);
            toPdf.push_back(arrived - progress.lastPosition);
            QFile::remove(QString::fromStdString(pdf));
        }
        Report((std::string("print ") + c.name + ": end of filling -> job queued").c_str(), toQueue);
        Report((std::string("print ") + c.name + ": end of filling -> PDF arrived").c_str(), toPdf);
    }
    cups.Stop();

    PrivateDisplay display;
    if (std::string why = display.Start(); !why.empty()) {
        std::fprintf(stderr, "cannot start Xvfb: %s\n", why.c_str());
        return 1;
    }
    std::vector<double> returned, window;
    for (int r = 0; r < rounds; ++r) {
        QTemporaryDir root;
        DeliveryOptions options;
        options.showFolder = root.filePath(QStringLiteral("shown")).toStdString();
        // A new profile each round but the first one's: the first shows the cost of a new profile.
        options.showProfileDir = root.filePath(QStringLiteral("profile")).toStdString();
        QElapsedTimer clock;
        TimedProgress progress;
        TimedDelivery timed;
        timed.inner = std::make_shared<LibreOfficeDelivery>(options);
        if (!RunList(8, 2, 1, timed, progress, clock)) return 1;
        const bool appeared = PrivateCups::WaitUntil(
            [] {
                return RunTool(QStringLiteral("xdotool"),
                               {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("LibreOffice Calc")}, 5000)
                           .exitCode == 0;
            },
            120000);
        const qint64 seen = clock.elapsed();
        KillOfficeProcessesWith(options.showProfileDir);
        if (!appeared) {
            std::fprintf(stderr, "no Calc window appeared\n");
            return 1;
        }
        returned.push_back(timed.returned - progress.lastPosition);
        window.push_back(seen - progress.lastPosition);
    }
    Report("show: end of filling -> generator returned", returned);
    Report("show: end of filling -> Calc window (new profile)", window);
    return 0;
}
