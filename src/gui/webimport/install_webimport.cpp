#include "gui/webimport/install_webimport.h"

#include "gui/shell/command_host.h"
#include "gui/webimport/frm_import_rr.h"

#include <QPointer>

namespace jov {

void installWebImport(CommandHost &host)
{
    enableCommand(host, QStringLiteral("webservice"), host.dialogParent(), [&host] {
        static QPointer<FrmImportRR> window;
        if (!window) {
            // Modeless beside the main window; it deletes itself when closed.
            window = new FrmImportRR(host, host.dialogParent());
            window->show();
        }
        window->raise();
        window->activateWindow();
    });
}

} // namespace jov
