// Undo figures: the time to record one step (compare the tables before and after), and the memory
// that a full history of 200 steps holds. Goals: under 2 ms a step, under 20 MiB for 200 steps.
#include "core/document.h"
#include "core/memory/memory_delta.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace jov;

namespace {

Memory full_memory()
{
    Memory m;
    for (int b = 0; b < RealBankCount; ++b) {
        Bank &bank = m.banks[size_t(b)];
        bank.name = QStringLiteral("Bank %1").arg(b + 1);
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            Channel &ch = bank.channels[size_t(c)];
            ch[FieldFreq] =
                QStringLiteral("%1.%2").arg(140 + b * 40).arg(c * 125, 4, 10, QLatin1Char('0'));
            ch[FieldTag] = QStringLiteral("Bank %1 chan %2").arg(b).arg(c);
            for (int f = FieldMode; f <= FieldStep; ++f)
                ch[f] = QString::number((c + f) % 2);
            ch.comment = QStringLiteral("comment %1").arg(c);
        }
        for (int e = 1; e <= TalkgroupsPerBank; ++e)
            bank.talkgroups[size_t(e)] = {QString::number(e * 16),
                                          QStringLiteral("Talkgroup %1").arg(e),
                                          QStringLiteral("0"), QStringLiteral("1"), QString()};
    }
    return m;
}

// A full-bank reversal: every channel of one bank moves, the largest step a command makes.
void reverse_bank(Memory &m, int bank)
{
    auto &chs = m.banks[size_t(bank)].channels;
    std::reverse(chs.begin() + 1, chs.end());
}

size_t step_bytes(const MemoryDelta &d)
{
    size_t bytes = sizeof(MemoryDelta) + size_t(d.size()) * sizeof(MemoryDelta::Change);
    // Texts a step keeps alive on its own (the document holds the others).
    for (const MemoryDelta::Change &c : d.changes())
        bytes += size_t(c.before.capacity() + c.after.capacity()) * sizeof(QChar) / 2;
    return bytes;
}

void BM_record_typing_step(benchmark::State &state)
{
    Memory before = full_memory();
    Memory after = before;
    after.banks[3].channels[42][FieldFreq] = QStringLiteral("155.5050");
    for (auto _ : state) {
        MemoryDelta d = MemoryDelta::between(before, after);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_record_typing_step)->Unit(benchmark::kMicrosecond);

void BM_record_bank_sort_step(benchmark::State &state)
{
    Memory before = full_memory();
    Memory after = before;
    reverse_bank(after, 3);
    for (auto _ : state) {
        MemoryDelta d = MemoryDelta::between(before, after);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_record_bank_sort_step)->Unit(benchmark::kMicrosecond);

// 200 whole-bank steps, the worst a full history can hold; reports its size in MiB.
void BM_history_of_200_bank_steps(benchmark::State &state)
{
    double mib = 0;
    for (auto _ : state) {
        Memory m = full_memory();
        std::vector<MemoryDelta> history;
        size_t bytes = 0;
        for (int i = 0; i < 200; ++i) {
            Memory next = m;
            reverse_bank(next, i % RealBankCount);
            next.banks[size_t(i % RealBankCount)].channels[1][FieldTag] = QString::number(i);
            history.push_back(MemoryDelta::between(m, next));
            bytes += step_bytes(history.back());
            m = std::move(next);
        }
        mib = double(bytes) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(history);
    }
    state.counters["MiB"] = mib;
}
BENCHMARK(BM_history_of_200_bank_steps)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
