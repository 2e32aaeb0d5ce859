/*
 * Sets up the widgets application for Japanese text, fonts and accessible names. Run then takes
 * the single-instance lock and asks the start-up planning for a mode. It then runs the batch
 * dialog or the settings window and returns the exit status.
 */
#include "app/QuilloApplicationUi.h"

#include <QLockFile>


#include "base/AppName.h"
#include "base/FileNames.h"
#include "gui/MessageBox.h"
#include "app/Startup.h"
#include "gui/AccessibleNames.h"
#include "gui/FontSubstitutes.h"
#include "gui/JapaneseUi.h"
#include "batch/BatchEntry.h"
#include "settings/SettingsEntry.h"

QuilloApplication::QuilloApplication(int& argc, char** argv, std::vector<std::string> args)
    : QApplication(argc, argv), args_(std::move(args)) {
    // Closing the last window does not quit the application, so the process ends only when Run
    // returns.
    setQuitOnLastWindowClosed(false);
    // The installed launcher's name: the desktop matches the program's windows to its icon.
    setDesktopFileName(QStringLiteral("com.vantorel.quillo"));
    quillo::InstallQtJapanese(*this);
    quillo::InstallFontSubstitutes();
    quillo::InstallApplicationFont(*this);
    quillo::access::InstallComboBoxNames();
}

QuilloApplication::~QuilloApplication() = default;

int QuilloApplication::Run() { return Run(quillo::AppMessenger()); }

int QuilloApplication::Run(quillo::Messenger& messenger) {
    // The lock is kept in the member, so it stays held while the dialog runs.
    instanceLock_ = quillo::TakeInstanceLock(quillo::InstanceLockPath(quillo::ApplicationName()));
    if (!instanceLock_) {
        messenger.ShowMessage(nullptr, "", quillo::StringId::AlreadyRunning, quillo::StyleStop);
        return 1;
    }
    quillo::StartPlan plan = quillo::PrepareStart(args_, quillo::ExecutablePath(), messenger);
    switch (plan.mode) {
    case quillo::StartMode::Batch:
        quillo::RunBatchDialog(std::move(plan.input), plan.programFolder);
        return 0;
    case quillo::StartMode::Settings:
        quillo::RunSettingsWindow(plan.programFolder);
        return 0;
    case quillo::StartMode::End:
        break;
    }
    // Reached for StartMode::End, where start-up already said why it stopped.
    return 1;
}
