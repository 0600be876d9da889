#include "gui/search/install_search.h"

#include "gui/search/sevent.h"
#include "gui/shell/command_host.h"

#include <QAction>

namespace jov {

void installSearch(CommandHost &host)
{
    if (QAction *a = host.action(QStringLiteral("rangeEditor"))) {
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, host.dialogParent(),
                         [&host] { SearchRangeDialog::run(host); });
    }
}

} // namespace jov
