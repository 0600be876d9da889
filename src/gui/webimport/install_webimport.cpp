#include "gui/webimport/install_webimport.h"

#include "gui/shell/command_host.h"
#include "gui/webimport/frm_import_rr.h"

namespace jov {

void installWebImport(CommandHost &host)
{
    // Modeless beside the main window; it deletes itself when closed.
    enableWindowCommand(host, cmd::Webservice,
                        [&host] { return new FrmImportRR(host, host.dialogParent()); });
}

} // namespace jov
