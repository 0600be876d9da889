#pragma once

#include <QIcon>
#include <QString>

namespace jov {

// Toolbar pictures, drawn by the program itself (no image files to ship). Known names: open, save,
// cut, copy, paste, clearLines, insertLine, removeEmpty, removeLines, fillDown, fillSeries,
// checkData, read, send, help, print, cutLine, copyLine, pasteLines, moveDown, moveUp, delete,
// center, sortAsc, sortDesc, findDup, removeDup; app is the program's own picture. Unknown names
// give a plain frame.
QIcon toolbarIcon(const QString &name);

} // namespace jov
