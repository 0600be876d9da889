#include "core/csvmapper/csv_layouts.h"

namespace jov {

QString csv_layout_rr_name()
{
    return QStringLiteral("RadioReference frequency list");
}

QString csv_layout_chirp_name()
{
    return QStringLiteral("CHIRP channel list");
}

namespace {

struct Column
{
    const char16_t *header;
    const char16_t *role;
};

// Labels `fields` by `columns` when every one of `required` is among them. Each role goes to one
// column: the first of `columns` present (in that list's order) and the first field of its name.
CsvLayout match(const QStringList &fields, const QString &name,
                std::initializer_list<const char16_t *> required,
                std::initializer_list<Column> columns)
{
    QStringList names;
    for (const QString &f : fields) {
        // A blank before a quoted name leaves its quotes in the field; they are no part of it.
        QString n = f.trimmed();
        if (n.size() >= 2 && n.startsWith(u'"') && n.endsWith(u'"'))
            n = n.mid(1, n.size() - 2).trimmed();
        names << n.toLower();
    }
    for (const char16_t *r : required)
        if (!names.contains(QString::fromUtf16(r).toLower()))
            return {};
    CsvLayout layout{name, QStringList(fields.size(), QString())};
    for (const Column &c : columns) {
        const qsizetype i = names.indexOf(QString::fromUtf16(c.header).toLower());
        const QString role = QString::fromUtf16(c.role);
        if (i >= 0 && layout.roles[i].isEmpty() && !layout.roles.contains(role))
            layout.roles[i] = role;
    }
    return layout;
}

} // namespace

CsvLayout csv_match_layout(const QStringList &fields)
{
    // The frequency database names the receive tone "PL Output Tone" in county lists and
    // "PL Tone" in others; the input tone is what a repeater listens for and is left alone.
    CsvLayout layout = match(fields, csv_layout_rr_name(), {u"Frequency Output", u"Alpha Tag"},
                             {{u"Frequency Output", u"Frequency (MHz)"},
                              {u"Alpha Tag", u"Tag/Name"},
                              {u"PL Output Tone", u"Subtone"},
                              {u"PL Tone", u"Subtone"},
                              {u"Mode", u"Mode"}});
    if (layout.known())
        return layout;
    // CHIRP keeps the tone mode in "Tone" and the tones beside it; the import picks the one the
    // receiver squelches on.
    return match(fields, csv_layout_chirp_name(), {u"Location", u"Name", u"Frequency", u"Mode"},
                 {{u"Frequency", u"Frequency (MHz)"},
                  {u"Name", u"Tag/Name"},
                  {u"Tone", u"Subtone"},
                  {u"cToneFreq", u"CTCSS"},
                  {u"DtcsCode", u"DCS"},
                  {u"Mode", u"Mode"}});
}

} // namespace jov
