#pragma once

#include <QString>

#include <array>

namespace jov {

class RegistryStore;

// The link settings of the communication window, kept in the registry with the trailing "x".
struct LinkSettings
{
    int comport = 1;   // 1..19
    QString comdevice; // a device path chosen under "other:" (kept in its own value)
    bool autodetect = true;
    int delay1 = 250; // 25..1000 ms
    bool dtr = true;  // dtr_setting (read only)
    bool rts = false; // rts_setting1 (read only)
    int stopbit = 2;
    std::array<bool, 10> banksel{true, true, true, true, true, true, true, true, true, true};
    // 0 "Trunk ID+Settings", 1 "Frequencies", 2 "Chain Search (433/528 only)"
    std::array<bool, 3> optionsel{true, true, true};
    bool backupBeforeSend = true; // backupsend: "Backup before send"
    bool verifyAfterSend = false; // verifysend: "Verify after send"
    bool sendChangedOnly = false; // sendchanged: "Send changes only"

    // "9600,n,8,2" with two stop bits, "9600,n,8,1" otherwise.
    QString portSettings() const;

    static LinkSettings load(const RegistryStore &reg);
    // Writes comport, comdevice, stopbit, delay1, autodetect, banksel0..9, optionsel0..2,
    // backupsend, verifysend and sendchanged
    // (dtr_setting and rts_setting1 are only read; scanmodel is written by the window).
    void save(RegistryStore &reg) const;
};

// The "other:" port number rule: below 1, above 19 or not a number becomes 1.
int clamp_port_number(const QString &text);

// A port as the window's option group or a command line names it.
struct PortPick
{
    int number = 1; // 1..19
    QString device; // a device path; used instead of the number when set
    bool operator==(const PortPick &) const = default;
};

// Options 0..7 are "com1".."com8"; option 8, "other:", takes what is typed there: a device path,
// or a port number by the rule above.
constexpr int OtherPortOption = 8;
PortPick pick_port(int option, const QString &typed);

} // namespace jov
