#include "gui/csvmapper/install_csv_mapper.h"

#include "gui/csvmapper/csv_mapper_window.h"
#include "gui/shell/command_host.h"

#include <QAction>
#include <QPointer>

#include <memory>

namespace jov {

void installCsvMapper(CommandHost &host)
{
    auto open = std::make_shared<QPointer<CsvMapperWindow>>();
    enableCommand(host, QStringLiteral("importCsv"), host.dialogParent(), [&host, open] {
        if (!*open) {
            *open = new CsvMapperWindow(host, host.dialogParent());
            (*open)->show();
        }
        (*open)->raise();
        (*open)->activateWindow();
    });
}

} // namespace jov
