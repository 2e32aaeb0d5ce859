// Test entry point: sets up GoogleTest, then the Qt application object the tested code needs
// (never when only listing tests), with the program's font names for the dialog tests. Each test
// process gets a settings file and a temporary folder of its own, so that test processes run side
// by side (ctest -j) never see each other's settings, run folders or printed files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/PrivateConfigHome.h"

#ifdef QUILLO_TEST_WIDGETS
#include <QApplication>

#include "gui/FontSubstitutes.h"
using TestApp = QApplication;
#else
#include <QGuiApplication>
using TestApp = QGuiApplication;
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return RUN_ALL_TESTS();
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    quillo::test::PrivateTempFolder();
    quillo::test::PrivateConfigHome();
    TestApp app(argc, argv);
#ifdef QUILLO_TEST_WIDGETS
    quillo::InstallFontSubstitutes();  // the dialogs' font names, as the program maps them
#endif
    return RUN_ALL_TESTS();
}
