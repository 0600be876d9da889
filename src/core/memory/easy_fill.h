#pragma once

#include "core/document.h"

#include <QString>

namespace jov {

// The choices of the Easy Fill window.
struct EasyFill
{
    int from = 1; // channel numbers 1..1100 (1001..1100 the Dummy bank)
    int to = 100;
    bool setFreq = false;
    QString start = QStringLiteral("406.0000"); // MHz
    QString step = QStringLiteral("10.0");      // kHz
    bool setTag = false;
    QString tag;
    bool series = false;
    bool setTrunk = false;
    bool trunkOn = false;
    bool setDelay = false;
    bool delayOn = false;
    bool setLockout = false;
    bool lockoutOn = false;
    bool setRecord = false; // written into the tone field, as this family's records carry it
    bool recordOn = false;
};

// The frequency Easy Fill writes `index` steps after the start: the fixed form with five decimals
// (0406.01250); the value is counted in 10 Hz units, a step of 8.33 kHz as 8.333... kHz.
QString easy_fill_freq(const QString &start, const QString &stepKhz, int index);

// Apply: channel numbers put in order and into 1..1100, the step clamped to 5..10000 kHz, then
// the ticked fields written into every channel from..to.
void easy_fill(Memory &mem, const EasyFill &fill);

} // namespace jov
