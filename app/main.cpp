#include <QCoreApplication>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DesktopGuard.h"
#include "app/QuilloApplicationUi.h"
#include "app/ScriptedRun.h"
#include "base/ProcessHeap.h"
#include "base/RunFolder.h"

int main(int argc, char** argv) {
    quillo::PrepareHeapForLargeLists();
    // Every argument is one dropped file; keep them before Qt takes out the options it knows.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Every temporary file of the process, the office suite's too, lives in one private folder
    // that goes with the process, however it ends.
    const quillo::RunFolderScope temporaryFolder;
    // The command line is decided before any widget exists: a run from a script may have no
    // display, and the widgets' application cannot even be made without one.
    if (quillo::IsCommandLine(args)) {
        QCoreApplication app(argc, argv);
        return quillo::RunCommandLine(quillo::ParseCommandLine(args), std::cout, std::cerr);
    }
    std::unique_ptr<QuilloApplication> app;
    {
        const quillo::DesktopGuard withoutDesktopSayWhy;
        app = std::make_unique<QuilloApplication>(argc, argv, std::move(args));
    }
    return app->Run();
}
