/*
 * Registers the Import CSV command so that it builds a CsvMapperWindow parented to the host's
 * dialog parent.
 */
#include "gui/csvmapper/install_csv_mapper.h"

#include "gui/csvmapper/csv_mapper_window.h"
#include "gui/shell/command_host.h"

namespace jov {

void installCsvMapper(CommandHost &host)
{
    enableWindowCommand(host, cmd::ImportCsv,
                        [&host] { return new CsvMapperWindow(host, host.dialogParent()); });
}

} // namespace jov
