#pragma once

#include "core/document.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace jov {

// The records a send carries, built from the tables before and during the transfer.
struct SendRecords
{
    std::array<QString, 1001> channel;   // channel_send_records, channel number 1..1000
    std::array<QString, 1000> talkgroup; // talkgroup_send_records, slot 0..999
    std::array<QString, 10> bankTrunk;   // bank_trunk_records
    std::array<QString, 10> chainSearch; // chain_search_records
};

// "S" when the field is "1", "R" otherwise.
QChar flag_letter(const QString &field);

// The channel record of channel number n. The frequency cell is trimmed and left in the padded
// fixed form (0146.5200); the record carries the nine-character form.
QString channel_record(int n, Channel &ch);

// The ID a talkgroup entry is sent with, by the bank's trunk type (the result is stored back).
QString send_talkgroup_id(const QString &id, int trunkType);

// The talkgroup record of slot k (bank k / 100, entry k % 100 + 1); without the "^E" field and
// what follows when the ID is empty.
QString talkgroup_record(int k, const TalkgroupEntry &entry);

// build_send_records: fills the channel and talkgroup records of banks 0..9 and empties the trunk
// and chain-search records. Frequency cells and talkgroup IDs are rewritten in place as sending
// requires. Returns the bytes of "sendtest433.txt" (one CR LF line per talkgroup slot).
QByteArray build_send_records(Memory &mem, SendRecords &records);

// build_send_records, then its trace written to "sendtest433.txt" in `settingsFolder` (replacing
// the file; nothing is written when the folder is empty). The records are built either way; false
// with `error` set when the trace could not be written.
bool prepare_send(Memory &mem, SendRecords &records, const QString &settingsFolder,
                  QString *error = nullptr);

// create_tsysdata: the trunk settings record of bank b (0..9), storing back the cells it formats.
QString create_tsysdata(Bank &bank, int b);

// The chain-search record of range r (1..10); both cells are left in their padded form.
QString chain_search_record(SearchRange &range, int r);
// A range is sent only when both its frequencies are above 0.
bool chain_search_complete(const SearchRange &range);

} // namespace jov
