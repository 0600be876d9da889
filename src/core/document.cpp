/*
 * Implements the operations on the scanner memory image: bounds checks, cell reads, and the resets
 * behind Clear Current Bank, File New and start-up. The free functions work on a Memory or
 * Document passed in, while the Document members work on the document's own mem. Bank names come
 * from two sources: plain_bank_name gives "Bank 3" for File New and clearing, and
 * default_bank_name gives "Bank: 3" at construction. clear_bank and reset_for_new_table both call
 * reset_bank_trunk_data, so a change to it affects both.
 */
#include "core/document.h"

#include "core/memory/numbers.h"

namespace jov {

bool valid_bank(int bank)
{
    return bank >= 0 && bank < BankCount;
}
bool valid_channel(int channel)
{
    // The upper bound is inclusive, so 0..100 pass; the channel arrays have ChannelsPerBank + 1
    // slots.
    return channel >= 0 && channel <= ChannelsPerBank;
}

Document::Document()
{
    set_default_bank_names();
    set_default_scanlist_names();
    for (Bank &b : mem.banks)
        b.trunkType = QStringLiteral("0"); // "Unknown": no trunked system
}

QString Document::cell(int field, int ch, int b) const
{
    // Checked before channel() indexes the std::arrays, which do no bounds check of their own.
    if (!valid_bank(b) || !valid_channel(ch) || field < 0 || field >= ChannelFieldCount)
        return {};
    return channel(ch, b)[field];
}

bool Document::is_empty(int ch, int b) const
{
    return fixed_value(cell(FieldFreq, ch, b), 5) <= 0;
}

QString plain_bank_name(int b)
{
    return b == DummyBank ? QStringLiteral("Dummy") : QStringLiteral("Bank %1").arg(b + 1);
}

void clear_bank(Memory &mem, int b)
{
    if (!valid_bank(b))
        return;
    const QString blank = QStringLiteral(" ");
    for (Channel &c : mem.banks[size_t(b)].channels) {
        // Field 0 (FieldSpare) keeps its text: only the frequency and fields 2..12 are
        // overwritten, on every channel including channel 0.
        c[FieldFreq] = QStringLiteral("Empty");
        for (int f = FieldTag; f < ChannelFieldCount; ++f)
            c[f] = blank;
        c.comment = blank;
    }
    Bank &bank = mem.banks[size_t(b)];
    reset_bank_trunk_data(bank);
    bank.name = plain_bank_name(b);
}

void reset_bank_trunk_data(Bank &bk)
{
    for (TalkgroupEntry &e : bk.talkgroups)
        e.fill(QString());
    // Stops before index 10, so the "Dummy" list tag survives.
    for (int k = 0; k < ScanListCount; ++k)
        bk.scanlistTags[size_t(k)].clear();
    bk.trunkSettings.fill(QString());
    for (auto &row : bk.trunkParams)
        row.fill(QString());
    bk.trunkType = QStringLiteral("0");
}

void reset_for_new_table(Memory &mem)
{
    for (Bank &bank : mem.banks) {
        for (Channel &ch : bank.channels) {
            ch.field.fill(QString());
            ch[FieldFreq] = QStringLiteral("Empty");
            ch[FieldSpare] = QStringLiteral(" ");
            ch.comment.clear();
        }
        reset_bank_trunk_data(bank);
    }
}

void file_new_table(Document &doc)
{
    reset_for_new_table(doc.mem);
    for (SearchRange &r : doc.mem.searchRanges)
        r.fill(QString());
    // Runs after reset_for_new_table, which keeps the names; here every bank gets the plain name
    // without a colon.
    for (int b = 0; b < BankCount; ++b)
        doc.bank(b).name = plain_bank_name(b);
    doc.fileName = QStringLiteral("Untitled");
}

void Document::empty_all_cells()
{
    for (Bank &bk : mem.banks)
        for (Channel &c : bk.channels) {
            c.field.fill(QString());
            c.comment.clear();
        }
}

QString Document::default_bank_name(int b)
{
    if (b == DummyBank)
        return QStringLiteral("Dummy");
    return QStringLiteral("Bank: %1").arg(b + 1);
}

void Document::set_default_bank_names()
{
    for (int b = 0; b < BankCount; ++b)
        bank(b).name = default_bank_name(b);
}

void Document::set_default_scanlist_names()
{
    for (int b = 0; b < RealBankCount; ++b)
        for (int k = 0; k < ScanListCount; ++k)
            bank(b).scanlistTags[size_t(k)] =
                k < 9 ? QStringLiteral("Bank %1 List %2").arg(b + 1).arg(k + 1) : QString();
}

QString Document::tab_caption(int b) const
{
    if (!valid_bank(b))
        return {};
    if (b == DummyBank)
        return bank(b).name;
    // The prefix is b + 1, so bank 2 named "Bank: 3" shows "3: Bank: 3".
    return QStringLiteral("%1: ").arg(b + 1) + bank(b).name;
}

} // namespace jov
