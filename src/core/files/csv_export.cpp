/*
 * Builds CSV export text for the channels or the talkgroups of one bank or of every real bank, and
 * writes it through write_file_safely. The per-bank helpers append rows to a shared QString.
 * csv_export_bytes chooses the header and the banks. write_csv_export turns a failure into the
 * dialog's message.
 */
#include "core/files/csv_export.h"

#include "core/files/safe_write.h"
#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"

namespace jov {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Maps "0" and "1" to Off and On; any other code is written as it stands.
QString switch_word(const QString &code)
{
    if (code == u"0")
        return QStringLiteral("Off");
    if (code == u"1")
        return QStringLiteral("On");
    return code;
}

void channel_lines(const Bank &bank, int b, QString &t)
{
    for (int c = 1; c <= ChannelsPerBank; ++c) {
        const Channel &ch = bank.channels[size_t(c)];
        // An empty channel still gets a row, so each bank always yields ChannelsPerBank rows in
        // slot order.
        if (num_value(ch[FieldFreq]) <= 0) {
            t += QStringLiteral("Empty,,,,,") + CrLf;
            continue;
        }
        QString tag = ch[FieldTag];
        // With no quoting, commas and semicolons in the tag become blanks; the other fields are
        // written unchanged.
        tag.replace(u',', u' ').replace(u';', u' ');
        t += QString::number(b + 1) + u',' + QString::number(channel_number(b, c)) + u',' +
             freq_text(ch[FieldFreq]) + u',' + switch_word(ch[FieldTrunk]) + u',' +
             switch_word(ch[FieldDelay]) + u',' + switch_word(ch[FieldLockout]) + u',' + tag +
             u',' + switch_word(ch[FieldPriority]) + CrLf;
    }
}

void talkgroup_lines(const Bank &bank, QString &t)
{
    for (int e = 1; e <= TalkgroupsPerBank; ++e) {
        const TalkgroupEntry &tg = bank.talkgroups[size_t(e)];
        // The index is group_slot in tens: entry 23 gives "3_3". Every entry is written, empty
        // ones included.
        t += QString::number((e - 1) / 10 + 1) + u'_' + QString::number((e - 1) % 10 + 1) + u',' +
             tg[TgId] + u',' + tg[TgTag] + CrLf;
    }
}

} // namespace

QByteArray csv_export_bytes(const Memory &mem, CsvExportKind kind, int bank)
{
    // The bank is clamped, so -1 exports bank 0.
    const int current = qBound(0, bank, BankCount - 1);
    QString t;
    switch (kind) {
    case CsvExportKind::CurrentBank:
    case CsvExportKind::AllBanks:
        t += QStringLiteral("Bank,Channel,Frequency,Trunk,Delay Time,L/O,Tag,Priority") + CrLf;
        if (kind == CsvExportKind::CurrentBank)
            channel_lines(mem.banks[size_t(current)], current, t);
        else
            for (int b = 0; b < RealBankCount; ++b)
                channel_lines(mem.banks[size_t(b)], b, t);
        break;
    case CsvExportKind::TalkgroupsCurrent:
    case CsvExportKind::TalkgroupsAll:
        t += QStringLiteral("Index,ID,Tag") + CrLf;
        if (kind == CsvExportKind::TalkgroupsCurrent)
            talkgroup_lines(mem.banks[size_t(current)], t);
        else
            for (int b = 0; b < RealBankCount; ++b)
                talkgroup_lines(mem.banks[size_t(b)], t);
        break;
    }
    return t.toLatin1();
}

QString csv_export_file_name(const QString &chosen)
{
    // The test is case-sensitive and matches anywhere: "x.Csv" becomes "x.Csv.CSV", while
    // "a.csv.bak" is kept as it is.
    if (chosen.contains(u".CSV") || chosen.contains(u".csv"))
        return chosen;
    return chosen + QStringLiteral(".CSV");
}

bool write_csv_export(const Memory &mem, CsvExportKind kind, int bank, const QString &path,
                      QString *error)
{
    // The error number and text from write_file_safely fill the message below.
    int number = 0;
    QString text;
    if (write_file_safely(path, csv_export_bytes(mem, kind, bank), &number, &text))
        return true;
    if (error)
        *error = QStringLiteral("Problem in export routine 1.\r\n Err = %1\r\n Error: %2")
                     .arg(number)
                     .arg(text);
    return false;
}

} // namespace jov
