#pragma once

#include "core/document.h"

#include <QString>
#include <QStringList>

#include <array>

namespace jov {

struct ReadReplies;

// What a send carries, part by part, in the order the send sequence goes: the chain-search
// ranges, the trunk settings of each bank, the channels of each bank, the talkgroups of each bank
// (only a bank with a trunked system has talkgroups sent). Every part is whole: a bank's channels
// are its hundred records, never some of them.
struct SendParts
{
    bool chain = false;
    std::array<bool, RealBankCount> trunk{};
    std::array<bool, RealBankCount> channels{};
    std::array<bool, RealBankCount> talkgroups{};

    // Everything the ticked banks and kinds name.
    static SendParts of(const std::array<bool, RealBankCount> &banks, bool freqs, bool trunk,
                        bool chain);
    bool empty() const;
    // The banks any part touches.
    std::array<bool, RealBankCount> banks() const;
    bool operator==(const SendParts &) const = default;
};

// Where a send stood when it ended: the stage, the bank (0..9) and how many records of the stage's
// current bank (or chain-search ranges) had gone out.
struct SendPosition
{
    enum class Stage { NotStarted, Chain, Trunk, Channels, Talkgroups, Done };
    Stage stage = Stage::NotStarted;
    int bank = 0;
    int recordsSent = 0;
};

// The parts still to send after a send of `parts` stopped at `pos`: the part in flight again from
// its first record, then everything after it.
SendParts remaining_parts(const SendParts &parts, const SendPosition &pos);

// The memory as the send will leave it: the trunk settings and search ranges put into the forms
// their records carry, as the send sequence does on its way (channels and talkgroups are put into
// theirs when the records are built).
Memory memory_as_sent(const Memory &mem);

// Send changes only: of `ticked`, the parts where what a read brought back (`readBack`, read into
// an empty table from `replies`) differs from what the scanner keeps of `asSent` (memory_as_sent).
// A part whose reply did not come (or came garbled) counts as different. A bank's trunk settings
// and talkgroups go together: either of them differing sends both.
SendParts changed_parts(const Memory &asSent, const Memory &readBack, const ReadReplies &replies,
                        const SendParts &ticked);

// The lines a send of changes only tells after its read:
// "Already on the scanner: banks 1, 2, 4-10, search ranges." and "Sending: bank 3 channels."
// (or that nothing differs).
QStringList changes_found_lines(const SendParts &ticked, const SendParts &changed);

// "banks 1, 2, 4-10" / "bank 3".
QString bank_list_text(const std::array<bool, RealBankCount> &banks);

// What a send that stopped before its end left on the scanner, in the user's words: what reached
// it, what did not, that its memory is now mixed, and what to do.
QString cut_off_text(const SendParts &parts, const SendPosition &pos);

// Before a send: "Full send about 8 min 20 s; changes only: read about 1 min 40 s, then what
// differs".
QString duration_text(qint64 ms);

// ------------------------------------------------------------------ resume record

// A send cut off before its end, kept in the settings folder so that it can be finished later.
struct ResumeRecord
{
    QString digest;   // document_digest of the document as it was sent
    QString document; // its file name, for the messages
    int model = 0;
    std::array<bool, RealBankCount> banks{}; // the ticked banks and kinds
    bool freqs = false;
    bool trunk = false;
    bool chain = false;
    SendParts remaining; // what is still to send
    QString reached;     // where it stopped, in words

    static QString fileName() { return QStringLiteral("sendresume.txt"); }
    // False when there is none (or it cannot be read).
    static bool load(const QString &settingsFolder, ResumeRecord &out);
    bool save(const QString &settingsFolder, QString *error = nullptr) const;
    static void clear(const QString &settingsFolder);
};

// Identifies the document a send carries: its channel data file bytes (as the send leaves it) and
// the model.
QString document_digest(const Memory &mem, int model);

namespace resumetext {
inline QString changed()
{
    return QStringLiteral(
        "The document changed since the send was cut off; send it again in full.");
}
} // namespace resumetext

} // namespace jov
