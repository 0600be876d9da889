/*
 * Sorts a bank's channels by frequency, finds channels that share a frequency text and empties the
 * later ones, reports empty banks and writes text files. sort_channels copies the range into
 * WorkRows, sorts them stably on their numeric value and writes them back over the same slots. The
 * duplicate search groups channels by exact frequency text in a hash. remove_duplicates walks the
 * pairs that search returns for one bank. Channel numbers are global across banks and are split
 * into bank and slot by bank_of_number and channel_of_number.
 */
#include "core/memory/sort_dups.h"

#include "core/memory/freq_rules.h"

#include "core/files/safe_write.h"
#include "core/memory/bank_status.h"
#include "core/memory/numbers.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace jov {

namespace {

// The fields a sort moves: 1..12 and the comment.
struct WorkRow
{
    // Frequency read with five decimal places; zero or below marks an empty channel for both the
    // sort and the duplicate search.
    qint64 value = 0;
    std::array<QString, ChannelFieldCount> field;
    QString comment;
};

const Channel *channelAt(const Memory &mem, int number)
{
    return &mem.banks[size_t(bank_of_number(number))].channels[size_t(channel_of_number(number))];
}

// Every later non-empty channel number in [from, to] whose frequency text equals an earlier
// one's, grouped by text so a full search stays linear in the number of channels.
QList<DuplicatePair> findDuplicates(const Memory &mem, int from, int to)
{
    // Grouping is by exact text, so "146.52" and "146.5200" are not duplicates even though their
    // values are equal.
    QHash<QString, std::vector<int>> byText;
    std::vector<int> order;
    for (int n = from; n <= to; ++n) {
        const QString &f = (*channelAt(mem, n))[FieldFreq];
        if (fixed_value(f, 5) <= 0)
            continue;
        byText[f].push_back(n);
        order.push_back(n);
    }
    QList<DuplicatePair> pairs;
    for (int n : order) {
        const QString &f = (*channelAt(mem, n))[FieldFreq];
        const std::vector<int> &same = byText[f];
        if (same.size() < 2)
            continue;
        // Groups hold numbers in rising order: 103, 107 and 110 with one text give (103,107),
        // (103,110), (107,110).
        for (int m : same)
            if (m > n)
                pairs.append(DuplicatePair{n, m, f});
    }
    return pairs;
}

} // namespace

void sort_channels(Memory &mem, int bank, int first, int last, bool ascending)
{
    if (!valid_bank(bank))
        return;
    // The range is clamped to 1..ChannelsPerBank; a range of one channel or less is left as it is.
    first = qMax(1, first);
    last = qMin(ChannelsPerBank, last);
    if (last <= first)
        return;
    auto &channels = mem.banks[size_t(bank)].channels;
    std::vector<WorkRow> rows;
    rows.reserve(size_t(last - first + 1));
    for (int c = first; c <= last; ++c) {
        const Channel &ch = channels[size_t(c)];
        WorkRow r;
        r.value = fixed_value(ch[FieldFreq], 5);
        for (int f = FieldFreq; f < ChannelFieldCount; ++f)
            r.field[size_t(f)] = ch[f];
        r.comment = ch.comment;
        rows.push_back(std::move(r));
    }
    if (ascending) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const WorkRow &a, const WorkRow &b) { return a.value < b.value; });
        // The empty channels came first: the others move up, fresh empty channels fill the end.
        const auto firstFilled =
            std::find_if(rows.begin(), rows.end(), [](const WorkRow &r) { return r.value > 0; });
        // Values 0, 300, 0, 100 sort to 0, 0, 100, 300; g is 2, the rotate gives 100, 300, 0, 0,
        // and the last two rows are reset.
        const size_t g = size_t(firstFilled - rows.begin());
        std::rotate(rows.begin(), firstFilled, rows.end());
        for (size_t i = rows.size() - g; i < rows.size(); ++i) {
            // The reset drops whatever fields the empty channels held, so only the "Empty"
            // frequency remains.
            rows[i] = WorkRow{};
            rows[i].field[FieldFreq] = QStringLiteral("Empty");
        }
    } else {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const WorkRow &a, const WorkRow &b) { return a.value > b.value; });
    }
    for (int c = first; c <= last; ++c) {
        Channel &ch = channels[size_t(c)];
        const WorkRow &r = rows[size_t(c - first)];
        for (int f = FieldFreq; f < ChannelFieldCount; ++f)
            ch[f] = r.field[size_t(f)];
        ch.comment = r.comment;
    }
}

bool edacs_sort_warning(const Memory &mem, int bank, bool option6)
{
    if (!valid_bank(bank))
        return false;
    const Bank &b = mem.banks[size_t(bank)];
    const bool edacs =
        b.trunkType == QLatin1String("6") || (b.trunkType == QLatin1String("7") && !option6);
    if (!edacs)
        return false;
    // Returns at the first channel in mode "1"; slot 0 is not checked.
    for (int c = 1; c <= ChannelsPerBank; ++c)
        if (b.channels[size_t(c)][FieldMode] == QLatin1String("1"))
            return true;
    return false;
}

QString DuplicatePair::line() const
{
    return QStringLiteral("Duplicate Channel Found: %1 and %2 / Frequency: %3")
        .arg(first)
        .arg(second)
        .arg(freq_text(freq));
}

QList<DuplicatePair> find_duplicates_in_bank(const Memory &mem, int bank)
{
    if (!valid_bank(bank))
        return {};
    // The global numbers of the bank's first and last channels bound the search.
    return findDuplicates(mem, channel_number(bank, 1), channel_number(bank, ChannelsPerBank));
}

QList<DuplicatePair> find_duplicates_all_banks(const Memory &mem)
{
    return findDuplicates(mem, 1, RealBankCount * ChannelsPerBank);
}

int remove_duplicates(Memory &mem, int bank)
{
    int removed = 0;
    // Pairs are found once, before any change. With pairs (103,107), (103,110), (107,110),
    // channels 107 and 110 are emptied, (107,110) is skipped, and 2 is returned. An invalid bank
    // yields no pairs and never indexes.
    for (const DuplicatePair &p : find_duplicates_in_bank(mem, bank)) {
        Channel &later = mem.banks[size_t(bank)].channels[size_t(channel_of_number(p.second))];
        if (fixed_value(later[FieldFreq], 5) <= 0)
            continue; // already emptied as the duplicate of an earlier channel
        later[FieldFreq] = QStringLiteral("Empty");
        ++removed;
    }
    return removed;
}

QString bank_empty_report(const Memory &mem)
{
    QString text = QStringLiteral("Bank Empty Status:\n\n");
    // Covers every bank, the dummy one too, and numbers the real banks from 1.
    for (int b = 0; b < BankCount; ++b) {
        if (bank_has_data(mem, b))
            continue;
        text += b == DummyBank ? QStringLiteral("Bank Dummy: Empty\n")
                               : QStringLiteral("Bank %1: Empty\n").arg(b + 1);
    }
    return text;
}

bool write_text_lines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += l.toLatin1() + "\r\n";
    return write_file_safely(path, bytes, nullptr, error);
}

} // namespace jov
