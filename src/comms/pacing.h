#pragma once

#include <QtGlobal>

#include <algorithm>

namespace jov {

// Every interval of the scanner link in one place. The defaults are the program's; tests and
// benchmarks scale them down.
struct Pacing
{
    int delay1Ms = 250;           // one send record per tick (setting delay1)
    int detectWaitMs = 1000;      // before and after the identify frame
    int stageWaitMs = 500;        // after each chain-search / trunk record, and in Stop
    int bankGapMs = 250;          // the one-shot steps that pick the next bank or group
    int pollMs = 500;             // the receive checks of a read
    int closeDelayMs = 3000;      // the window closes this long after a transfer ends
    int silenceTimeoutMs = 10000; // a read gives up when nothing arrived for this long
    int indicatorMs = 500;        // the indicator boxes of the window

    static int clampDelay1(int ms) { return std::clamp(ms, 25, 1000); }

    // All intervals multiplied by `factor` (at least 1 ms each).
    Pacing scaled(double factor) const
    {
        auto s = [factor](int ms) { return qMax(1, int(ms * factor + 0.5)); };
        Pacing p = *this;
        p.delay1Ms = s(delay1Ms);
        p.detectWaitMs = s(detectWaitMs);
        p.stageWaitMs = s(stageWaitMs);
        p.bankGapMs = s(bankGapMs);
        p.pollMs = s(pollMs);
        p.closeDelayMs = s(closeDelayMs);
        p.silenceTimeoutMs = s(silenceTimeoutMs);
        p.indicatorMs = s(indicatorMs);
        return p;
    }
};

} // namespace jov
