/*
 * Turns a transfer's pacing into a planned duration in milliseconds and tracks a running transfer
 * against that plan. planned_frame_ms weighs one logged frame by the form of its payload, and
 * planned_transfer_ms and planned_send_ms add up the same weights in advance for a whole
 * selection. A TransferProgress is begun with that total and then fed linkOpened, frame and
 * transferEnded in the order the session reports them. Each frame's weight is held as pending and
 * is credited only when the next frame goes out or the transfer ends. permille and remainingMs
 * read the credited amount against the total.
 */
#include "comms/transfer_progress.h"

#include "comms/records.h"
#include "comms/replies.h"
#include "core/memory/numbers.h"

#include <QRegularExpression>

namespace jov {

namespace {

qint64 reply_ms(int bytes)
{
    // Integer milliseconds, truncated: ReplyBytesPerSecond is 872, so a 436-byte reply is planned
    // at 500 ms.
    return qint64(bytes) * 1000 / ReplyBytesPerSecond;
}

qint64 bank_request_ms(const Pacing &p)
{
    // A channel bank request is planned with a bank gap on each side, its reply at line speed and
    // one poll; a group request has only one gap.
    return 2 * p.bankGapMs + reply_ms(BankReplyBytes) + p.pollMs;
}

qint64 group_request_ms(const Pacing &p)
{
    return p.bankGapMs + reply_ms(GroupReplyBytes) + p.pollMs;
}

} // namespace

qint64 planned_frame_ms(bool request, const QString &payload, const Pacing &p)
{
    // The patterns are static, so they are compiled once. Requests are a letter and digits only,
    // while records carry a "^" after their number.
    static const QRegularExpression requestForm(QStringLiteral("^([JBCI])[0-9]+$"));
    static const QRegularExpression channel(QStringLiteral("^C([0-9]+)\\^"));
    static const QRegularExpression talkgroup(QStringLiteral("^I([0-9]{3})\\^R([0-9]{2})"));
    static const QRegularExpression stage(QStringLiteral("^[JB][0-9]+\\^"));
    if (request) {
        const auto m = requestForm.match(payload);
        if (!m.hasMatch())
            return 0;
        // "C" is weighed as a channel bank request and "I" as a talkgroup group request; the other
        // accepted letters, "J" and "B", cost one stage wait.
        const QChar letter = m.captured(1).at(0);
        if (letter == u'C')
            return bank_request_ms(p);
        if (letter == u'I')
            return group_request_ms(p);
        return p.stageWaitMs;
    }
    if (stage.match(payload).hasMatch())
        return p.stageWaitMs;
    if (const auto m = channel.match(payload); m.hasMatch())
        return p.delay1Ms + (m.captured(1).toInt() % 100 == 1 ? p.bankGapMs : 0);
    if (const auto m = talkgroup.match(payload); m.hasMatch()) {
        // For example, "I011^R01" gives 11 % 10 == 1 and record 1, so this talkgroup record is the
        // first of its bank and adds the gap.
        const bool firstOfBank = m.captured(1).toInt() % 10 == 1 && m.captured(2).toInt() == 1;
        return p.delay1Ms + (firstOfBank ? p.bankGapMs : 0);
    }
    // Any other log entry weighs 0, and frame() then leaves its pending weight alone.
    return 0;
}

qint64 planned_transfer_ms(CommSession::Kind kind, const CommSession::Selection &sel,
                           const Memory &mem, const Pacing &p)
{
    // Detection is counted twice, which linkOpened credits, plus the closing stage wait, which
    // transferEnded credits.
    qint64 ms = 2 * qint64(p.detectWaitMs) + p.stageWaitMs;
    if (sel.chain) {
        if (kind == CommSession::Kind::Read) {
            ms += p.stageWaitMs; // one request brings all ten ranges
        } else {
            // A send carries only complete search ranges, so each of those costs one stage wait.
            for (const SearchRange &r : mem.searchRanges)
                if (chain_search_complete(r))
                    ms += p.stageWaitMs;
        }
    }
    for (int b = 0; b < RealBankCount; ++b) {
        if (!sel.banks[size_t(b)])
            continue;
        if (sel.trunk)
            ms += p.stageWaitMs;
        if (kind == CommSession::Kind::Send) {
            // A sent bank is one bank gap plus 100 record steps. Its talkgroups are counted only
            // when the bank has a trunk type above 0.
            const qint64 bankMs = p.bankGapMs + 100 * qint64(p.delay1Ms);
            if (sel.freqs)
                ms += bankMs;
            if (sel.trunk && num_value(mem.banks[size_t(b)].trunkType) > 0)
                ms += bankMs;
        } else if (kind == CommSession::Kind::Read) {
            if (sel.freqs)
                ms += bank_request_ms(p);
            // A read asks for ten talkgroup groups per bank, each weighed as a group request.
            if (sel.trunk)
                ms += 10 * group_request_ms(p);
        }
    }
    return ms;
}

qint64 planned_send_ms(const SendParts &parts, const Memory &mem, const Pacing &p)
{
    qint64 ms = 2 * qint64(p.detectWaitMs) + p.stageWaitMs;
    if (parts.chain)
        for (const SearchRange &r : mem.searchRanges)
            if (chain_search_complete(r))
                ms += p.stageWaitMs;
    // Uses the same per-bank weights as planned_transfer_ms, but every part is chosen bank by
    // bank.
    const qint64 bankMs = p.bankGapMs + 100 * qint64(p.delay1Ms);
    for (int b = 0; b < RealBankCount; ++b) {
        if (parts.trunk[size_t(b)])
            ms += p.stageWaitMs;
        if (parts.channels[size_t(b)])
            ms += bankMs;
        if (parts.talkgroups[size_t(b)] && num_value(mem.banks[size_t(b)].trunkType) > 0)
            ms += bankMs;
    }
    return ms;
}

qint64 estimate_remaining_ms(qint64 totalMs, qint64 doneMs, qint64 elapsedMs)
{
    const qint64 rest = qMax<qint64>(0, totalMs - doneMs);
    if (rest == 0)
        return 0;
    // Too little done to judge the pace: with a total of 60000 and 2000 done, 2000 * 20 < 60000,
    // so the plan's rest of 58000 is returned unscaled.
    if (doneMs <= 0 || doneMs * 20 < totalMs || elapsedMs <= 0)
        return rest;
    // The rest is scaled by the observed pace and rounded. With a total of 60000, 12000 done and
    // 15000 elapsed, 48000 * 15000 / 12000 gives 60000.
    return qint64(double(rest) * double(elapsedMs) / double(doneMs) + 0.5);
}

QString remaining_text(qint64 ms)
{
    // Rounds up to whole seconds, so any remainder shows at least "0:01"; 61001 ms becomes 62 s,
    // shown as "1:02".
    const qint64 s = (ms + 999) / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void TransferProgress::begin(qint64 plannedMs, const Pacing &pacing)
{
    m_pacing = pacing;
    m_total = plannedMs;
    m_done = 0;
    m_pending = 0;
}

void TransferProgress::credit(qint64 ms)
{
    // Credits are capped, so done never exceeds the total, even when the plan undercounts.
    m_done = qMin(m_total, m_done + ms);
}

void TransferProgress::linkOpened()
{
    // A frame still pending from before the link opened is settled first, then the detection time
    // is credited.
    credit(m_pending);
    m_pending = 0;
    credit(2 * qint64(m_pacing.detectWaitMs));
}

void TransferProgress::frame(bool request, const QString &payload)
{
    const qint64 ms = planned_frame_ms(request, payload, m_pacing);
    if (ms <= 0)
        return;
    // The previous frame counts as done only now that the next one has gone out; this frame's
    // weight waits.
    credit(m_pending);
    m_pending = ms;
}

void TransferProgress::transferEnded()
{
    // Settles the last frame together with the closing stage wait that the plan included.
    credit(m_pending + m_pacing.stageWaitMs);
    m_pending = 0;
}

int TransferProgress::permille() const
{
    if (m_total <= 0)
        return 0;
    // Integer division truncates, and the result is 0 when there is no plan.
    return int(m_done * 1000 / m_total);
}

} // namespace jov
