// The scanner link against pro433-sim on a pseudo-terminal: a full send and a full read at
// delay1 = 25 ms with the program's own pacing otherwise, and how much each record step takes
// beyond its interval. Also the pure record building and reply parsing.
#include "comms/comm_session.h"
#include "comms/records.h"
#include "comms/replies.h"
#include "comms/serial_port.h"
#include "core/document.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace jov;

namespace {

// Fills every channel of every real bank with a frequency and a delay of "1", every talkgroup with
// an id of e * 7, each bank with a trunk type of b % 9, and the first search range. The bank sets
// the whole part of each frequency and c * 125, padded to four digits, sets the fraction: bank 2,
// channel 3 gives "152.0375".
Document bench_document()
{
    Document doc;
    doc.empty_all_cells();
    for (int b = 0; b < RealBankCount; ++b) {
        doc.bank(b).trunkType = QString::number(b % 9);
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            doc.channel(c, b)[FieldFreq] =
                QStringLiteral("%1.%2").arg(150 + b).arg(c * 125, 4, 10, QLatin1Char('0'));
            doc.channel(c, b)[FieldDelay] = QStringLiteral("1");
        }
        for (int e = 1; e <= TalkgroupsPerBank; ++e)
            doc.bank(b).talkgroups[size_t(e)][TgId] = QString::number(e * 7);
    }
    doc.mem.searchRanges[0] = {QStringLiteral("144"), QStringLiteral("148")};
    return doc;
}

// Runs the simulator as a child process for the life of the object and keeps in device the first
// line it prints, trimmed. device stays empty when no line arrives. The destructor kills the
// process and waits for it to exit.
struct Sim
{
    QProcess proc;
    QString device;
    Sim()
    {
        proc.start(QStringLiteral(JOV_BINARY_DIR "/tools/scanner-sim/pro433-sim"), {});
        proc.waitForStarted();
        // Waits in 2 s slices until a whole line can be read, and gives up as soon as one wait
        // brings no data.
        while (!proc.canReadLine() && proc.waitForReadyRead(2000)) {
        }
        device = QString::fromLocal8Bit(proc.readLine()).trimmed();
    }
    ~Sim()
    {
        proc.kill();
        proc.waitForFinished();
    }
};

// The link's timers and the port need an application object.
void ensure_app()
{
    // argc and argv are static because QCoreApplication keeps referring to them for its whole
    // life. The application is created once, only when no instance exists yet, and is never
    // deleted.
    static int argc = 1;
    static char name[] = "bench_comms";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app);
}

// Runs one transfer; fills the intervals between consecutive channel records (ms).
bool run_transfer(bool read, Memory &mem, SendRecords *records, std::vector<double> *intervals)
{
    // Each transfer starts its own simulator and port. An empty device means the simulator
    // reported none, and the run counts as failed.
    ensure_app();
    Sim sim;
    if (sim.device.isEmpty())
        return false;
    QtSerialPort port;
    CommSession session(port);
    Pacing pacing;
    // Only delay1 changes, to 25 ms; every other pacing value keeps its default.
    pacing.delay1Ms = 25;
    session.setPacing(pacing);
    CommSession::PortChoice choice;
    choice.device = sim.device;
    session.setPortChoice(choice);
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1;
    // Timestamps each written log entry that starts with 'C' and stores its gap to the previous
    // one in milliseconds. Read entries are ignored, and so is everything when no interval vector
    // is given.
    QObject::connect(&session, &CommSession::logged, [&](bool isRead, const QString &entry) {
        if (isRead || !intervals || !entry.startsWith(u'C'))
            return;
        const qint64 now = clock.nsecsElapsed();
        // Only steps within one bank: the 250 ms bank change is not a record interval.
        if (last >= 0 && (now - last) < 200'000'000)
            intervals->push_back((now - last) / 1e6);
        last = now;
    });
    QEventLoop loop;
    bool completed = false;
    // finished ends the local event loop, and only the Completed outcome counts as success.
    QObject::connect(&session, &CommSession::finished, &loop, [&](CommSession::Outcome o) {
        completed = o == CommSession::Outcome::Completed;
        loop.quit();
    });
    const bool started = read ? session.startRead(mem, CommSession::Selection())
                              : session.startSend(mem, *records, CommSession::Selection());
    if (!started)
        return false;
    // Ten-minute guard: if finished never arrives, the loop quits anyway and completed stays
    // false.
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    return completed;
}

void BM_FullSend(benchmark::State &state)
{
    for (auto _ : state) {
        Document doc = bench_document();
        SendRecords records;
        build_send_records(doc.mem, records);
        std::vector<double> intervals;
        if (!run_transfer(false, doc.mem, &records, &intervals)) {
            state.SkipWithError("send did not complete");
            return;
        }
        double sum = 0;
        for (double v : intervals)
            sum += v;
        // With no intervals the mean is 0, so the overhead counter then reads -25.
        const double mean = intervals.empty() ? 0 : sum / double(intervals.size());
        std::sort(intervals.begin(), intervals.end());
        state.counters["record_steps"] = double(intervals.size());
        // Overhead is the mean step minus the 25 ms delay1 that run_transfer sets.
        state.counters["overhead_ms_per_record"] = mean - 25.0;
        // The sorted list is indexed at size * 99 / 100, so 990 intervals give index 980.
        state.counters["p99_step_ms"] =
            intervals.empty() ? 0 : intervals[intervals.size() * 99 / 100];
    }
}
BENCHMARK(BM_FullSend)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_FullRead(benchmark::State &state)
{
    for (auto _ : state) {
        Document doc;
        doc.empty_all_cells();
        // Reads into an emptied document and collects no records or intervals.
        if (!run_transfer(true, doc.mem, nullptr, nullptr)) {
            state.SkipWithError("read did not complete");
            return;
        }
    }
}
BENCHMARK(BM_FullRead)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_BuildSendRecords(benchmark::State &state)
{
    // The document is built once, and each pass copies its memory so that build_send_records
    // always starts from the same input.
    const Document doc = bench_document();
    for (auto _ : state) {
        Memory mem = doc.mem;
        SendRecords records;
        benchmark::DoNotOptimize(build_send_records(mem, records));
    }
}
BENCHMARK(BM_BuildSendRecords)->Unit(benchmark::kMillisecond);

void BM_ApplyFullRead(benchmark::State &state)
{
    // Replies as the simulator gives them, parsed into a memory.
    ReadReplies r;
    // Ten banks of 100 channel replies each, numbered C0001 to C1000 across the banks (b * 100 +
    // c, padded to four digits), plus one trunk reply per bank named B1 to B10.
    for (int b = 0; b < 10; ++b) {
        QString bank;
        for (int c = 1; c <= 100; ++c)
            bank += QStringLiteral("\x81\x1f\x01\x00C%1^F0151.2500^LR^HR^PR^DS\x00\x0d")
                        .arg(b * 100 + c, 4, 10, QLatin1Char('0'));
        r.banks[size_t(b)] = bank;
        r.trunk[size_t(b)] = QStringLiteral("B%1^HM2^LR^uS^tR^TS^c1^").arg(b + 1);
    }
    // 100 groups of 10 replies each; group and slot are padded to three and two digits, so group
    // 7, slot 3 gives I007 and R03.
    for (int g = 1; g <= 100; ++g) {
        QString group;
        for (int s = 1; s <= 10; ++s)
            group += QStringLiteral("\x81\x19\x04\x00I%1^R%2^E000123^LR^PR\x00\x0d")
                         .arg(g, 3, 10, QLatin1Char('0'))
                         .arg(s, 2, 10, QLatin1Char('0'));
        r.groups[size_t(g)] = group;
    }
    for (auto _ : state) {
        // A fresh Memory each pass, so apply_read never starts from the previous pass's result.
        Memory mem;
        apply_read(mem, r);
        benchmark::DoNotOptimize(mem);
    }
}
BENCHMARK(BM_ApplyFullRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
