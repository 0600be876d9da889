#include "gui/csvmapper/install_csv_mapper.h"

#include "gui/csvmapper/csv_mapper_window.h"
#include "gui/shell/command_host.h"

#include <QAction>
#include <QPointer>

#include <memory>

namespace jov {

void installCsvMapper(CommandHost &host)
{
    QAction *action = host.action(QStringLiteral("importCsv"));
    if (!action)
        return;
    action->setEnabled(true);
    auto open = std::make_shared<QPointer<CsvMapperWindow>>();
    QObject::connect(action, &QAction::triggered, action, [&host, open] {
        if (!*open) {
            *open = new CsvMapperWindow(host, host.dialogParent());
            (*open)->show();
        }
        (*open)->raise();
        (*open)->activateWindow();
    });
}

} // namespace jov
