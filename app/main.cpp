#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/QuilloAppUi.h"
#include "app/ScriptedRun.h"
#include "base/FileNames.h"

int main(int argc, char** argv) {
    // Every argument is one dropped file; keep them before Qt takes out the options it knows.
    std::vector<std::string> args(argv + 1, argv + argc);
    // The command line is decided before any widget exists: a run from a script may have no
    // display, and the widgets' application cannot even be made without one.
    if (quillo::IsCommandLine(args)) {
        QCoreApplication app(argc, argv);
        return quillo::RunCommandLine(quillo::ParseCommandLine(args), quillo::ExecutablePath(), std::cout, std::cerr);
    }
    CQuilloApp app(argc, argv, std::move(args));
    return app.Run();
}
