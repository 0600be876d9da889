#pragma once

namespace jov {

class CommandHost;

// Every feature installs its commands on the host; the main window calls this once, after it has
// built the menu tree.
void installFeatures(CommandHost &host);

} // namespace jov
