#include "gui/platform/file_dialogs.h"

#include <QFileDialog>

namespace jov {

QString QtFileDialogs::openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    // Existing files only; the read-only box is not offered by the Qt dialog.
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtFileDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    // An empty file name box, the chosen folder; the dialog asks before overwriting.
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

} // namespace jov
