#pragma once

#include <QString>

namespace jov {

class Prompter;

// The save dialog asks before replacing the file the user picked, but an export may still add an
// extension to that name. When the final name differs from the chosen one and already exists,
// this asks once more; false when the user keeps the existing file.
bool confirm_replace(Prompter &prompter, const QString &chosen, const QString &finalName);

} // namespace jov
