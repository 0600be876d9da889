#pragma once

namespace jov {

class CommandHost;

// "Import" > "Import CSV File" opens the CSV mapper beside the main window (one at a time).
void installCsvMapper(CommandHost &host);

} // namespace jov
