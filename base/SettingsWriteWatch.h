#pragma once
// A window's watch over the settings it writes: when one of them could not be written, the user
// is told once for the window, and nothing else changes (the choice holds for this run only).
class QObject;

namespace quillo {

class Messenger;

class SettingsWriteWatch {
public:
    // Counts the failures from now on.
    SettingsWriteWatch();

    // Shows SettingsNotWritten (stop icon) when a write has failed since the watch began and the
    // window has not said so yet.
    void Tell(Messenger& messenger, QObject* owner);

private:
    int failuresBefore_;
    bool told_ = false;
};

}  // namespace quillo
