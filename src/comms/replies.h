#pragma once

#include "core/document.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace jov {

// Byte counts a read waits for before it takes a reply.
constexpr int BankReplyBytes = 3310; // one channel bank
constexpr int GroupReplyBytes = 283; // one talkgroup group of ten entries
// Far more than any reply: a line that sends this much for one request is faulty.
constexpr int MaxReplyBytes = 64 * 1024;

// Replies are searched as text, one character per received byte.
inline QString reply_text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

// The parsers below take the fields of the records they find. A field ends at the next "^" and
// holds only what a field can: printable ASCII but quotes and commas. A record with any other
// character in a field (a noisy line) is skipped as if its marker were missing and counted in
// *rejected.

// The ten chain-search ranges from the reply to "J1"; ranges whose marker is missing keep
// their values.
void parse_chain_search_reply(const QString &reply,
                              std::array<SearchRange, SearchRangeCount> &ranges,
                              int *rejected = nullptr);

// trunk_type of a trunk reply by its markers; 0 when none is found.
int trunk_type_of_reply(const QString &reply);

// The trunk settings of one bank from its reply: type, control channel, status bit, end code,
// EDACS ID format, fleet-map block codes and band plans. The bank's trunk data are expected to be
// reset before.
void parse_trunk_reply(const QString &reply, Bank &bank, int *rejected = nullptr);

// filter_freqs for the channel numbers firstN..lastN: each channel whose record marker is found
// in `text` is set from its record; the others are left as they are.
void filter_freqs(const QString &text, Memory &mem, int firstN = 1, int lastN = 1000,
                  int *rejected = nullptr);

// filter_ids for groups firstG..lastG (1..100), by the trunk type each bank has in `mem`.
void filter_ids(const QString &text, Memory &mem, int firstG = 1, int lastG = 100,
                int *rejected = nullptr);

// Whether a reply came whole: every record the request asks for is there, in its form, with
// nothing in its fields that a field cannot hold. A noisy line that spoils a marker or a flag
// letter would otherwise leave a channel "Empty" or a flag cleared without a word.
// Chain search: all ten ranges. Trunk bank b (0..9): its "B" record. Channel bank b (0..9): its
// hundred records, each C nnnn ^F (nine characters) ^L ^H ^P ^D with S or R. Talkgroup group g
// (1..100): its ten records, each either without an ID or with ^E (six characters) ^L ^P.
bool chain_reply_whole(const QString &reply);
bool trunk_reply_whole(const QString &reply, int b);
bool channel_bank_reply_whole(const QString &reply, int b);
bool group_reply_whole(const QString &reply, int g);

// A bank as a read leaves it before its records are parsed: every channel "Empty", every other
// field and the comment empty.
void empty_bank_for_read(Bank &bank);

// The trunk data a read replaces for a bank whose trunk reply arrived: type "0", settings,
// params and list tags empty. Talkgroup entries are left alone (they are replaced group by group).
void reset_trunk_for_read(Bank &bank);

// Everything a read has received. A reply that did not arrive is absent, and the tables it would
// have filled keep their content.
struct ReadReplies
{
    std::optional<QString> chain;                   // reply to "J1"
    std::array<std::optional<QString>, 10> trunk;   // replies to "B1".."B10"
    std::array<std::optional<QString>, 10> banks;   // complete channel bank replies
    std::array<std::optional<QString>, 101> groups; // complete talkgroup group replies, 1..100

    bool anything() const;
    void clear() { *this = ReadReplies(); }
};

// Replies with a record whose fields hold characters no field can (a noisy line) count as not
// received: the result keeps the others. `dropped`, when given, names each one left out
// ("chain search", "trunk bank 3", "channel bank 2", "talkgroup group 15").
ReadReplies readable_replies(const ReadReplies &replies, QStringList *dropped = nullptr);

// Changes the tables from what was received, in the order a read fills them: chain search, trunk
// settings, channels, talkgroups. Unreadable replies are left out first (readable_replies); when
// `dropped` is given it names them.
void apply_read(Memory &mem, const ReadReplies &replies, QStringList *dropped = nullptr);

// A read on its own, as it came from the scanner: an empty table with the default bank names and
// what was received applied.
Memory read_memory(const ReadReplies &replies);

} // namespace jov
