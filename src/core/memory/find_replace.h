#pragma once

#include "core/document.h"

#include <QList>
#include <QString>

namespace jov {

// One search of the Find dialog.
struct FindQuery
{
    QString text;
    bool comments = false; // true: the tag, ignoring case; false: the frequency, case-sensitive
    bool allBanks = false; // true: channel numbers 1..1000; false: channels 1..100 of `bank`
    int bank = 0;
};

struct FindHit
{
    int position = 0; // 0: nothing found, the next search starts again from the top
    int bank = 0;
    int channel = 0;
    int channelNumber() const { return channel_number(bank, channel); }
};

// The next channel after `lastPosition` (0 = from the start) whose frequency or tag contains the
// text. Positions are channel indexes 1..100 for one bank and channel numbers 1..1000 for all
// banks. Empty channels show nothing in the grid and are never reported.
FindHit find_next(const Memory &mem, const FindQuery &query, int lastPosition);

// A new tag for one channel of Find and Replace Tag.
struct TagReplacement
{
    int bank = 0;
    int channel = 0;
    QString tag;
};

// The channels 1..100 of `bank`, or of banks 0..9 with `allBanks`, whose tag is not empty and
// contains `find` (case-sensitive): the first occurrence replaced, the result cut to 16 characters.
// An empty `find` matches nothing.
QList<TagReplacement> tag_replacements(const Memory &mem, const QString &find,
                                       const QString &replaceWith, bool allBanks, int bank);
void apply_tag_replacements(Memory &mem, const QList<TagReplacement> &list);

} // namespace jov
