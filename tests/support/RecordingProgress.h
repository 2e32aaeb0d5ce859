#pragma once
// A Progress for tests: records ranges, positions and status lines; can ask to stop after a
// given number of pumps.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/Progress.h"

namespace quillo::test {

class RecordingProgress : public Progress {
public:
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> positions;
    std::vector<std::string> statuses;
    int pumps = 0;
    bool stop = false;
    bool stopEnabled = false;
    int stopAfterPumps = -1;                 // set stop when this many pumps have happened
    std::function<void(int)> onPump;         // optional hook, gets the pump number

    QObject* Owner() override { return nullptr; }
    void SetRange(int low, int high) override { ranges.emplace_back(low, high); }
    void SetPosition(int pos) override { positions.push_back(pos); }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    void PumpMessages() override {
        ++pumps;
        if (onPump) onPump(pumps);
        if (stopAfterPumps >= 0 && pumps >= stopAfterPumps) stop = true;
    }
    bool StopRequested() override { return stop; }
    void ClearStopRequest() override { stop = false; }
    void EnableStopButton(bool enable) override { stopEnabled = enable; }
};

}  // namespace quillo::test
