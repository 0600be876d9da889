/*
 * Turns the memory tables into the text records a send carries, and writes a trace of the
 * talkgroup records. build_send_records walks every channel and talkgroup slot and normalises
 * frequency cells and talkgroup IDs in place before formatting each record, so the tables change
 * as a side effect. prepare_send wraps it and writes the trace to disk. create_tsysdata and
 * chain_search_record build the per-bank trunk record and the per-range chain-search record on
 * demand, and they also store back the cells they format.
 */
#include "comms/records.h"

#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"

#include <QFile>
#include <QStringList>

namespace jov {

QChar flag_letter(const QString &field)
{
    return field == QLatin1String("1") ? QLatin1Char('S') : QLatin1Char('R');
}

QString channel_record(int n, Channel &ch)
{
    // freq is a reference into the channel, so the trim and the later assignment of the padded
    // form both change the stored cell.
    QString &freq = ch[FieldFreq];
    freq = freq.trimmed();
    QString padded;
    const QString wire = format_freq_fixed(freq, 8, 5, &padded);
    freq = padded;
    // Each flag maps "1" to S and anything else to R. A channel whose only "1" is the trunk field
    // carries ^LR^HS^PR^DR after its frequency.
    return QStringLiteral("C%1^F%2^L%3^H%4^P%5^D%6")
        .arg(n)
        .arg(wire, flag_letter(ch[FieldLockout]), flag_letter(ch[FieldTrunk]),
             flag_letter(ch[FieldPriority]), flag_letter(ch[FieldDelay]));
}

QString send_talkgroup_id(const QString &idIn, int trunkType)
{
    // Only the first six characters count, whatever the trunk type.
    QString id = idIn.left(6);
    switch (trunkType) {
    case 1:
    case 3:
    case 4:
    case 5:
        // For types 1, 3, 4 and 5, a zero value empties the ID; any other value is rewritten by
        // num_text.
        return num_value(id) == 0 ? QString() : num_text(id);
    case 2:
        // Type 2 keeps only IDs that contain a dash.
        return id.contains(u'-') ? id : QString();
    case 6:
        if (!id.contains(u'-'))
            id = num_value(id) == 0 ? QString() : num_text(id);
        // Type 6 pads dashed IDs with asterisks: the three-character "1-2" becomes "1-2***", and a
        // five-character ID gains one "*".
        if (id.contains(u'-') && id.size() == 3)
            id += QStringLiteral("***");
        else if (id.contains(u'-') && id.size() == 5)
            id += u'*';
        return id;
    case 7: {
        if (num_value(id) <= 0)
            return QString();
        // prefix is indexed by the ID's length, so the result always has six characters; for
        // example, "42" becomes "0010" + "42" = "001042".
        static const char *const prefix[] = {"", "00100", "0010", "001", "00", "0"};
        if (id.size() >= 1 && id.size() <= 5)
            return QLatin1String(prefix[id.size()]) + id;
        // A full six-character ID (the form the talkgroup editor and a read leave) is sent as
        // it stands; emptying it would wipe the list on every second send.
        return id.size() == 6 ? id : QString();
    }
    default:
        // Type 0, type 8 and any unlisted type send the truncated ID unchanged.
        return id;
    }
}

QString talkgroup_record(int k, const TalkgroupEntry &e)
{
    // Slot k is group 1 + k / 10 and position 1 + k % 10 within that group, so k = 237 gives group
    // 24, position 8.
    QString r =
        QStringLiteral("I%1^R%2").arg(zero_padded(1 + k / 10, 3), zero_padded(1 + k % 10, 2));
    if (!e[TgId].isEmpty())
        r += QStringLiteral("^E%1^L%2^P%3")
                 .arg(e[TgId], flag_letter(e[TgLockout]), flag_letter(e[TgPriority]));
    return r;
}

QByteArray build_send_records(Memory &mem, SendRecords &rec)
{
    // All four arrays are cleared first, so the trunk and chain-search records stay empty here.
    rec.channel.fill(QString());
    rec.talkgroup.fill(QString());
    rec.bankTrunk.fill(QString());
    rec.chainSearch.fill(QString());
    for (int b = 0; b < RealBankCount; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            const int n = channel_number(b, c);
            rec.channel[size_t(n)] = channel_record(n, mem.banks[size_t(b)].channels[size_t(c)]);
        }
    QByteArray log;
    // Slot k reads bank k / 100, entry k % 100 + 1, so k = 237 reads bank 2, entry 38.
    for (int k = 0; k < 1000; ++k) {
        const int b = k / 100;
        const int e = k % 100 + 1;
        Bank &bank = mem.banks[size_t(b)];
        TalkgroupEntry &entry = bank.talkgroups[size_t(e)];
        // The sending form of the ID is stored back into the entry before the record is built from
        // it.
        entry[TgId] = send_talkgroup_id(entry[TgId].left(6), int_value(bank.trunkType));
        rec.talkgroup[size_t(k)] = talkgroup_record(k, entry);
        // Each trace line gives the slot, bank, group, position in group and entry, then the
        // record, ending with CR LF.
        log += QStringLiteral("%1 /%2 /%3 /%4 /%5:%6\r\n")
                   .arg(k)
                   .arg(b)
                   .arg(zero_padded(1 + k / 10, 3), zero_padded(1 + k % 10, 2))
                   .arg(e)
                   .arg(rec.talkgroup[size_t(k)])
                   .toLatin1();
    }
    return log;
}

bool prepare_send(Memory &mem, SendRecords &records, const QString &settingsFolder, QString *error)
{
    const QByteArray trace = build_send_records(mem, records);
    // With no settings folder, the records are still built and the call succeeds without touching
    // the disk.
    if (settingsFolder.isEmpty())
        return true;
    QFile f(settingsFolder + QStringLiteral("/sendtest433.txt"));
    // A short write fails just as a failed open does; error then carries the file name and Qt's
    // error text.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(trace) != trace.size()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(f.fileName(), f.errorString());
        return false;
    }
    return true;
}

QString create_tsysdata(Bank &bank, int b)
{
    const auto &ts = bank.trunkSettings;
    const QString status =
        ts[TsStatusBit] == QLatin1String("1") ? QStringLiteral("uS") : QStringLiteral("uR");
    const QString endCode =
        ts[TsEndCode] == QLatin1String("1") ? QStringLiteral("tS") : QStringLiteral("tR");
    const QString cc = ts[TsControlChannel];
    // A control-channel plan such as "c3" is appended only when the cell is a single digit 0..4.
    const bool hasPlan = cc.size() == 1 && cc[0] >= u'0' && cc[0] <= u'4';
    const QString plan = QStringLiteral("c") + cc;

    QStringList f;
    bool known = true;
    switch (int_value(bank.trunkType)) {
    case 0:
        f << QStringLiteral("HN");
        break;
    case 1:
    case 3:
        f << QStringLiteral("HM2") << QStringLiteral("LR") << status << endCode
          << QStringLiteral("TS");
        if (hasPlan)
            f << plan;
        break;
    case 2:
        f << QStringLiteral("HM1") << QStringLiteral("LR") << status;
        for (int i = 0; i < 8; ++i) {
            // Type 2 replaces any code whose value is 0 with "0", stores it back, and sends eight
            // fields of the form f<index>-<code>.
            QString &code = bank.trunkParams[size_t(i)][0];
            if (num_value(code) == 0)
                code = QStringLiteral("0");
            f << QStringLiteral("f%1-%2").arg(i).arg(code);
        }
        f << endCode << QStringLiteral("TS");
        if (hasPlan)
            f << plan;
        break;
    case 4:
        f << QStringLiteral("HM3") << QStringLiteral("LR") << status << endCode
          << QStringLiteral("TS");
        break;
    case 5:
        f << QStringLiteral("HM4") << QStringLiteral("LR");
        for (int j = 0; j < 3; ++j) {
            QString &base = bank.trunkParams[0][size_t(j)];
            QString &step = bank.trunkParams[1][size_t(j)];
            QString &offset = bank.trunkParams[2][size_t(j)];
            // Type 5 reformats three base/step/offset triples, taken from column j of trunkParams
            // rows 0..2, and stores them back before sending.
            base = format_freq_fixed(base, 8, 5);
            step = format_freq_fixed(step, 4, 4);
            offset = num_text(offset);
            f << QStringLiteral("b") + base << QStringLiteral("s") + step
              << QStringLiteral("o") + offset;
        }
        f << status << endCode << QStringLiteral("TS");
        break;
    case 6:
        f << QStringLiteral("HE") << QStringLiteral("LR")
          << (ts[TsEdacsIdFormat] == QLatin1String("1") ? QStringLiteral("eD")
                                                        : QStringLiteral("eA"))
          << QStringLiteral("TS");
        break;
    case 7:
        f << QStringLiteral("HL") << QStringLiteral("LR") << QStringLiteral("TS");
        break;
    case 8:
        f << QStringLiteral("HES") << QStringLiteral("LR") << QStringLiteral("TS");
        break;
    default:
        known = false;
        break;
    }
    const QString head = QStringLiteral("B%1").arg(b + 1);
    // An unlisted trunk type still yields a record made of just the bank head and a separator,
    // such as "B3^".
    if (!known)
        return head + u'^';
    return head + u'^' + f.join(u'^');
}

QString chain_search_record(SearchRange &range, int r)
{
    QString lowPadded, highPadded;
    const QString low = format_freq_fixed(range[0], 7, 4, &lowPadded);
    const QString high = format_freq_fixed(range[1], 7, 4, &highPadded);
    // Both padded forms are stored back into the range, while the record carries the forms
    // returned by format_freq_fixed.
    range[0] = lowPadded;
    range[1] = highPadded;
    return QStringLiteral("J%1^W%2^U%3").arg(r).arg(low, high);
}

bool chain_search_complete(const SearchRange &range)
{
    return fixed_value(range[0], 5) > 0 && fixed_value(range[1], 5) > 0;
}

} // namespace jov
