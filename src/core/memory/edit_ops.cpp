/*
 * Line and tag commands on channels 1..ChannelsPerBank of one bank. channelsOf returns null for an
 * invalid bank, and each command then returns without change. Inserted and compacted slots are
 * rebuilt by emptyChannel with freq "Empty".
 */
#include "core/memory/edit_ops.h"

#include "core/memory/numbers.h"

#include <utility>

namespace jov {

namespace {

bool isEmptyChannel(const Channel &c)
{
    return fixed_value(c[FieldFreq], 5) <= 0;
}

Channel emptyChannel(const QString &fill)
{
    Channel c;
    // Every field, field 0 included, gets `fill` first; only the frequency is then set to "Empty".
    c.field.fill(fill);
    c[FieldFreq] = QStringLiteral("Empty");
    return c;
}

std::array<Channel, ChannelsPerBank + 1> *channelsOf(Memory &mem, int bank)
{
    return valid_bank(bank) ? &mem.banks[size_t(bank)].channels : nullptr;
}

} // namespace

void clear_lines(Memory &mem, int bank, int first, int last)
{
    auto *ch = channelsOf(mem, bank);
    if (!ch)
        return;
    // The range is clamped to 1..ChannelsPerBank; when first is above last nothing changes.
    for (int c = qMax(1, first); c <= qMin(ChannelsPerBank, last); ++c) {
        Channel &x = (*ch)[size_t(c)];
        for (int f = FieldFreq; f < ChannelFieldCount; ++f)
            x[f].clear();
        x.comment.clear();
    }
}

void insert_empty_lines(Memory &mem, int bank, int row, int count)
{
    auto *ch = channelsOf(mem, bank);
    if (!ch || row < 1 || row > ChannelsPerBank)
        return;
    for (int k = 0; k < count; ++k) {
        // Copying from the bottom up means each slot is read before it is overwritten; the old
        // channel 100 is overwritten first and lost. A count of 0 or less changes nothing.
        for (int c = ChannelsPerBank; c > row; --c)
            (*ch)[size_t(c)] = (*ch)[size_t(c - 1)];
        (*ch)[size_t(row)] = emptyChannel(QStringLiteral(" "));
    }
}

void remove_lines(Memory &mem, int bank, int row, int count)
{
    auto *ch = channelsOf(mem, bank);
    if (!ch || row < 1 || row > ChannelsPerBank)
        return;
    for (int k = 0; k < count; ++k) {
        // Copying from the top down; the channel at `row` is overwritten first and lost.
        for (int c = row; c < ChannelsPerBank; ++c)
            (*ch)[size_t(c)] = (*ch)[size_t(c + 1)];
        (*ch)[ChannelsPerBank] = emptyChannel(QString());
    }
}

void remove_empty_lines(Memory &mem, int bank)
{
    auto *ch = channelsOf(mem, bank);
    if (!ch)
        return;
    // `to` is the next slot to fill and never passes `c`, so compacting in place never overwrites
    // a channel not yet read.
    int to = 1;
    for (int c = 1; c <= ChannelsPerBank; ++c) {
        if (isEmptyChannel((*ch)[size_t(c)]))
            continue;
        if (to != c)
            (*ch)[size_t(to)] = (*ch)[size_t(c)];
        ++to;
    }
    for (; to <= ChannelsPerBank; ++to)
        (*ch)[size_t(to)] = emptyChannel(QStringLiteral(" "));
}

void clear_lockout_channels(Memory &mem, int bank)
{
    auto *ch = channelsOf(mem, bank);
    if (!ch)
        return;
    for (int c = 1; c <= ChannelsPerBank; ++c)
        if ((*ch)[size_t(c)][FieldLockout] == QLatin1String("1"))
            (*ch)[size_t(c)][FieldFreq] = QStringLiteral("Empty");
}

void center_tags(Memory &mem, int bank)
{
    auto *ch = channelsOf(mem, bank);
    if (!ch)
        return;
    for (int c = 1; c <= ChannelsPerBank; ++c) {
        QString &tag = (*ch)[size_t(c)][FieldTag];
        const QString t = tag.left(16).trimmed();
        if (!t.isEmpty() && t.size() <= 15)
            tag = QString(round_half_even((16 - double(t.size())) / 2), u' ') + t;
        else
            tag = t;
    }
}

void justify_tags_left(Memory &mem, int bank)
{
    auto *ch = channelsOf(mem, bank);
    if (!ch)
        return;
    for (int c = 1; c <= ChannelsPerBank; ++c) {
        QString &tag = (*ch)[size_t(c)][FieldTag];
        const QString t = tag.left(16);
        // A tag of 16 or more characters keeps its first 16 as they are, blanks included.
        tag = (!t.isEmpty() && t.size() <= 15) ? t.trimmed() : t;
    }
}

bool shift_channel(Memory &mem, int bank, const BankWords &words, int row, bool down,
                   int zeroSetting)
{
    const int other = down ? row + 1 : row - 1;
    auto *ch = channelsOf(mem, bank);
    if (!ch || row < 1 || row > ChannelsPerBank || other < 1 || other > ChannelsPerBank)
        return false;
    BankWords after = words;
    // The grid words of the two rows are swapped, and store_changed_words writes what differs from
    // `words`. The comments are not among the words, so they are swapped on their own.
    std::swap(after.cell[size_t(row)], after.cell[size_t(other)]);
    store_changed_words(mem, bank, words, after, zeroSetting);
    std::swap((*ch)[size_t(row)].comment, (*ch)[size_t(other)].comment);
    return true;
}

} // namespace jov
