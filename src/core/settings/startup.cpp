/*
 * Reads the sub-model and the remembered folders from the registry store, and checks the align
 * setting.
 */
#include "core/settings/startup.h"

#include "core/settings/registry_store.h"
#include "core/settings/settings.h"

#include <QtGlobal>

namespace jov {

StartupValues read_startup_values(const RegistryStore &registry, const QString &settingsFolder)
{
    StartupValues v;
    // qBound holds the stored sub-model in 0..2: 7 becomes 2, and -1 becomes 0.
    v.subModel = qBound(0, registry.read_int(QStringLiteral("scanmodel"), 0), 2);
    // The default "x" chops to empty, so an unset opendir gives an empty string.
    v.openDir = registry.read_registry_value(QStringLiteral("opendir"), QStringLiteral("x"));
    v.saveDir = registry.read_registry_value(QStringLiteral("savedir"), QStringLiteral("unknownx"));
    // The "unknown" marker from the default, or a stored "unknownx", becomes the settings folder.
    if (v.saveDir == QLatin1String("unknown"))
        v.saveDir = settingsFolder;
    v.backDir = registry.read_registry_value(QStringLiteral("backdir"), QStringLiteral("unknownx"));
    if (v.backDir == QLatin1String("unknown"))
        v.backDir = settingsFolder;
    return v;
}

// Returns align when it is in 0..2; otherwise it writes 0 back into settings and returns 0.
int checked_alignment(Settings &settings)
{
    const int align = settings.value(QStringLiteral("align"));
    if (align >= 0 && align <= 2)
        return align;
    settings.set(QStringLiteral("align"), 0);
    return 0;
}

} // namespace jov
