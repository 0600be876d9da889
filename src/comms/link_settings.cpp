/*
 * Loads and saves the communication window's link settings through a registry store, and turns a
 * chosen port option into a port number or a device path. load falls back to defaults for absent
 * values and keeps comport and delay1 in range. save writes back every field except dtr and rts,
 * and it checks comport's range again.
 */
#include "comms/link_settings.h"

#include "comms/pacing.h"
#include "comms/serial_port.h"
#include "core/memory/numbers.h"
#include "core/settings/registry_store.h"

namespace jov {

QString LinkSettings::portSettings() const
{
    return stopbit == 2 ? QStringLiteral("9600,n,8,2") : QStringLiteral("9600,n,8,1");
}

LinkSettings LinkSettings::load(const RegistryStore &reg)
{
    LinkSettings s;
    s.comport = reg.read_int(QStringLiteral("comport"), 1);
    // An out-of-range stored port, such as 0 or 25, becomes port 1 rather than being clamped to
    // the nearer end.
    if (s.comport < 1 || s.comport > 19)
        s.comport = 1;
    s.comdevice = reg.read_registry_value(QStringLiteral("comdevice"), QStringLiteral("x"));
    const int ad = reg.read_int(QStringLiteral("autodetect"), 1);
    // Only an exact 1 turns autodetect on; any other stored number, 2 included, turns it off.
    s.autodetect = ad == 1;
    s.delay1 = Pacing::clampDelay1(reg.read_int(QStringLiteral("delay1"), 250));
    s.dtr = reg.read_int(QStringLiteral("dtr_setting"), 1) == 1;
    s.rts = reg.read_int(QStringLiteral("rts_setting1"), 0) == 1;
    s.stopbit = reg.read_int(QStringLiteral("stopbit"), 2);
    for (int i = 0; i < 10; ++i)
        s.banksel[size_t(i)] = reg.read_int(QStringLiteral("banksel%1").arg(i), 1) == 1;
    for (int i = 0; i < 3; ++i)
        s.optionsel[size_t(i)] = reg.read_int(QStringLiteral("optionsel%1").arg(i), 1) == 1;
    // backupsend is on for any nonzero value, unlike verifysend and sendchanged, which need
    // exactly 1.
    s.backupBeforeSend = reg.read_int(QStringLiteral("backupsend"), 1) != 0;
    s.verifyAfterSend = reg.read_int(QStringLiteral("verifysend"), 0) == 1;
    s.sendChangedOnly = reg.read_int(QStringLiteral("sendchanged"), 0) == 1;
    return s;
}

void LinkSettings::save(RegistryStore &reg) const
{
    reg.write_text(QStringLiteral("comport"),
                   QString::number(comport < 1 || comport > 19 ? 1 : comport));
    reg.write_text(QStringLiteral("comdevice"), comdevice);
    reg.write_text(QStringLiteral("stopbit"), QString::number(stopbit));
    reg.write_text(QStringLiteral("delay1"), QString::number(delay1));
    reg.write_text(QStringLiteral("autodetect"),
                   autodetect ? QStringLiteral("1") : QStringLiteral("0"));
    for (int i = 0; i < 10; ++i)
        reg.write_text(QStringLiteral("banksel%1").arg(i),
                       banksel[size_t(i)] ? QStringLiteral("1") : QStringLiteral("0"));
    for (int i = 0; i < 3; ++i)
        reg.write_text(QStringLiteral("optionsel%1").arg(i),
                       optionsel[size_t(i)] ? QStringLiteral("1") : QStringLiteral("0"));
    reg.write_text(QStringLiteral("backupsend"),
                   backupBeforeSend ? QStringLiteral("1") : QStringLiteral("0"));
    reg.write_text(QStringLiteral("verifysend"),
                   verifyAfterSend ? QStringLiteral("1") : QStringLiteral("0"));
    reg.write_text(QStringLiteral("sendchanged"),
                   sendChangedOnly ? QStringLiteral("1") : QStringLiteral("0"));
}

int clamp_port_number(const QString &text)
{
    const int n = int_value(text);
    // A result of 0 from int_value falls below 1 and also becomes port 1.
    return n < 1 || n > 19 ? 1 : n;
}

} // namespace jov

namespace jov {

PortPick pick_port(int option, const QString &typed)
{
    PortPick p;
    // Options 0..7 map straight to ports 1..8; option 8, a negative option or a larger one falls
    // through to the typed text.
    if (option >= 0 && option < OtherPortOption) {
        p.number = option + 1;
        return p;
    }
    const QString text = typed.trimmed();
    // A device path takes precedence over a number; any other text goes through the 1..19 port
    // rule, so a typed "25" gives port 1.
    if (is_device_path(text))
        p.device = text;
    else
        p.number = clamp_port_number(text);
    return p;
}

} // namespace jov
