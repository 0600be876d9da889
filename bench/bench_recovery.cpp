// The recovery journal of a full table: built and written on the UI thread after a pause in
// typing, so it must stay well under a frame (goal: < 5 ms).
#include "core/document.h"
#include "core/files/recovery_journal.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace jov;

namespace {

// 1000 channels and 1000 talkgroups, every field set.
JournalContents full_journal()
{
    JournalContents c;
    for (int b = 0; b < RealBankCount; ++b) {
        Bank &bank = c.mem.banks[size_t(b)];
        bank.name = QStringLiteral("Bank: %1").arg(b + 1);
        for (int ch = 1; ch <= ChannelsPerBank; ++ch) {
            Channel &chan = bank.channels[size_t(ch)];
            chan[FieldFreq] =
                QStringLiteral("%1.%2").arg(140 + b * 40).arg(ch * 125, 4, 10, QLatin1Char('0'));
            chan[FieldTag] = QStringLiteral("Bank %1 chan %2").arg(b).arg(ch);
            for (int f = FieldMode; f < ChannelFieldCount; ++f)
                chan[f] = QString::number((ch + f) % 2);
            chan.comment = QStringLiteral("comment %1").arg(ch);
        }
        for (int e = 1; e <= TalkgroupsPerBank; ++e)
            bank.talkgroups[size_t(e)] = {QString::number(e * 16),
                                          QStringLiteral("Talkgroup %1").arg(e),
                                          QStringLiteral("0"), QStringLiteral("1"), QString()};
        bank.trunkType = QStringLiteral("4");
    }
    c.fileName = QStringLiteral("/home/user/My Scanner Data Files/JOV433/county.rsm");
    c.written = QDateTime::currentDateTime();
    return c;
}

void BM_journal_bytes(benchmark::State &state)
{
    const JournalContents c = full_journal();
    for (auto _ : state)
        benchmark::DoNotOptimize(journal_bytes(c));
}
BENCHMARK(BM_journal_bytes)->Unit(benchmark::kMillisecond);

// What the window does after a change: copy the tables, build the journal, write it safely.
void BM_write_full_journal(benchmark::State &state)
{
    QTemporaryDir dir;
    JournalSlot slot;
    if (!slot.claim(dir.path(), nullptr)) {
        state.SkipWithError("no journal slot");
        return;
    }
    const JournalContents full = full_journal();
    for (auto _ : state) {
        JournalContents c;
        c.mem = full.mem;
        c.fileName = full.fileName;
        c.written = QDateTime::currentDateTime();
        benchmark::DoNotOptimize(slot.write(c, nullptr));
    }
}
BENCHMARK(BM_write_full_journal)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
