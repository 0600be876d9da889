#pragma once

#include "comms/comm_session.h"
#include "comms/pacing.h"
#include "core/document.h"

#include <QString>

namespace jov {

// Replies come at the line speed: 9600 baud, eleven bits a byte with two stop bits.
constexpr int ReplyBytesPerSecond = 9600 / 11;

// How long one frame of a transfer is planned to take, by the pacing: the wait after a chain-search
// or trunk record or request, one record step per channel or talkgroup record (plus the step that
// picks the bank before its first record), and for a channel bank or talkgroup group request the
// steps around it, the reply at the line speed and one receive check. `request`: a frame asking
// for data (read) rather than carrying it (send). Log entries that are no frame weigh nothing.
qint64 planned_frame_ms(bool request, const QString &payload, const Pacing &pacing);

// The planned length of a whole transfer: detection, every frame it will carry for `selection`
// over `mem` (a send skips incomplete search ranges and the talkgroups of banks without a trunked
// system), and the closing sequence.
qint64 planned_transfer_ms(CommSession::Kind kind, const CommSession::Selection &selection,
                           const Memory &mem, const Pacing &pacing);

// The planned length of a send of only some parts (send changes only, a resume).
qint64 planned_send_ms(const SendParts &parts, const Memory &mem, const Pacing &pacing);

// The time a transfer still needs when `doneMs` of `totalMs` planned milliseconds are behind it
// after `elapsedMs` on the clock: the plan's rest at the pace seen so far, once enough is done to
// judge that pace (a twentieth of the plan), the plan's rest as it stands before.
qint64 estimate_remaining_ms(qint64 totalMs, qint64 doneMs, qint64 elapsedMs);

// "1:05" for 65 seconds, "12:00" for 720; at least "0:01" while anything remains.
QString remaining_text(qint64 ms);

// Where a running transfer stands against its plan, fed with what the session reports. A frame
// counts as done when the next one goes out (a request is done once its reply came in).
class TransferProgress
{
public:
    // A new plan; a send followed by its verify read adds the read with addPlan.
    void begin(qint64 plannedMs, const Pacing &pacing);
    void addPlan(qint64 plannedMs) { m_total += plannedMs; }
    void linkOpened();
    void frame(bool request, const QString &payload);
    void transferEnded();

    qint64 totalMs() const { return m_total; }
    qint64 doneMs() const { return m_done; }
    // 0..1000.
    int permille() const;
    qint64 remainingMs(qint64 elapsedMs) const
    {
        return estimate_remaining_ms(m_total, m_done, elapsedMs);
    }

private:
    void credit(qint64 ms);

    Pacing m_pacing;
    qint64 m_total = 0;
    qint64 m_done = 0;
    qint64 m_pending = 0;
};

} // namespace jov
