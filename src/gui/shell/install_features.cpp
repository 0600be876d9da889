// The one list of features. A feature adds one line here: its installer enables and connects its
// own commands.
#include "gui/shell/install_features.h"

#include "gui/comms/scanner_commands.h"
#include "gui/csvmapper/install_csv_mapper.h"
#include "gui/files/expcsvd.h"
#include "gui/files/printie.h"
#include "gui/memory/install_editing.h"
#include "gui/search/install_search.h"
#include "gui/shell/command_host.h"
#include "gui/trunking/install_trunking.h"
#include "gui/webimport/install_webimport.h"

namespace jov {

void installFeatures(CommandHost &host)
{
    installScannerCommands(host);
    installTrunking(host);
    installSearch(host);
    installCsvExport(host);
    installPrinting(host);
    installEditing(host);
    installCsvMapper(host);
    installWebImport(host);
}

} // namespace jov
