// Core figures: the table check over the whole memory, writing and reading a full file.
#include "core/document.h"
#include "core/files/channel_file.h"
#include "core/memory/freq_rules.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace jov;

namespace {

// 1000 channels and 1000 talkgroups, every field set.
Memory full_memory()
{
    // Each bank's frequencies start at 140 + 40 * bank, with c * 125 as a four-digit fraction:
    // bank 1, channel 2 gives "180.0250". The fields from FieldAttenuator to FieldPriority
    // alternate between 0 and 1 by (c + f) % 2.
    Document doc;
    for (int b = 0; b < RealBankCount; ++b) {
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            Channel &ch = doc.channel(c, b);
            ch[FieldFreq] = QStringLiteral("%1.%2").arg(140 + b * 40).arg(c * 125, 4, 10, QLatin1Char('0'));
            ch[FieldTag] = QStringLiteral("Bank %1 chan %2").arg(b).arg(c);
            ch[FieldMode] = QStringLiteral("1");
            ch[FieldTone] = QString::number(c);
            for (int f = FieldAttenuator; f <= FieldPriority; ++f)
                ch[f] = QString::number((c + f) % 2);
            ch[FieldCarNo] = QString::number(c);
            ch.comment = QStringLiteral("comment %1").arg(c);
        }
        for (int e = 1; e <= TalkgroupsPerBank; ++e)
            doc.bank(b).talkgroups[size_t(e)] = {QString::number(e * 16), QStringLiteral("Talkgroup %1").arg(e),
                                                  QStringLiteral("0"), QStringLiteral("1"), QString()};
        doc.bank(b).trunkType = QStringLiteral("4");
    }
    return doc.mem;
}

void BM_check_table(benchmark::State &state)
{
    // The copy is made outside the measured time, so each pass checks an unchecked copy of base
    // and only check_table is timed.
    const Memory base = full_memory();
    for (auto _ : state) {
        state.PauseTiming();
        Memory m = base;
        state.ResumeTiming();
        check_table(m, CheckOptions{});
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_check_table)->Unit(benchmark::kMillisecond);

void BM_write_full_file(benchmark::State &state)
{
    QTemporaryDir dir;
    Memory m = full_memory();
    // The memory is checked once before the loop, so each pass measures only the file write.
    check_table(m, CheckOptions{});
    const QString path = dir.filePath(QStringLiteral("full.rsm"));
    for (auto _ : state)
        benchmark::DoNotOptimize(write_channel_file(m, path));
}
BENCHMARK(BM_write_full_file)->Unit(benchmark::kMillisecond);

void BM_file_bytes(benchmark::State &state)
{
    Memory m = full_memory();
    check_table(m, CheckOptions{});
    // Builds the same file contents in memory without touching the disk, which separates the
    // encoding cost from the write.
    for (auto _ : state)
        benchmark::DoNotOptimize(channel_file_bytes(m));
}
BENCHMARK(BM_file_bytes)->Unit(benchmark::kMillisecond);

void BM_read_full_file(benchmark::State &state)
{
    QTemporaryDir dir;
    Memory m = full_memory();
    check_table(m, CheckOptions{});
    const QString path = dir.filePath(QStringLiteral("full.rsm"));
    // The file is written once. Each pass reads it into a new Memory and keeps only the ok flag
    // alive.
    write_channel_file(m, path);
    for (auto _ : state) {
        Memory into;
        benchmark::DoNotOptimize(read_channel_file(path, into).ok);
    }
}
BENCHMARK(BM_read_full_file)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
