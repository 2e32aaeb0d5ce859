#pragma once
// The application object: start-up decides the mode from the arguments, runs exactly one modal
// dialog and returns when it has closed; the process then ends.
#include <QApplication>

#include <memory>
#include <string>
#include <vector>

class QLockFile;

namespace quillo {
class Messenger;
}

class QuilloApplication : public QApplication {
    Q_OBJECT
public:
    // args: the program's own arguments (without the program path), exactly as the launcher
    // handed them, taken before Qt removes the options it knows.
    QuilloApplication(int& argc, char** argv, std::vector<std::string> args);
    ~QuilloApplication() override;

    // The start-up. Returns the process exit status: 0 after the dialog ran, 1 when start-up
    // ended on a message.
    int Run();
    int Run(quillo::Messenger& messenger);

private:
    std::vector<std::string> args_;
    std::unique_ptr<QLockFile> instanceLock_;  // held until the process ends
};
