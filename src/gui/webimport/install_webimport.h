#pragma once

namespace jov {

class CommandHost;

// "Internet" > "RadioReference Webservice": opens the import window, or raises the one open.
void installWebImport(CommandHost &host);

} // namespace jov
