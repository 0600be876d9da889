/*
 * Splits clipboard text into rows, ending a row at CR LF, a lone CR or a lone LF.
 */
#include "core/memory/clip_rows.h"

namespace jov {

QStringList clip_rows(const QString &text)
{
    QStringList rows;
    if (text.isEmpty())
        return rows;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        rows << text.mid(start, i - start);
        // The LF of a CR LF pair is skipped so it does not close a second, empty row: "a\r\nb\n"
        // gives "a", "b".
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line end is the final row; after a closing line end start equals n and
    // nothing is added.
    if (start < n)
        rows << text.mid(start);
    return rows;
}

} // namespace jov
