#pragma once
// What a widget benchmark starts with: the offscreen platform unless the caller chose one, the
// settings in a private folder (the user's are neither read nor written), and the application with
// the dialogs' font substitutes.
#include <QApplication>
#include <QTemporaryDir>

#include "gui/FontSubstitutes.h"

namespace quillo {

struct UiBenchStart {
    QTemporaryDir config;
    bool prepared = Prepare(config);  // before the application reads its environment
    QApplication app;

    UiBenchStart(int& argc, char** argv) : app(argc, argv) { InstallFontSubstitutes(); }

    static bool Prepare(const QTemporaryDir& config) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        return true;
    }
};

}  // namespace quillo
