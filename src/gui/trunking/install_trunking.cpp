/*
 * Registers the trunk settings and talkgroup commands with the host, each running its modal dialog
 * parented to the host's dialog parent.
 */
#include "gui/trunking/install_trunking.h"

#include "gui/shell/command_host.h"
#include "gui/trunking/trtags.h"
#include "gui/trunking/trunkconfig.h"

#include <QAction>

namespace jov {

void installTrunking(CommandHost &host)
{
    enableCommand(host, cmd::TrunkSettings, host.dialogParent(),
                  [&host] { TrunkConfigDialog::run(host); });
    enableCommand(host, cmd::Talkgroups, host.dialogParent(),
                  [&host] { TalkgroupDialog::run(host); });
}

} // namespace jov
