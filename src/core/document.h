#pragma once

#include <QString>

#include <array>

namespace jov {

constexpr int RealBankCount = 10; // banks 0..9, shown as "Bank 1".."Bank 10"
constexpr int DummyBank = 10;     // scratch bank: never saved, never sent
constexpr int BankCount = 11;
constexpr int ChannelsPerBank = 100;   // channel index 1..100 (0 exists, unused)
constexpr int TalkgroupsPerBank = 100; // entry 1..100 (0 exists, unused)
constexpr int ScanListCount = 10;
constexpr int SearchRangeCount = 10;
constexpr int ChannelFieldCount = 13; // fields 0..12; the comment is separate

// Channel record fields; the number is also the field's position in the channel data file.
enum ChannelField : int {
    FieldSpare = 0,
    FieldFreq = 1,
    FieldTag = 2,
    FieldMode = 3,
    FieldTone = 4,
    FieldAttenuator = 5,
    FieldDelay = 6,
    FieldLockout = 7,
    FieldTrunk = 8,
    FieldPriority = 9,
    FieldCarNo = 10,
    FieldReserved = 11,
    FieldStep = 12,
};

// Talkgroup entry fields.
enum TalkgroupField : int {
    TgId = 0,
    TgTag = 1,
    TgLockout = 2,
    TgPriority = 3,
    TgReserved = 4,
};

// trunk_settings field names.
enum TrunkSetting : int {
    TsControlChannel = 0,
    TsStatusBit = 1,
    TsEndCode = 2,
    TsEdacsIdFormat = 6,
    TsFleetmapPreset = 7,
};

struct Channel
{
    std::array<QString, ChannelFieldCount> field;
    QString comment;

    const QString &operator[](int f) const { return field[size_t(f)]; }
    QString &operator[](int f) { return field[size_t(f)]; }
};

using TalkgroupEntry = std::array<QString, 5>;
using TrunkParams = std::array<std::array<QString, 3>, 8>; // trunk_params[i][j], i 0..7, j 0..2
using SearchRange = std::array<QString, 5>;                // 0 start, 1 end, 2..4 unused

// Everything of one bank: its channels, its trunked system and its talkgroup lists.
struct Bank
{
    QString name;
    std::array<Channel, ChannelsPerBank + 1> channels;            // index 0 unused
    QString trunkType;                                            // trunk_type: "0".."8"
    std::array<QString, 10> trunkSettings;                        // trunk_settings
    TrunkParams trunkParams;                                      // trunk_params
    std::array<TalkgroupEntry, TalkgroupsPerBank + 1> talkgroups; // talkgroup_table, index 0 unused
    std::array<QString, ScanListCount + 1> scanlistTags;          // scanlist_tags; [10] is "Dummy"
};

// The whole scanner memory as one value: copyable, so it serves for undo snapshots and for
// parsing a file into a fresh image before it replaces the open one.
struct Memory
{
    std::array<Bank, BankCount> banks;
    std::array<SearchRange, SearchRangeCount> searchRanges; // search_ranges

    bool operator==(const Memory &) const = default;
};

inline bool operator==(const Channel &a, const Channel &b)
{
    return a.field == b.field && a.comment == b.comment;
}
inline bool operator==(const Bank &a, const Bank &b)
{
    return a.name == b.name && a.channels == b.channels && a.trunkType == b.trunkType &&
           a.trunkSettings == b.trunkSettings && a.trunkParams == b.trunkParams &&
           a.talkgroups == b.talkgroups && a.scanlistTags == b.scanlistTags;
}

// Channel number <-> (bank, channel): n = bank * 100 + channel.
inline int channel_number(int bank, int channel)
{
    return bank * ChannelsPerBank + channel;
}
inline int channel_of_number(int n)
{
    return ((n - 1) % ChannelsPerBank + ChannelsPerBank) % ChannelsPerBank + 1;
}
inline int bank_of_number(int n)
{
    return (n - 1) / ChannelsPerBank;
}

bool valid_bank(int bank);
bool valid_channel(int channel);

// reset_bank_trunk_data on one bank: talkgroups, list tags 0..9, trunk settings and params
// emptied, trunk type "0". The "Dummy" list tag at index 10 is kept.
void reset_bank_trunk_data(Bank &bank);
// Clear Current Bank: empties bank b (channels 0..100: freq "Empty", comment and fields 2..12 " "),
// its trunk data and talkgroups (reset_bank_trunk_data) and gives it its plain name ("Bank 3",
// "Dummy"). The search ranges belong to the scanner, not to a bank: they stay.
void clear_bank(Memory &mem, int b);

// The name File New gives a bank: "Bank 1".."Bank 10", "Dummy".
QString plain_bank_name(int b);

// A new table: every channel of every bank empty (freq "Empty", field 0 one blank, the rest and
// the comment empty) and every bank's trunk data reset. Bank names and search ranges are kept.
void reset_for_new_table(Memory &mem);

class TableSession;

// The document: one scanner memory plus what the main window keeps about it.
class Document
{
public:
    Document();

    Memory mem;
    int subModel = 0; // 0 PRO-433, 1 PRO-528, 2 PRO-2051
    QString fileName = QStringLiteral("Untitled");
    int currentBank = 0;

    // The tables differ from what was saved or opened. Derived from the undo history by the table
    // session, which alone may set it.
    bool modified() const { return m_modified; }
    class SessionKey
    {
        friend class TableSession;
        SessionKey() = default;
    };
    void setModified(bool modified, SessionKey) { m_modified = modified; }

    Bank &bank(int b) { return mem.banks[size_t(b)]; }
    const Bank &bank(int b) const { return mem.banks[size_t(b)]; }
    Channel &channel(int ch, int b) { return mem.banks[size_t(b)].channels[size_t(ch)]; }
    const Channel &channel(int ch, int b) const
    {
        return mem.banks[size_t(b)].channels[size_t(ch)];
    }

    // A cell: field 0..12, channel 0..100, bank 0..10; out-of-range reads give "".
    QString cell(int field, int ch, int b) const;
    bool is_empty(int ch, int b) const;

    // Every cell of the memory table empty (the state at start-up).
    void empty_all_cells();
    // Default bank names "Bank: 1".."Bank: 10", "Dummy".
    void set_default_bank_names();
    // Default scan list names "Bank b List k" for lists 1..9 of every real bank; list 10 empty.
    void set_default_scanlist_names();

    static QString default_bank_name(int b);
    // Tab caption: "1: " + name .. "10: " + name; the Dummy tab shows the name alone.
    QString tab_caption(int b) const;

private:
    bool m_modified = false;
};

// File New: a new table (reset_for_new_table), all search ranges emptied, the bank names "Bank
// 1".."Bank 10" and "Dummy", and the name "Untitled".
void file_new_table(Document &doc);

} // namespace jov
