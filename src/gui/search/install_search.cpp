/*
 * Enables the Range Editor command so that it opens the search range dialog for this host.
 */
#include "gui/search/install_search.h"

#include "gui/search/sevent.h"
#include "gui/shell/command_host.h"

#include <QAction>

namespace jov {

void installSearch(CommandHost &host)
{
    enableCommand(host, cmd::RangeEditor, host.dialogParent(),
                  [&host] { SearchRangeDialog::run(host); });
}

} // namespace jov
