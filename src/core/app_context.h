#pragma once

#include "core/document.h"
#include "core/memory/freq_rules.h"
#include "core/prompter.h"
#include "core/settings/folders.h"
#include "core/settings/registry_store.h"
#include "core/settings/settings.h"

namespace jov {

// What every window of one run shares: the document, the settings, the registry, the folders
// and the prompter. The main window owns it; other windows get a reference.
struct AppContext
{
    Document &doc;
    Settings &settings;
    RegistryStore &registry;
    Folders &folders;
    Prompter &prompter;

    CheckOptions checkOptions() const
    {
        return CheckOptions{doc.subModel, settings.on(QStringLiteral("option12")),
                            settings.value(QStringLiteral("bandplan"))};
    }
};

} // namespace jov
