/*
 * Builds the list of text forms a password can take in logged traffic and replaces them with the
 * mask. secret_forms gathers the raw text, four XML-escaped variants, percent-encoded variants and
 * two Basic-login base64 strings. It then drops duplicates and empties and sorts the list longest
 * first; mask_secret_forms replaces the forms in that order.
 */
#include "webimport/secret_mask.h"

#include <QUrl>

#include <algorithm>

namespace jov {

namespace {

// quotes escapes both quote characters, as an attribute value needs; numeric uses decimal
// references instead of named ones. For example, a&"b with both set becomes a&#38;&#34;b.
QString xml_escaped(const QString &v, bool quotes, bool numeric)
{
    QString out;
    for (const QChar c : v) {
        switch (c.unicode()) {
        case '&':
            out += numeric ? QStringLiteral("&#38;") : QStringLiteral("&amp;");
            break;
        case '<':
            out += numeric ? QStringLiteral("&#60;") : QStringLiteral("&lt;");
            break;
        case '>':
            out += numeric ? QStringLiteral("&#62;") : QStringLiteral("&gt;");
            break;
        case '"':
            if (quotes)
                out += numeric ? QStringLiteral("&#34;") : QStringLiteral("&quot;");
            else
                out += c;
            break;
        case '\'':
            if (quotes)
                out += numeric ? QStringLiteral("&#39;") : QStringLiteral("&apos;");
            else
                out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QStringList secret_forms(const QString &user, const QString &password)
{
    // An empty form would match at every position, so an empty password yields no forms and leaves
    // texts unchanged.
    if (password.isEmpty())
        return {};
    QStringList forms{password};
    for (bool quotes : {false, true})
        for (bool numeric : {false, true})
            forms << xml_escaped(password, quotes, numeric);
    // The encoder writes uppercase hex, and the lowercase copy covers the other case; for example,
    // "a b/" gives "a%20b%2F" and "a%20b%2f".
    const QString percent = QString::fromLatin1(QUrl::toPercentEncoding(password));
    forms << percent << percent.toLower();
    QString plus = percent;
    plus.replace(QLatin1String("%20"), QLatin1String("+"));
    forms << plus << plus.toLower();
    const QByteArray basic = (user + u':' + password).toUtf8().toBase64();
    forms << QString::fromLatin1(basic);
    // A Basic login may also be built from the 8-bit form of the texts.
    forms << QString::fromLatin1((user.toLatin1() + ':' + password.toLatin1()).toBase64());
    // A password with no special characters makes most escaped forms equal to the raw one.
    forms.removeDuplicates();
    forms.removeAll(QString());
    // For the password a'& the raw form is a prefix of a'&amp;; masking the raw form first would
    // leave "amp;" visible. The sort is stable, so forms of equal length keep their insertion
    // order.
    std::stable_sort(forms.begin(), forms.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return forms;
}

QString mask_secret_forms(QString text, const QStringList &forms)
{
    for (const QString &f : forms)
        text.replace(f, secret_mask());
    return text;
}

} // namespace jov
