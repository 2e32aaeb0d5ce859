// How soon a stop ends the office suite's work: against a suite that never answers (the tests'
// HangingOffice), a PDF conversion is stopped one second after the suite started, and the time
// from the stop to the suite's processes gone, and to its temporary files removed, is taken.
// The program promises a second; the tests allow three times that on a busy machine.
//
//   build/bench_stop [RUNS]          (default 5)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "base/WaitingProgress.h"
#include "office/LibreOfficeDelivery.h"
#include "support/HangingOffice.h"
#include "support/RecordingProgress.h"

using namespace quillo;
using namespace quillo::test;

namespace {

struct Figures {
    double gone = -1, cleaned = -1;  // seconds after the stop
};

Figures OneStop() {
    QTemporaryDir data;  // the list, outside the temporary folder the suite is watched in
    HangingOffice office;
    const QString list = data.filePath(QStringLiteral("list.xlsx"));
    QFile f(list);
    if (f.open(QIODevice::WriteOnly)) f.write("PK");
    f.close();

    // The stop comes a second after the suite has started, as a user's click would.
    QElapsedTimer sinceStart, sinceStop;
    RecordingProgress progress;
    progress.onPump = [&](int) {
        if (!sinceStart.isValid() && office.AnyStarted()) sinceStart.start();
        if (sinceStart.isValid() && sinceStart.elapsed() >= 1000 && !progress.stop) {
            progress.stop = true;
            sinceStop.start();
        }
    };
    Figures out;
    {
        WaitingProgressScope waits(progress);
        LibreOfficeDelivery delivery;
        try {
            delivery.ConvertToPdf(list.toStdString(), data.filePath(QStringLiteral("list.pdf")).toStdString());
        } catch (const OutputStopped&) {
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the conversion ended otherwise: %s\n", e.what());
            return out;
        }
    }
    if (!sinceStop.isValid()) return out;
    const qint64 limit = 10 * StopPromiseMs;
    while (!office.AllGone() && sinceStop.elapsed() < limit) QThread::msleep(1);
    out.gone = sinceStop.elapsed() / 1000.0;
    while (!office.TempFolderEmpty() && sinceStop.elapsed() < limit) QThread::msleep(1);
    out.cleaned = sinceStop.elapsed() / 1000.0;
    if (!office.TempFolderEmpty())
        std::fprintf(stderr, "left: %s\n",
                     QDir(office.TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(' ').toUtf8().constData());
    return out;
}

std::string Spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.3f / %.3f / %.3f", v.front(), v[v.size() / 2], v.back());
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> gone, cleaned;
    for (int i = 0; i < runs; ++i) {
        const Figures f = OneStop();
        if (f.gone < 0) return 1;
        gone.push_back(f.gone);
        cleaned.push_back(f.cleaned);
    }
    std::printf("stop of a conversion, %d runs (min / median / max, seconds after the stop)\n", runs);
    std::printf("  the suite's processes gone: %s\n", Spread(gone).c_str());
    std::printf("  and its temporary files:    %s\n", Spread(cleaned).c_str());
    return 0;
}
