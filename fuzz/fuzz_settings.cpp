// The settings files and the registry store, read from damaged content: "setup.ini",
// "window.dat", "tabw785.ini", "defdata.ini", "lastfile.ini", "lastfiles.ini" and the store's
// INI file. Every value read must be in its range. The input goes to one file in a temporary
// folder and every reader reads it.
#include "core/memory/numbers.h"
#include "core/settings/registry_store.h"
#include "core/settings/setting_ranges.h"
#include "core/settings/settings.h"
#include "core/settings/state_files.h"
#include "fuzz_common.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "out of range: %s\n", what);
        std::abort();
    }
}

bool inRange(int v, jov::SettingRange r)
{
    return v >= r.low && v <= r.high;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(jovfuzz::bytes(data, size));
    }
    jov::Settings settings;
    settings.load(path);
    for (const QString &key : jov::Settings::writeOrder())
        check(settings.value(key) >= -32768 && settings.value(key) <= 32767, "setup.ini value");
    (void)settings.setupIniBytes();

    const jov::WindowPlacement p = jov::read_window_dat(path);
    if (p.present)
        for (int v : {p.left, p.top, p.width, p.height})
            check(inRange(v, jov::WindowTwipsRange), "window.dat");
    for (int w : jov::read_column_widths(path))
        check(w >= 100 && w <= 7000, "tabw785.ini");
    (void)jov::read_defdata(path);
    (void)jov::read_lastfile(path);
    (void)jov::RecentFiles(path).shown();

    const jov::RegistryStore store = jov::RegistryStore::onFile(path);
    for (const char *name : {"timeout", "csvwidth", "csvleft", "scanmodel", "delay1"}) {
        const QString v =
            store.read_registry_value(QString::fromLatin1(name), QStringLiteral("0x"));
        (void)jov::int_value(v);
    }
    const int ms = jov::service_timeout_ms(store.read_int(QStringLiteral("timeout"), 30), 30000);
    check(ms >= 1000 && ms <= jov::ServiceTimeoutRange.high * 1000, "timeout");
    return 0;
}
