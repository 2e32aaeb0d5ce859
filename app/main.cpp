#include <string>
#include <vector>

#include "app/QuilloAppUi.h"

int main(int argc, char** argv) {
    // Every argument is one dropped file; keep them before Qt takes out the options it knows.
    std::vector<std::string> args(argv + 1, argv + argc);
    CQuilloApp app(argc, argv, std::move(args));
    return app.Run();
}
