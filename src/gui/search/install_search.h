#pragma once

namespace jov {

class CommandHost;

// "Sea&rch" > "&Range Editor" (sevent).
void installSearch(CommandHost &host);

} // namespace jov
