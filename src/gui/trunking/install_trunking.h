#pragma once

namespace jov {

class CommandHost;

// "&Trunk" > "&System Settings" (trunkconfig) and "Talkgroups" (trtags).
void installTrunking(CommandHost &host);

} // namespace jov
