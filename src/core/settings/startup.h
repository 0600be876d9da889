#pragma once

#include <QString>

namespace jov {

class RegistryStore;
class Settings;

// What the start-up reads from the registry before setup.ini: the scanner sub-model (0..2, a
// stored value outside that range counts as 0..2 clamped) and the remembered folders (an unset
// save or backup folder is the settings folder).
struct StartupValues
{
    int subModel = 0;
    QString openDir;
    QString saveDir;
    QString backDir;
};

StartupValues read_startup_values(const RegistryStore &registry, const QString &settingsFolder);

// The grid alignment setting "align": 0..2; anything else is put back to 0.
int checked_alignment(Settings &settings);

} // namespace jov
