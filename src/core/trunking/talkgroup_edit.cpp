/*
 * Edits talkgroup entries and scan-list tags in Memory, and prepares tag and paste text for the
 * talkgroup grid. editrunk_items and editrunk_apply number the same flat item list through
 * item_count, entry_of and list_of, so an index shown by one addresses the same slot in the other.
 * An item is one talkgroup entry or a whole scan list of ten entries, either in the active bank or
 * across the real banks. write_talkgroup_copy commits a TalkgroupCopy with its tags cut and its
 * quotes replaced.
 */
#include "core/trunking/talkgroup_edit.h"

#include "core/memory/clip_rows.h"
#include "core/trunking/talkgroup_ids.h"

#include <cmath>
#include <utility>

namespace jov {

namespace {

struct EntryRef
{
    int bank;
    int entry;
};
struct ListRef
{
    int bank;
    int list;
};

// Per-bank count for ActiveBank; for AllBanks, that count times RealBankCount.
int item_count(EditScope scope, EditKind kind)
{
    const int perBank = kind == EditKind::Ids ? TalkgroupsPerBank : ScanListCount;
    return scope == EditScope::ActiveBank ? perBank : perBank * RealBankCount;
}

// Entries are 1-based. With AllBanks, item TalkgroupsPerBank + 2 maps to bank 1, entry 3.
EntryRef entry_of(EditScope scope, int item, int currentBank)
{
    if (scope == EditScope::ActiveBank)
        return {currentBank, item + 1};
    return {item / TalkgroupsPerBank, item % TalkgroupsPerBank + 1};
}

// Scan lists are 0-based, unlike entries.
ListRef list_of(EditScope scope, int item, int currentBank)
{
    if (scope == EditScope::ActiveBank)
        return {currentBank, item};
    return {item / ScanListCount, item % ScanListCount};
}

// Only the TgId and TgTag columns change. Copy leaves the source as it is, Move clears the source
// after copying, and Swap exchanges the two.
void apply_entry(Memory &mem, EditOp op, EntryRef from, EntryRef to)
{
    TalkgroupEntry &f = mem.banks[size_t(from.bank)].talkgroups[size_t(from.entry)];
    TalkgroupEntry &t = mem.banks[size_t(to.bank)].talkgroups[size_t(to.entry)];
    switch (op) {
    case EditOp::Copy:
    case EditOp::Move:
        t[TgId] = f[TgId];
        t[TgTag] = f[TgTag];
        if (op == EditOp::Move) {
            f[TgId].clear();
            f[TgTag].clear();
        }
        break;
    case EditOp::Swap:
        std::swap(t[TgId], f[TgId]);
        std::swap(t[TgTag], f[TgTag]);
        break;
    }
}

} // namespace

TalkgroupCopy TalkgroupCopy::fromMemory(const Memory &mem)
{
    TalkgroupCopy c;
    for (int b = 0; b < BankCount; ++b)
        c.banks[size_t(b)] = mem.banks[size_t(b)].talkgroups;
    return c;
}

// Cuts the tag to 16 characters and turns each double quote into a blank, so ab"c becomes ab c.
QString committed_talkgroup_tag(const QString &tag)
{
    QString t = tag.left(16);
    t.replace(u'"', u' ');
    return t;
}

// The copy is taken by value, so its tags are committed in place without changing the caller's
// copy. Entries 1..TalkgroupsPerBank are written; index 0 is not.
void write_talkgroup_copy(TalkgroupCopy copy, Memory &mem)
{
    for (int b = 0; b < BankCount; ++b)
        for (int e = 1; e <= TalkgroupsPerBank; ++e) {
            TalkgroupEntry &entry = copy.banks[size_t(b)][size_t(e)];
            entry[TgTag] = committed_talkgroup_tag(entry[TgTag]);
            mem.banks[size_t(b)].talkgroups[size_t(e)] = entry;
        }
}

// Centres the tag in 16 columns with leading blanks only: "ABCD" gets (16-4)/2 = 6. An empty tag,
// or one longer than 15 characters after trim_blanks, is returned trimmed.
QString centered_tag(const QString &tag)
{
    const QString t = trim_blanks(tag.left(16));
    if (t.isEmpty() || t.size() > 15)
        return t;
    return QString((16 - t.size()) / 2, u' ') + t;
}

QString left_aligned_tag(const QString &tag)
{
    return trim_blanks(tag.left(16));
}

PasteExtent paste_extent(const QString &text)
{
    PasteExtent r;
    // CR, LF and CR LF each end a row, as the grid reads them.
    r.extraRows = qMax(0, int(clip_rows(text).size()) - 1);
    const int tabs = int(text.count(u'\t'));
    if (r.extraRows > 0) {
        // Round half to even, as the grid always has.
        const double per = double(tabs) / double(r.extraRows + 1);
        r.extraCols = int(std::nearbyint(per));
    } else {
        // With a single row, every tab is one extra column.
        r.extraCols = tabs;
    }
    return r;
}

// Keeps characters with codes up to 126, so tabs and line ends stay, while DEL and anything
// non-ASCII is dropped.
QString sanitised_paste(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() <= 126)
            s += c;
    return s;
}

QStringList editrunk_items(const Memory &mem, EditScope scope, EditKind kind, int currentBank)
{
    QStringList items;
    const int n = item_count(scope, kind);
    for (int i = 0; i < n; ++i) {
        QString text;
        if (kind == EditKind::Ids) {
            const EntryRef r = entry_of(scope, i, currentBank);
            const TalkgroupEntry &e = mem.banks[size_t(r.bank)].talkgroups[size_t(r.entry)];
            // The digits wrap through %10: entry 1 is "1 - 1", entry 10 is "1 - 0", and entry 100
            // is "0 - 0".
            const int list = ((r.entry - 1) / 10 + 1) % 10;
            const int position = ((r.entry - 1) % 10 + 1) % 10;
            text = QString::number(list) + QStringLiteral(" - ") + QString::number(position) +
                   QStringLiteral(" : ") + e[TgId] + QStringLiteral(" - ") + e[TgTag];
            if (scope == EditScope::AllBanks)
                text.prepend(QStringLiteral("Bank %1: ").arg(r.bank + 1));
        } else {
            // ActiveBank labels read "list+1: tag"; AllBanks labels read "Bank n: tag", without a
            // list number.
            const ListRef r = list_of(scope, i, currentBank);
            const QString &tag = mem.banks[size_t(r.bank)].scanlistTags[size_t(r.list)];
            text = scope == EditScope::ActiveBank
                       ? QStringLiteral("%1: ").arg(r.list + 1) + tag
                       : QStringLiteral("Bank %1: ").arg(r.bank + 1) + tag;
        }
        items << text;
    }
    return items;
}

bool editrunk_apply(Memory &mem, EditScope scope, EditKind kind, EditOp op, int from, int to,
                    int currentBank)
{
    // Returns false and changes nothing when from equals to, when either index is out of range,
    // or, for ActiveBank, when currentBank is outside 0..RealBankCount-1.
    const int n = item_count(scope, kind);
    if (from == to || from < 0 || to < 0 || from >= n || to >= n)
        return false;
    if (scope == EditScope::ActiveBank && (currentBank < 0 || currentBank >= RealBankCount))
        return false;
    if (kind == EditKind::Ids) {
        apply_entry(mem, op, entry_of(scope, from, currentBank), entry_of(scope, to, currentBank));
        return true;
    }
    const ListRef f = list_of(scope, from, currentBank);
    const ListRef t = list_of(scope, to, currentBank);
    // List L covers entries L*10+1 to L*10+10, so list 0 moves entries 1..10.
    for (int p = 1; p <= 10; ++p)
        apply_entry(mem, op, {f.bank, f.list * 10 + p}, {t.bank, t.list * 10 + p});
    // Scan-list tags follow only in ActiveBank scope; with AllBanks the entries change but the
    // tags stay. Move leaves a single blank as the source tag.
    if (scope == EditScope::ActiveBank) {
        QString &ft = mem.banks[size_t(f.bank)].scanlistTags[size_t(f.list)];
        QString &tt = mem.banks[size_t(t.bank)].scanlistTags[size_t(t.list)];
        if (op == EditOp::Swap) {
            std::swap(ft, tt);
        } else {
            tt = ft;
            if (op == EditOp::Move)
                ft = QStringLiteral(" ");
        }
    }
    return true;
}

} // namespace jov
