#pragma once

#include "core/document.h"

#include <QString>
#include <QStringList>

namespace jov {

// The data kinds the bank manager copies, moves or swaps between two banks.
enum BankKind { BankKindChannels = 1, BankKindTrunk = 2, BankKindTalkgroups = 4 };
constexpr int BankKindAll = BankKindChannels | BankKindTrunk | BankKindTalkgroups;

enum class TransferOp { Copy, Move, Swap };

// One channel to another (channel mode): fields 1..12 and the comment, which belongs to its
// channel. Move empties the source (fields 1..12 and the comment); field 0 never moves.
// False (and nothing changed) when both are the same channel or an index is out of range.
bool transfer_channel(Memory &mem, TransferOp op, int srcBank, int srcChannel, int dstBank,
                      int dstChannel);

// One bank to another (bank mode), for each kind in `kinds`:
//   channels: fields 1..12 and comments of channels 1..100, and the bank name with `includeName`;
//   talkgroups: the five fields of entries 1..100 and the list tags 0..9;
//   trunk: trunk_params, trunk_settings 0..9 and trunk_type (Move leaves the source type "0").
// False (and nothing changed) when source and target are the same bank or out of range.
bool transfer_bank(Memory &mem, TransferOp op, int kinds, int srcBank, int dstBank,
                   bool includeName);

// The items of the bank manager's lists.
// Channel mode: channels 1..100 of `bank` ("105 : 146.5200 - FIRE", "106 : Empty"), or with
// `allBanks` the channels of banks 0..10 in order, each prefixed "Bank 1 - " .. "Dummy - ".
QStringList channel_list_items(const Memory &mem, int bank, bool allBanks);
// List position -> (bank, channel) for the channel lists above.
void channel_of_list_position(int position, int bank, bool allBanks, int *outBank, int *outChannel);
// Bank mode: "1: <name> " for a bank with data, "1: <name>  -  EMPTY" without; the Dummy bank
// last as "Dummy: <name>" with the same mark.
QStringList bank_list_items(const Memory &mem);

// Bank names of the bank tag dialog.
// clean_bank_name: "," and the double quote become "_", then every character below 32 or
// above 122 is dropped.
QString clean_bank_name(const QString &text);
// "Left": the first 16 characters without surrounding blanks.
QString left_bank_name(const QString &text);
// "Center": as Left, then a text of 1..15 characters gets floor((16 - length) / 2) blanks in front.
QString center_bank_name(const QString &text);
// "Ok": the stored form of a box (an empty box becomes one blank; cut to 16; cleaned).
QString stored_bank_name(const QString &box);

} // namespace jov
