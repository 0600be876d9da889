#pragma once

namespace jov {

class CommandHost;

// The editing commands of the Edit, Options and Setup menus, the toolbar and the grid popup:
// clipboard, line and fill commands, Easy Fill, sort, duplicates, checks, the bank manager, find
// and replace, bank tags and the default data. Each change to the tables is one named undo step.
void installEditing(CommandHost &host);

} // namespace jov
