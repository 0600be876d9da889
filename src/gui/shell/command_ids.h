/*
 * Defines one shared QString per menu command, grouped by the menu that holds it. The main window
 * registers each action under this string as its map key and object name, and feature installers
 * look the action up by the same constant. Being inline const variables, each name is a single
 * object across all translation units. The main window's toolbar and popup tables, and its
 * shift-channel handler, spell some of these values as string literals. Changing a value here
 * therefore means changing those literals too, or the lookup aborts at start.
 */
#pragma once

#include <QString>

// The ids of the main window's menu commands. A feature's installer looks its commands up by
// these names; a name the window does not have is a programming error.
namespace jov::cmd {

// File
inline const QString New = QStringLiteral("new");
// The first toolbar's Open button mirrors this command.
inline const QString Open = QStringLiteral("open");
// Carries Ctrl+S; File › Save and the host's saveTables both end at the file commands' save.
inline const QString Save = QStringLiteral("save");
inline const QString SaveAs = QStringLiteral("saveAs");
inline const QString ImportCsv = QStringLiteral("importCsv");
inline const QString ExportCsv = QStringLiteral("exportCsv");
inline const QString Print = QStringLiteral("print");
// This id names a separator, not a command. It is stored in the same map so the file commands can
// show it once a recent file exists.
inline const QString RecentSeparator = QStringLiteral("recentSeparator");
// The window builds these four ids as "recent" plus 1 to 4, so their values must keep exactly that
// form.
inline const QString Recent1 = QStringLiteral("recent1");
inline const QString Recent2 = QStringLiteral("recent2");
inline const QString Recent3 = QStringLiteral("recent3");
inline const QString Recent4 = QStringLiteral("recent4");
inline const QString Exit = QStringLiteral("exit");
// Edit
inline const QString Undo = QStringLiteral("undo");
// This command's enabled state follows the undo stack's canRedo; Undo has no such link.
inline const QString Redo = QStringLiteral("redo");
inline const QString Cut = QStringLiteral("cut");
inline const QString Copy = QStringLiteral("copy");
inline const QString Paste = QStringLiteral("paste");
inline const QString PasteFreqs = QStringLiteral("pasteFreqs");
inline const QString Delete = QStringLiteral("delete");
inline const QString CutLines = QStringLiteral("cutLines");
inline const QString CopyLines = QStringLiteral("copyLines");
inline const QString PasteLines = QStringLiteral("pasteLines");
inline const QString CopyChannels = QStringLiteral("copyChannels");
inline const QString CopyBanks = QStringLiteral("copyBanks");
// Ctrl+U and Ctrl+D. The grid's shift request triggers these two by the literal strings "shiftUp"
// and "shiftDown".
inline const QString ShiftUp = QStringLiteral("shiftUp");
inline const QString ShiftDown = QStringLiteral("shiftDown");
inline const QString SelectAll = QStringLiteral("selectAll");
inline const QString Find = QStringLiteral("find");
inline const QString Replace = QStringLiteral("replace");
inline const QString ClearBank = QStringLiteral("clearBank");
// View
inline const QString ResetWidth = QStringLiteral("resetWidth");
// Options
inline const QString ClearLines = QStringLiteral("clearLines");
inline const QString InsertLine = QStringLiteral("insertLine");
inline const QString RemoveEmpty = QStringLiteral("removeEmpty");
inline const QString RemoveLines = QStringLiteral("removeLines");
inline const QString ClearLockout = QStringLiteral("clearLockout");
inline const QString FillDown = QStringLiteral("fillDown");
inline const QString FillSeries = QStringLiteral("fillSeries");
inline const QString ShowEmptyStatus = QStringLiteral("showEmptyStatus");
inline const QString DupCurrent = QStringLiteral("dupCurrent");
inline const QString DupAll = QStringLiteral("dupAll");
inline const QString RemoveDup = QStringLiteral("removeDup");
// Sort Ascending and Sort Descending sit in a submenu of Options and also on the second toolbar.
inline const QString SortAsc = QStringLiteral("sortAsc");
inline const QString SortDesc = QStringLiteral("sortDesc");
inline const QString EasyFill = QStringLiteral("easyFill");
inline const QString CheckData = QStringLiteral("checkData");
inline const QString CenterTags = QStringLiteral("centerTags");
inline const QString JustifyLeft = QStringLiteral("justifyLeft");
// Scanner, Internet, Trunk, Search, Setup
inline const QString ReadScanner = QStringLiteral("readScanner");
inline const QString SendScanner = QStringLiteral("sendScanner");
inline const QString Webservice = QStringLiteral("webservice");
inline const QString Talkgroups = QStringLiteral("talkgroups");
inline const QString TrunkSettings = QStringLiteral("trunkSettings");
inline const QString RangeEditor = QStringLiteral("rangeEditor");
inline const QString BankTags = QStringLiteral("bankTags");
inline const QString DefaultData = QStringLiteral("defaultData");
// Help
inline const QString CheckUpdates = QStringLiteral("checkUpdates");
inline const QString Manual = QStringLiteral("manual");
inline const QString Shortcuts = QStringLiteral("shortcuts");
inline const QString About = QStringLiteral("about");

} // namespace jov::cmd
