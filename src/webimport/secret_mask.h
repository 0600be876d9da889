#pragma once

#include <QString>
#include <QStringList>

namespace jov {

// The text written in place of a secret in logs.
inline QString secret_mask()
{
    return QStringLiteral("********");
}

// Every form a password can take in a text the program logs: as typed, XML-escaped (as an
// element value or an attribute, with named or numeric references), percent-encoded (either hex
// case, "+" or "%20" for a blank) and inside a Basic login (base64 of "user:password"). Longest
// first, so that a form containing another one is masked whole.
QStringList secret_forms(const QString &user, const QString &password);

// `text` with every occurrence of each form replaced by the mask.
QString mask_secret_forms(QString text, const QStringList &forms);

} // namespace jov
