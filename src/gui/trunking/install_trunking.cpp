#include "gui/trunking/install_trunking.h"

#include "gui/shell/command_host.h"
#include "gui/trunking/trtags.h"
#include "gui/trunking/trunkconfig.h"

#include <QAction>

namespace jov {

void installTrunking(CommandHost &host)
{
    if (QAction *a = host.action(QStringLiteral("trunkSettings"))) {
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, host.dialogParent(),
                         [&host] { TrunkConfigDialog::run(host); });
    }
    if (QAction *a = host.action(QStringLiteral("talkgroups"))) {
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, host.dialogParent(),
                         [&host] { TalkgroupDialog::run(host); });
    }
}

} // namespace jov
