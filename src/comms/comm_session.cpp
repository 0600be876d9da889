/*
 * Runs a transfer with the scanner over a serial port as a chain of timer steps rather than
 * blocking calls. after schedules the next single step, and every repeats one step until it is
 * stopped. openLink first finds the scanner, either by trying scanned ports in turn or by opening
 * the chosen one, and sends the identify frame. Once the reply names a known model, it runs the
 * send chain (chain search, trunk, channel banks, talkgroup banks) or the read chain (chain
 * search, trunk, channel banks, talkgroup groups). A read asks once more for a spoilt reply and
 * then leaves that item out. A transfer ends through finishTransfer, which sends the closing frame
 * and applies a read, or through fail; both emit finished. m_cancel, m_running and m_stopping are
 * shared by every step to tell whether it may still act.
 */
#include "comms/comm_session.h"

#include "comms/frame.h"
#include "comms/serial_port.h"
#include "core/memory/numbers.h"

#include <QDir>
#include <QFile>

namespace jov {

CommSession::CommSession(SerialPort &port, QObject *parent) : QObject(parent), m_port(port)
{
    // m_step runs one pending step once, while m_tick repeats for record-by-record sending and
    // polling.
    m_step.setSingleShot(true);
    m_step.setTimerType(Qt::PreciseTimer);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_step, &QTimer::timeout, this, [this] {
        // The step is moved out and cleared before it runs. When the step calls after(), the new
        // step lands in m_stepFn without destroying the closure that is still running.
        Step fn = std::move(m_stepFn);
        m_stepFn = nullptr;
        if (fn)
            fn();
    });
    connect(&m_tick, &QTimer::timeout, this, [this] {
        // A copy: the step may end the transfer, which clears m_tickFn under it.
        const Step fn = m_tickFn;
        if (fn)
            fn();
    });
    // Port events are passed on unchanged, and a lost connection ends a running transfer through
    // onConnectionLost.
    connect(&m_port, &SerialPort::commEvent, this, &CommSession::commEvent);
    connect(&m_port, &SerialPort::connectionLost, this, &CommSession::onConnectionLost);
}

CommSession::~CommSession()
{
    // Stops both timers so that no queued step runs against a session that is being destroyed.
    stopSteps();
}

void CommSession::setDebug(bool on)
{
    m_debug = on;
    // The debug folder is created as soon as debugging is turned on, provided the settings folder
    // is known.
    if (on && !m_settingsFolder.isEmpty())
        QDir().mkpath(m_settingsFolder + QStringLiteral("/debug"));
}

void CommSession::after(int ms, Step step, bool closing)
{
    // Once the closing sequence runs, a step that was still on its way (a port error can end a
    // transfer in the middle of a step) must not replace it.
    if (m_stopping && !closing)
        return;
    // Only one step is pending at a time: a new call replaces the pending step and restarts the
    // timer. A negative delay runs it as soon as the event loop allows.
    m_stepFn = std::move(step);
    m_step.start(qMax(0, ms));
}

void CommSession::every(int ms, Step step)
{
    // Refused once the transfer is closing or cancelled. The interval is at least 1 ms, and a new
    // call replaces the repeating step.
    if (m_stopping || m_cancel)
        return;
    m_tickFn = std::move(step);
    m_tick.start(qMax(1, ms));
}

void CommSession::stopSteps()
{
    m_step.stop();
    m_tick.stop();
    m_stepFn = nullptr;
    m_tickFn = nullptr;
}

QByteArray CommSession::input()
{
    // Takes everything the port holds and counts it in m_bytesReceived. The drains that happen
    // while switching ports call m_port.input() directly and are not counted.
    const QByteArray b = m_port.input();
    m_bytesReceived += b.size();
    return b;
}

qint64 CommSession::bytesWaiting() const
{
    // Counts the bytes waiting without taking them, so a poll can watch a reply grow.
    return m_port.inBufferCount();
}

void CommSession::setStatus(const QString &s)
{
    emit statusChanged(s);
}

void CommSession::debugWrite(const QString &name, const QByteArray &bytes, bool append)
{
    // Does nothing unless debugging is on and a settings folder is set. A file that cannot be
    // opened is skipped without a message.
    if (!m_debug || m_settingsFolder.isEmpty())
        return;
    QDir().mkpath(m_settingsFolder + QStringLiteral("/debug"));
    QFile f(m_settingsFolder + QStringLiteral("/debug/") + name);
    if (f.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void CommSession::read_data(int type, const QString &payload)
{
    // The request is logged even when the port is closed, but it is sent only on an open port,
    // framed as a request.
    m_readLog << payload;
    emit logged(true, payload);
    debugWrite(QStringLiteral("readlog.txt"), payload.toLatin1() + "\r\n", true);
    if (m_port.isOpen())
        m_port.output(build_frame(type, DirRequest, payload));
}

void CommSession::send_data(int type, const QString &payload)
{
    // Same as read_data, but the frame is directed to the scanner.
    m_sendLog << payload;
    emit logged(false, payload);
    debugWrite(QStringLiteral("sendlog.txt"), payload.toLatin1() + "\r\n", true);
    if (m_port.isOpen())
        m_port.output(build_frame(type, DirToScanner, payload));
}

bool CommSession::names_scanner(const QString &reply)
{
    // The reply counts as a scanner when it contains any of these model names anywhere in the
    // text.
    for (const char *name : {"PRO-433", "PRO-528", "PRO-2051", "PRO-137"})
        if (reply.contains(QLatin1String(name)))
            return true;
    return false;
}

// ---------------------------------------------------------------- ports and detection

std::array<bool, 19> CommSession::scanports()
{
    // Slot n-1 stands for port number n, 1..19. The open port is drained and closed first, because
    // each device is opened and closed here only to test it.
    std::array<bool, 19> available{};
    if (m_port.isOpen()) {
        m_port.input();
        m_port.close();
    }
#ifdef Q_OS_WIN
    const QStringList ports;
#else
    // On Windows the list stays empty, because port_device(n) names each device. Elsewhere slot
    // n-1 takes the nth listed system port and stays empty when fewer ports exist.
    const QStringList ports = system_serial_ports();
#endif
    for (int n = 1; n <= 19; ++n) {
#ifdef Q_OS_WIN
        const QString device = port_device(n);
#else
        const QString device = ports.value(n - 1);
#endif
        // The names are kept so that openLink tries the very devices this scan opened.
        m_scannedDevices[size_t(n - 1)] = device;
        if (device.isEmpty())
            continue;
        m_port.setDevice(device);
        if (m_port.open() == PortOk) {
            available[size_t(n - 1)] = true;
            m_port.close();
        }
    }
    m_lastScan = available;
    emit portsScanned();
    return available;
}

void CommSession::openLink(Step onOpen)
{
    if (m_choice.autodetect) {
        emit logCleared();
        setStatus(QStringLiteral("Start"));
        // m_connected stays false until identify finds the scanner on one of the candidates.
        m_connected = false;
        const std::array<bool, 19> available = scanports();
        QStringList candidates;
        // A device typed under "other:" is where the user expects the scanner: try it first.
        if (!m_choice.device.isEmpty())
            candidates << m_choice.device;
        // The devices the scan opened, by the names it found them under (a second listing
        // could number them differently if a device came or went meanwhile).
        for (int n = 1; n <= 19; ++n)
            if (available[size_t(n - 1)]) {
                const QString d = m_scannedDevices[size_t(n - 1)];
                if (!candidates.contains(d))
                    candidates << d;
            }
        // With no candidates, autodetectFrom fails at once with NotDetected.
        autodetectFrom(candidates, 0, std::move(onOpen));
    } else {
        openManual(std::move(onOpen));
    }
}

void CommSession::openManual(Step onOpen)
{
    emit logCleared();
    setStatus(QStringLiteral("Start"));
    // Set before the port is opened and set back to false on each failure path below.
    m_connected = true;
    // A device typed by the user takes the place of the numbered port.
    const QString device =
        m_choice.device.isEmpty() ? port_device(m_choice.number) : m_choice.device;
    if (m_port.isOpen()) {
        m_port.input();
        m_port.close();
    }
    // DTR, RTS and the line settings are applied before the open, so they take effect on it.
    m_port.setDtr(m_choice.dtr);
    m_port.setRts(m_choice.rts);
    m_port.setSettings(m_choice.settings);
    m_port.setDevice(device);
    // Remembered so that finishTransfer can reopen this device to send the closing frame.
    m_lastDevice = device;
    const int err = m_port.open();
    if (err != PortOk) {
        m_connected = false;
        setStatus(linktext::selectDifferent());
        // A port in use gets its own message. Any other open error is reported as not available.
        fail(Outcome::PortFailed, err == PortInUse ? linktext::inUse() : linktext::notAvailable());
        return;
    }
    m_device = device;
    // When no known model answers, the port is closed and the reply is written over comid.txt, so
    // the user can see what came back. The session then fails with NotDetected.
    identify(std::move(onOpen), [this, device] {
        m_connected = false;
        m_port.close();
        if (!m_settingsFolder.isEmpty()) {
            QFile f(m_settingsFolder + QStringLiteral("/comid.txt"));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(m_identifyReply.toLatin1() + "\r\n");
        }
        fail(Outcome::NotDetected, linktext::notDetected());
    });
}

// Tries the candidates from index onward. It returns as soon as one opens and identify is
// scheduled, and identify's onMissing resumes at index + 1 through the timer rather than the call
// stack.
void CommSession::autodetectFrom(const QStringList &candidates, int index, Step onOpen)
{
    for (; index < candidates.size(); ++index) {
        if (m_cancel)
            return;
        if (m_port.isOpen()) {
            m_port.input();
            m_port.close();
        }
        m_port.setDtr(m_choice.dtr);
        m_port.setRts(m_choice.rts);
        m_port.setSettings(m_choice.settings);
        m_port.setDevice(candidates.at(index));
        if (m_port.open() != PortOk)
            continue; // busy or missing ports are skipped without a word
        m_lastDevice = candidates.at(index);
        m_device = candidates.at(index);
        identify(
            [this, onOpen] {
                m_connected = true;
                onOpen();
            },
            [this, candidates, index, onOpen] {
                m_port.close();
                autodetectFrom(candidates, index + 1, onOpen);
            });
        return;
    }
    // Reached only when every remaining candidate failed to open.
    fail(Outcome::NotDetected, linktext::notDetected());
}

void CommSession::identify(Step onFound, Step onMissing)
{
    // Waits detectWaitMs before sending the identify frame and detectWaitMs again before reading
    // the reply, so each candidate takes at least twice detectWaitMs.
    after(m_pacing.detectWaitMs, [this, onFound, onMissing] {
        if (m_cancel)
            return;
        setStatus(QStringLiteral("Checking scanner model"));
        if (m_port.isOpen())
            m_port.output(identify_frame());
        after(m_pacing.detectWaitMs, [this, onFound, onMissing] {
            if (m_cancel)
                return;
            m_identifyReply = reply_text(input());
            setStatus(QStringLiteral(">"));
            // The port must still be open when the reply is judged, as well as the reply naming a
            // model.
            if (m_port.isOpen() && names_scanner(m_identifyReply)) {
                emit linkOpened(m_device, m_identifyReply);
                onFound();
            } else {
                onMissing();
            }
        });
    });
}

void CommSession::fail(Outcome outcome, const QString &message)
{
    // Ends a session that never reached the closing sequence: no closing frame is sent. Clearing
    // m_kind and m_mem keeps applyRead from acting on this transfer later.
    stopSteps();
    m_running = false;
    m_kind = Kind::None;
    m_mem = nullptr;
    m_lastMessage = message;
    emit finished(outcome, message);
}

void CommSession::onConnectionLost(const QString &reason)
{
    // A lost connection outside a transfer, or during the closing sequence, is ignored.
    if (!m_running || m_stopping)
        return;
    // The system's own words ("Inappropriate ioctl for device") tell the user nothing; the
    // caller says what the transfer left on the scanner.
    Q_UNUSED(reason);
    finishTransfer(Outcome::ConnectionLost,
                   QStringLiteral("The connection to the scanner was lost: the cable came loose, "
                                  "the adapter was unplugged or the scanner was switched off. The "
                                  "transfer was stopped."));
}

// ---------------------------------------------------------------- stop and close

void CommSession::stop()
{
    // A second stop while the closing sequence runs does nothing.
    if (m_stopping)
        return;
    finishTransfer(Outcome::Stopped);
}

void CommSession::finishTransfer(Outcome outcome, const QString &message)
{
    if (m_stopping)
        return;
    // m_running stays true through the closing wait, so abort() can still cut it short.
    m_stopping = true;
    m_running = true;
    m_pendingMessage = message;
    stopSteps();
    // m_cancel makes any step that is still queued or running return at its next check.
    m_cancel = true;
    emit stopping();
    // A port that was closed, but not lost, is reopened so that the closing frame can still reach
    // the scanner.
    if (!m_port.isOpen() && !m_port.lost()) {
        // In manual mode with no device recorded yet, the device is worked out from the user's
        // choice, as openManual does.
        if (m_lastDevice.isEmpty() && !m_choice.autodetect)
            m_lastDevice =
                m_choice.device.isEmpty() ? port_device(m_choice.number) : m_choice.device;
        if (!m_lastDevice.isEmpty()) {
            m_port.setDevice(m_lastDevice);
            m_port.open();
        }
    }
    m_sendLog << QStringLiteral("stop comss");
    emit logged(false, QStringLiteral("stop comss"));
    // Whatever the scanner had sent is taken off, and counted, before the closing frame goes out.
    if (m_port.isOpen())
        input();
    if (m_port.isOpen())
        m_closingSent = m_port.output(closing_frame());
    // Runs before the port closes, so a read that was stopped, timed out or lost still applies
    // what arrived, and the note on what was left out joins the final message.
    applyRead();
    // closing=true lets after() accept this step although m_stopping is already set.
    after(
        m_pacing.stageWaitMs, [this, outcome] { closeAfterStop(outcome); }, true);
}

void CommSession::closeAfterStop(Outcome outcome)
{
    if (m_port.isOpen())
        m_port.close();
    // The final message is the one that finishTransfer stored, and it is emitted once with the
    // outcome passed in. m_cancel stays set until the next startSend or startRead.
    emit progressChanged(0);
    setStatus(linktext::endCommunication());
    m_connected = false;
    m_running = false;
    m_stopping = false;
    const QString message = m_pendingMessage;
    m_pendingMessage.clear();
    m_lastMessage = message;
    m_kind = Kind::None;
    emit finished(outcome, message);
}

void CommSession::abort()
{
    if (!m_running)
        return;
    // Without a closing sequence already running, finishTransfer first sends the closing frame and
    // applies the read. stopSteps then drops its delayed close, and the link closes now instead.
    if (!m_stopping)
        finishTransfer(Outcome::Stopped);
    stopSteps();
    closeAfterStop(Outcome::Stopped);
}

void CommSession::applyRead()
{
    // Only a read transfer that still holds its memory has anything to apply.
    if (m_kind != Kind::Read || !m_mem)
        return;
    QStringList dropped;
    if (m_replies.anything()) {
        emit aboutToApplyRead(m_replies);
        // Replies spoilt by a noisy line are left out; the user should know what was not read.
        apply_read(*m_mem, m_replies, &dropped);
        m_readApplied = true;
    }
    // Names that apply_read dropped are merged into the items already left out, without
    // duplicates.
    for (const QString &d : dropped)
        if (!m_leftOut.contains(d))
            m_leftOut << d;
    if (!m_leftOut.isEmpty()) {
        if (!m_pendingMessage.isEmpty())
            m_pendingMessage += u'\n';
        m_pendingMessage +=
            QStringLiteral("Not read: %1. The replies came garbled or incomplete (asked for "
                           "twice) over a noisy line; that data was left as it was. The read "
                           "is not complete: read again before you send it back.")
                .arg(m_leftOut.join(QStringLiteral(", ")));
    }
    // Cleared so that a read is applied at most once per transfer.
    m_mem = nullptr;
}

// ---------------------------------------------------------------- send

CommSession::Selection selection_of(const SendParts &parts)
{
    CommSession::Selection sel;
    sel.banks = parts.banks();
    sel.chain = parts.chain;
    // freqs is set when any bank has channels to send, and trunk when any bank has trunk settings
    // or talkgroups. For example, channels only in bank 3 give freqs true and trunk false.
    sel.freqs = sel.trunk = false;
    for (int b = 0; b < RealBankCount; ++b) {
        sel.freqs = sel.freqs || parts.channels[size_t(b)];
        sel.trunk = sel.trunk || parts.trunk[size_t(b)] || parts.talkgroups[size_t(b)];
    }
    return sel;
}

bool CommSession::startSend(Memory &mem, SendRecords &records, const Selection &selection)
{
    return startSend(
        mem, records,
        SendParts::of(selection.banks, selection.freqs, selection.trunk, selection.chain));
}

bool CommSession::startSend(Memory &mem, SendRecords &records, const SendParts &parts)
{
    // Refused while a transfer runs. The first send step, sendChain(1), runs only after openLink
    // finds the scanner.
    if (m_running)
        return false;
    m_kind = Kind::Send;
    m_mem = &mem;
    m_records = &records;
    m_parts = parts;
    m_pos = SendPosition();
    m_cancel = false;
    m_running = true;
    m_closingSent = false;
    m_readApplied = false;
    m_lastMessage.clear();
    openLink([this] { sendChain(1); });
    return true;
}

void CommSession::sendChain(int r)
{
    // Ranges 1..10. A record is built and stored for every range, even one that is not sent. Only
    // complete ranges are sent, and only when the chain part was chosen, one per step with
    // stageWaitMs between.
    for (; r <= 10; ++r) {
        if (m_cancel)
            return;
        SearchRange &range = m_mem->searchRanges[size_t(r - 1)];
        const QString rec = chain_search_record(range, r);
        m_records->chainSearch[size_t(r - 1)] = rec;
        if (chain_search_complete(range) && m_parts.chain) {
            // The position moves to the Chain stage only on the first range sent. Later ranges
            // just count up recordsSent.
            if (m_pos.stage != SendPosition::Stage::Chain)
                m_pos = {SendPosition::Stage::Chain, 0, 0};
            send_data(TypeChainSearch, rec);
            ++m_pos.recordsSent;
            after(m_pacing.stageWaitMs, [this, r] { sendChain(r + 1); });
            return;
        }
    }
    sendTrunk(0);
}

void CommSession::sendTrunk(int b)
{
    for (; b < RealBankCount; ++b) {
        if (m_cancel)
            return;
        // As in sendChain, the trunk record of every bank is stored, but only the chosen banks are
        // sent, one per step.
        const QString rec = create_tsysdata(m_mem->banks[size_t(b)], b);
        m_records->bankTrunk[size_t(b)] = rec;
        if (m_parts.trunk[size_t(b)]) {
            setStatus(QStringLiteral("Sending Tbank data:%1 /10").arg(b + 1));
            m_pos = {SendPosition::Stage::Trunk, b, 0};
            send_data(TypeTrunk, rec);
            m_pos.recordsSent = 1;
            after(m_pacing.stageWaitMs, [this, b] { sendTrunk(b + 1); });
            return;
        }
    }
    // -1 makes nextSendBank start its search at bank 0.
    m_bank = -1;
    after(m_pacing.bankGapMs, [this] { pickChannelBank(); });
}

int CommSession::nextSendBank(const std::array<bool, RealBankCount> &mask,
                              bool needsTrunkSystem) const
{
    // Finds the first bank after m_bank that is set in the mask and, when a trunk system is
    // needed, has a trunk type above 0. It returns RealBankCount when there is none. For example,
    // with m_bank -1 and only bank 2 set, it returns 2.
    int b = m_bank + 1;
    while (b < RealBankCount &&
           !(mask[size_t(b)] &&
             (!needsTrunkSystem || num_value(m_mem->banks[size_t(b)].trunkType) > 0)))
        ++b;
    return b;
}

int CommSession::nextSelectedBank(bool kindTicked, bool needsTrunkSystem) const
{
    // Searches like nextSendBank but over the read selection's banks. It returns RealBankCount at
    // once when that kind of data was not chosen.
    if (!kindTicked)
        return RealBankCount;
    int b = m_bank + 1;
    while (b < RealBankCount &&
           !(m_sel.banks[size_t(b)] &&
             (!needsTrunkSystem || num_value(m_mem->banks[size_t(b)].trunkType) > 0)))
        ++b;
    return b;
}

void CommSession::pickChannelBank()
{
    if (m_cancel)
        return;
    const int b = nextSendBank(m_parts.channels, false);
    if (b >= RealBankCount) {
        m_bank = -1;
        after(m_pacing.bankGapMs, [this] { pickTalkgroupBank(); });
        return;
    }
    m_bank = b;
    // Channel records are numbered 1..100 within a bank at m_bank * 100 + m_record, so bank index
    // 2 sends entries 201..300.
    m_record = 1;
    m_pos = {SendPosition::Stage::Channels, b, 0};
    setStatus(QStringLiteral("Sending channel bank data:%1 /10").arg(b + 1));
    every(m_pacing.delay1Ms, [this] { sendChannelRecord(); });
}

void CommSession::sendChannelRecord()
{
    if (m_cancel)
        return;
    input(); // anything the scanner says while we send is not used
    send_data(TypeChannel, m_records->channel[size_t(m_bank * 100 + m_record)]);
    m_pos.recordsSent = m_record;
    emit progressChanged(m_record);
    // After record 100 the repeating step stops, and the next bank is picked after bankGapMs.
    if (m_record >= 100) {
        m_tick.stop();
        after(m_pacing.bankGapMs, [this] { pickChannelBank(); });
        return;
    }
    ++m_record;
}

void CommSession::pickTalkgroupBank()
{
    if (m_cancel)
        return;
    // Talkgroups go only to chosen banks whose trunk type is above 0.
    const int b = nextSendBank(m_parts.talkgroups, true);
    if (b >= RealBankCount) {
        m_bank = RealBankCount;
        m_pos = {SendPosition::Stage::Done, RealBankCount, 0};
        finishTransfer(Outcome::Completed);
        return;
    }
    m_bank = b;
    // Talkgroup records are numbered 0..99 at m_bank * 100 + m_record, so bank index 2 sends
    // entries 200..299, while progress counts 1..100.
    m_record = 0;
    m_pos = {SendPosition::Stage::Talkgroups, b, 0};
    setStatus(QStringLiteral("Sending trunkdata:%1 /10").arg(b + 1));
    every(m_pacing.delay1Ms, [this] { sendTalkgroupRecord(); });
}

void CommSession::sendTalkgroupRecord()
{
    if (m_cancel)
        return;
    input();
    const QString &rec = m_records->talkgroup[size_t(m_bank * 100 + m_record)];
    // A record containing "^E" is sent as TypeTalkgroup, any other record as TypeTalkgroupEmpty.
    send_data(rec.contains(QLatin1String("^E")) ? TypeTalkgroup : TypeTalkgroupEmpty, rec);
    m_pos.recordsSent = m_record + 1;
    emit progressChanged(m_record + 1);
    if (m_record >= 99) {
        m_tick.stop();
        after(m_pacing.bankGapMs, [this] { pickTalkgroupBank(); });
        return;
    }
    ++m_record;
}

// ---------------------------------------------------------------- read

bool CommSession::startRead(Memory &mem, const Selection &selection)
{
    if (m_running)
        return false;
    m_kind = Kind::Read;
    m_mem = &mem;
    m_records = nullptr;
    m_sel = selection;
    m_cancel = false;
    m_running = true;
    m_closingSent = false;
    m_readApplied = false;
    m_lastMessage.clear();
    // The stored replies, the items left out and the retry flag start empty for each read.
    m_replies.clear();
    m_leftOut.clear();
    m_askedAgain = false;
    openLink([this] { readChain(); });
    return true;
}

void CommSession::readChain()
{
    if (m_cancel)
        return;
    if (!m_sel.chain) {
        readTrunk(0);
        return;
    }
    setStatus(QStringLiteral("Reading chain search data:1 /10"));
    read_data(TypeChainSearch, QStringLiteral("J1"));
    after(m_pacing.stageWaitMs, [this] {
        if (m_cancel)
            return;
        const QString reply = reply_text(input());
        // A reply that is not whole gets one more request through askAgain. When the retry fails
        // too, the chain search is left out and the read goes on.
        if (!chain_reply_whole(reply)) {
            if (askAgain(QStringLiteral("chain search"), [this] { readChain(); }))
                return;
            leaveOut(QStringLiteral("chain search"));
        } else {
            m_replies.chain = reply;
        }
        // Cleared after each item, whatever its outcome, so every item gets its own single retry.
        m_askedAgain = false;
        readTrunk(0);
    });
}

void CommSession::readTrunk(int b)
{
    for (; b < RealBankCount; ++b) {
        if (m_cancel)
            return;
        // A bank is read only when it is chosen and trunk data was chosen.
        if (!(m_sel.banks[size_t(b)] && m_sel.trunk))
            continue;
        m_readLog << QStringLiteral("Reading trunk");
        emit logged(true, QStringLiteral("Reading trunk"));
        setStatus(QStringLiteral("Reading bank data:%1 /10").arg(b + 1));
        read_data(TypeTrunk, QStringLiteral("B%1").arg(b + 1));
        after(m_pacing.stageWaitMs, [this, b] {
            if (m_cancel)
                return;
            const QByteArray reply = input();
            // The raw reply is written per bank, named with the zero-based bank index.
            debugWrite(QStringLiteral("trunkset%1.txt").arg(b), reply, false);
            const QString what = QStringLiteral("trunk bank %1").arg(b + 1);
            if (!trunk_reply_whole(reply_text(reply), b)) {
                if (askAgain(what, [this, b] { readTrunk(b); }))
                    return;
                leaveOut(what);
            } else {
                m_replies.trunk[size_t(b)] = reply_text(reply);
            }
            m_askedAgain = false;
            readTrunk(b + 1);
        });
        return;
    }
    m_bank = -1;
    after(m_pacing.bankGapMs, [this] { pickReadBank(); });
}

void CommSession::pickReadBank()
{
    if (m_cancel)
        return;
    const int b = nextSelectedBank(m_sel.freqs);
    if (b >= RealBankCount) {
        m_bank = -1;
        after(m_pacing.bankGapMs, [this] { pickReadGroupBank(); });
        return;
    }
    m_bank = b;
    setStatus(QStringLiteral("Reading channels cbank:%1 /10").arg(b + 1));
    after(m_pacing.bankGapMs, [this] { requestBank(); });
}

void CommSession::requestBank()
{
    if (m_cancel)
        return;
    // Asks for the bank starting at its first channel: bank index 2 asks "C201". Setting
    // m_lastCount to -1 makes the first poll count as a change, which restarts the silence clock.
    read_data(TypeChannel, QStringLiteral("C%1").arg(m_bank * 100 + 1));
    m_lastCount = -1;
    m_sinceChange.start();
    every(m_pacing.pollMs, [this] { pollBank(); });
}

bool CommSession::silentTooLong(qint64 count, const QString &what, int needed)
{
    // Each change in the byte count restarts the clock. Only a count that stays the same for
    // silenceTimeoutMs ends the transfer as TimedOut.
    if (count != m_lastCount) {
        m_lastCount = count;
        m_sinceChange.start();
        return false;
    }
    if (m_sinceChange.elapsed() < m_pacing.silenceTimeoutMs)
        return false;
    m_tick.stop();
    finishTransfer(
        Outcome::TimedOut,
        QStringLiteral(
            "No reply from the scanner for %1: %2 of %3 bytes received, nothing more for "
            "%4 seconds. Reading stopped.")
            .arg(what)
            .arg(count)
            .arg(needed)
            .arg(m_pacing.silenceTimeoutMs / 1000.0, 0, 'g', 3));
    return true;
}

// A reply has a known size; a line that keeps sending far beyond it is faulty. The read ends
// there and the bank or group keeps its content.
bool CommSession::overrun(qint64 count, const QString &what)
{
    // Beyond MaxReplyBytes the poll stops, the bytes are dropped and the transfer ends as Overrun.
    // Nothing of that item is stored, so the memory keeps what it had.
    if (count <= MaxReplyBytes)
        return false;
    m_tick.stop();
    input(); // what the port holds is dropped, not kept
    finishTransfer(
        Outcome::Overrun,
        QStringLiteral("The scanner sent more than %1 KB for %2 without end: the line is "
                       "faulty. Reading stopped; %2 keeps its content.")
            .arg(MaxReplyBytes / 1024)
            .arg(what));
    return true;
}

void CommSession::pollBank()
{
    if (m_cancel)
        return;
    const qint64 count = m_port.inBufferCount();
    const QString what = QStringLiteral("channel bank %1").arg(m_bank + 1);
    if (overrun(count, what))
        return;
    // A bank reply is taken once it holds at least BankReplyBytes and has not grown since the last
    // poll. A count that is still changing goes to silentTooLong, which records the change.
    if (count >= BankReplyBytes && count == m_lastCount) {
        m_tick.stop();
        const QByteArray reply = input();
        debugWrite(QStringLiteral("buffer%1.txt").arg(m_bank), reply, false);
        if (!channel_bank_reply_whole(reply_text(reply), m_bank)) {
            if (askAgain(what, [this] { requestBank(); }))
                return;
            leaveOut(what);
        } else {
            m_replies.banks[size_t(m_bank)] = reply_text(reply);
        }
        m_askedAgain = false;
        after(m_pacing.bankGapMs, [this] { pickReadBank(); });
        return;
    }
    silentTooLong(count, what, BankReplyBytes);
}

bool CommSession::askAgain(const QString &what, Step request)
{
    // Only one retry per item: on a second failure this returns false, and the caller leaves the
    // item out.
    if (m_askedAgain)
        return false;
    m_askedAgain = true;
    m_readLog << QStringLiteral("again: %1").arg(what);
    emit logged(true, m_readLog.last());
    // What is still on its way of the spoilt reply must not mix into the next one.
    after(m_pacing.bankGapMs, [this, request] {
        if (m_cancel)
            return;
        input();
        request();
    });
    return true;
}

void CommSession::leaveOut(const QString &what)
{
    if (!m_leftOut.contains(what))
        m_leftOut << what;
}

void CommSession::pickReadGroupBank()
{
    if (m_cancel)
        return;
    const int b = nextSelectedBank(m_sel.trunk);
    if (b >= RealBankCount) {
        m_bank = RealBankCount;
        finishTransfer(Outcome::Completed);
        return;
    }
    m_bank = b;
    // Bank b holds groups b * 10 + 1 to b * 10 + 10: bank index 0 holds 1..10, bank index 2 holds
    // 21..30.
    m_group = b * 10 + 1;
    setStatus(QStringLiteral("Reading TGid's bank:%1 /10").arg(b + 1));
    after(m_pacing.bankGapMs, [this] { requestGroup(); });
}

void CommSession::requestGroup()
{
    if (m_cancel)
        return;
    read_data(TypeTalkgroup, QStringLiteral("I%1").arg(m_group));
    m_lastCount = -1;
    m_sinceChange.start();
    every(m_pacing.pollMs, [this] { pollGroup(); });
}

void CommSession::pollGroup()
{
    if (m_cancel)
        return;
    const qint64 count = m_port.inBufferCount();
    const QString what =
        QStringLiteral("talkgroup group %1 (bank %2)").arg(m_group).arg(m_bank + 1);
    if (overrun(count, what))
        return;
    // Unlike pollBank, a group reply is taken as soon as it reaches GroupReplyBytes, without
    // waiting for it to stop growing.
    if (count >= GroupReplyBytes) {
        m_tick.stop();
        const QByteArray reply = input();
        debugWrite(QStringLiteral("bufferid%1.txt").arg(m_group), reply, false);
        const QString group = QStringLiteral("talkgroup group %1").arg(m_group);
        if (!group_reply_whole(reply_text(reply), m_group)) {
            if (askAgain(group, [this] { requestGroup(); }))
                return;
            leaveOut(group);
        } else {
            m_replies.groups[size_t(m_group)] = reply_text(reply);
        }
        m_askedAgain = false;
        // Counts 10..100 in steps of ten within the bank: group 21 gives 10 and group 30 gives
        // 100.
        emit progressChanged((m_group - 1) % 10 * 10 + 10);
        // After the bank's tenth group, the next chosen bank is picked; otherwise the next group
        // is asked for after bankGapMs.
        if (m_group >= m_bank * 10 + 10) {
            after(m_pacing.bankGapMs, [this] { pickReadGroupBank(); });
        } else {
            ++m_group;
            after(m_pacing.bankGapMs, [this] { requestGroup(); });
        }
        return;
    }
    silentTooLong(count, what, GroupReplyBytes);
}

} // namespace jov
