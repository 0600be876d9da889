/*
 * Moves data between banks of a Memory and builds the bank manager's list texts and the bank tag
 * dialog's name forms. The transfers check every index first and return false with memory
 * untouched. The channel helpers act on fields FieldFreq..ChannelFieldCount-1 and the comment
 * together. channel_of_list_position undoes the numbering that channel_list_items uses.
 */
#include "core/memory/bank_ops.h"

#include "core/memory/bank_status.h"
#include "core/memory/numbers.h"

#include <utility>

namespace jov {

namespace {

bool validChannel(int bank, int ch)
{
    return valid_bank(bank) && ch >= 1 && ch <= ChannelsPerBank;
}

// Fields 1..12 and the comment: what belongs to a channel (field 0 holds nothing).
void copyChannelData(const Channel &from, Channel &to)
{
    // The loop starts at FieldFreq, so field 0 stays with the channel slot and never travels.
    for (int f = FieldFreq; f < ChannelFieldCount; ++f)
        to[f] = from[f];
    to.comment = from.comment;
}

void swapChannelData(Channel &a, Channel &b)
{
    for (int f = FieldFreq; f < ChannelFieldCount; ++f)
        std::swap(a[f], b[f]);
    std::swap(a.comment, b.comment);
}

void emptyChannelData(Channel &c)
{
    for (int f = FieldFreq; f < ChannelFieldCount; ++f)
        c[f].clear();
    c.comment.clear();
}

// For values that are not channels: Copy leaves the source alone, Move resets it to `emptied`,
// Swap exchanges the two.
template <typename T> void transferValue(TransferOp op, T &src, T &dst, const T &emptied)
{
    switch (op) {
    case TransferOp::Copy:
        dst = src;
        break;
    case TransferOp::Move:
        dst = src;
        src = emptied;
        break;
    case TransferOp::Swap:
        std::swap(src, dst);
        break;
    }
}

} // namespace

bool transfer_channel(Memory &mem, TransferOp op, int srcBank, int srcChannel, int dstBank,
                      int dstChannel)
{
    if (!validChannel(srcBank, srcChannel) || !validChannel(dstBank, dstChannel))
        return false;
    // Rejecting the same slot matters for Move: copying a channel onto itself and then emptying
    // the source would wipe it.
    if (srcBank == dstBank && srcChannel == dstChannel)
        return false;
    Channel &s = mem.banks[size_t(srcBank)].channels[size_t(srcChannel)];
    Channel &t = mem.banks[size_t(dstBank)].channels[size_t(dstChannel)];
    switch (op) {
    case TransferOp::Copy:
        copyChannelData(s, t);
        break;
    case TransferOp::Move:
        copyChannelData(s, t);
        emptyChannelData(s);
        break;
    case TransferOp::Swap:
        swapChannelData(s, t);
        break;
    }
    return true;
}

bool transfer_bank(Memory &mem, TransferOp op, int kinds, int srcBank, int dstBank,
                   bool includeName)
{
    // The same bank is rejected for the same reason: Move would copy every channel onto itself and
    // then empty it.
    if (!valid_bank(srcBank) || !valid_bank(dstBank) || srcBank == dstBank)
        return false;
    Bank &s = mem.banks[size_t(srcBank)];
    Bank &t = mem.banks[size_t(dstBank)];

    if (kinds & BankKindChannels) {
        for (int ch = 1; ch <= ChannelsPerBank; ++ch) {
            Channel &a = s.channels[size_t(ch)];
            Channel &b = t.channels[size_t(ch)];
            if (op == TransferOp::Swap) {
                swapChannelData(a, b);
            } else {
                copyChannelData(a, b);
                if (op == TransferOp::Move)
                    emptyChannelData(a);
            }
        }
        // The bank name only travels with the channels kind, and only when asked for.
        if (includeName)
            transferValue(op, s.name, t.name, QString());
    }
    if (kinds & BankKindTalkgroups) {
        // Talkgroup entries are 1-based like channels; the scan list tags are 0-based.
        for (int e = 1; e <= TalkgroupsPerBank; ++e)
            transferValue(op, s.talkgroups[size_t(e)], t.talkgroups[size_t(e)], TalkgroupEntry{});
        for (int k = 0; k < ScanListCount; ++k)
            transferValue(op, s.scanlistTags[size_t(k)], t.scanlistTags[size_t(k)], QString());
    }
    if (kinds & BankKindTrunk) {
        transferValue(op, s.trunkParams, t.trunkParams, TrunkParams{});
        transferValue(op, s.trunkSettings, t.trunkSettings, std::array<QString, 10>{});
        // After a Move the source's trunk type reads "0", not an empty text.
        transferValue(op, s.trunkType, t.trunkType, QStringLiteral("0"));
    }
    return true;
}

QStringList channel_list_items(const Memory &mem, int bank, bool allBanks)
{
    QStringList items;
    auto add = [&](int b, const QString &prefix) {
        const Bank &bk = mem.banks[size_t(b)];
        for (int ch = 1; ch <= ChannelsPerBank; ++ch) {
            const Channel &c = bk.channels[size_t(ch)];
            QString item = prefix + QString::number(channel_number(b, ch)) + QStringLiteral(" : ");
            // A frequency that reads as 0 or below at five decimals is listed as "Empty", whatever
            // the other fields hold.
            if (fixed_value(c[FieldFreq], 5) <= 0)
                item += QStringLiteral("Empty");
            else
                item += c[FieldFreq] + QStringLiteral(" - ") + c[FieldTag];
            items << item;
        }
    };
    if (allBanks) {
        // Every bank, the Dummy bank included, is listed; the other banks show index b as "Bank
        // b+1".
        for (int b = 0; b < BankCount; ++b)
            add(b, b == DummyBank ? QStringLiteral("Dummy - ")
                                  : QStringLiteral("Bank %1 - ").arg(b + 1));
    } else if (valid_bank(bank)) {
        add(bank, QString());
    }
    return items;
}

void channel_of_list_position(int position, int bank, bool allBanks, int *outBank, int *outChannel)
{
    // All banks: position = bank * ChannelsPerBank + channel - 1. With 100 channels, position 205
    // gives bank index 2, channel 6. The position is not range-checked.
    if (allBanks) {
        *outBank = position / ChannelsPerBank;
        *outChannel = position % ChannelsPerBank + 1;
    } else {
        *outBank = bank;
        *outChannel = position + 1;
    }
}

QStringList bank_list_items(const Memory &mem)
{
    QStringList items;
    for (int b = 0; b < BankCount; ++b) {
        // The mark comes from bank_has_data, the same test the bank empty status uses.
        const QString mark =
            bank_has_data(mem, b) ? QStringLiteral(" ") : QStringLiteral("  -  EMPTY");
        const QString head =
            b == DummyBank ? QStringLiteral("Dummy: ") : QStringLiteral("%1: ").arg(b + 1);
        items << head + mem.banks[size_t(b)].name + mark;
    }
    return items;
}

QString clean_bank_name(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // The replacement comes first: "," and the quote turn into "_" (95), which is inside
        // 32..122 and kept, while "{", "|", "}", "~" and all non-ASCII are dropped.
        if (c == u',' || c == u'"')
            c = u'_';
        if (c.unicode() < 32 || c.unicode() > 122)
            continue;
        out += c;
    }
    return out;
}

QString left_bank_name(const QString &text)
{
    return text.left(16).trimmed();
}

QString center_bank_name(const QString &text)
{
    const QString t = left_bank_name(text);
    // Integer division floors the padding: "FIRE" gets (16 - 4) / 2 = 6 blanks, a 15-character
    // name gets 0, and an empty or 16-character name is returned unpadded.
    if (t.isEmpty() || t.size() > 15)
        return t;
    return QString((16 - int(t.size())) / 2, u' ') + t;
}

QString stored_bank_name(const QString &box)
{
    // An empty box becomes " ", which survives cleaning (32 is kept), so the stored name is one
    // blank, not empty.
    const QString t = box.isEmpty() ? QStringLiteral(" ") : box;
    return clean_bank_name(t.left(16));
}

} // namespace jov
