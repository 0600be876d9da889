/*
 * Asks a second time before an export overwrites a file whose final name differs from the name the
 * user picked.
 */
#include "gui/files/save_name.h"

#include "core/prompter.h"

#include <QDir>
#include <QFileInfo>

namespace jov {

bool confirm_replace(Prompter &prompter, const QString &chosen, const QString &finalName)
{
    // The save dialog already asked about the chosen name, and a final name that does not exist
    // needs no question.
    if (finalName == chosen || !QFileInfo::exists(finalName))
        return true;
    return prompter.question(QDir::toNativeSeparators(finalName) +
                                 QStringLiteral(" already exists.\nDo you want to replace it?"),
                             QStringLiteral("Confirm Save As"), Prompter::YesNo) == Prompter::Yes;
}

} // namespace jov
