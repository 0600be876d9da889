// Editing figures: the duplicate search over all banks and the sort of a full bank, each followed
// by a bank switch of the main window (commit, redraw) as the commands are used.
#include "core/document.h"
#include "core/memory/freq_rules.h"
#include "core/memory/sort_dups.h"
#include "gui/platform/grid.h"

#include "window_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

using namespace jov;

namespace {

// 1000 channels in scrambled frequency order; every tenth frequency repeats in another bank.
Memory fullMemory()
{
    Document doc;
    for (int b = 0; b < RealBankCount; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            Channel &ch = doc.channel(c, b);
            const int k = (c * 37 + b * 11) % 100;
            const int band = c % 10 == 0 ? 0 : b;
            ch[FieldFreq] = QString::number(150.0 + band + k * 0.0125, 'f', 4);
            ch[FieldTag] = QStringLiteral("Tag %1").arg(c);
            ch[FieldMode] = QStringLiteral("1");
            ch.comment = QStringLiteral("comment %1").arg(c);
        }
    check_table(doc, CheckOptions{});
    return doc.mem;
}

void BM_FindDuplicatesAllBanks(benchmark::State &state)
{
    const Memory m = fullMemory();
    size_t pairs = 0;
    for (auto _ : state) {
        const QList<DuplicatePair> found = find_duplicates_all_banks(m);
        pairs = size_t(found.size());
        benchmark::DoNotOptimize(found);
    }
    state.counters["pairs"] = double(pairs);
}
BENCHMARK(BM_FindDuplicatesAllBanks)->Unit(benchmark::kMicrosecond);

void BM_SortFullBank(benchmark::State &state)
{
    const Memory base = fullMemory();
    const bool ascending = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Memory m = base;
        state.ResumeTiming();
        sort_channels(m, 3, 1, ChannelsPerBank, ascending);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_SortFullBank)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A shown main window holding the full memory.
struct Env : jovbench::WindowEnv
{
    std::unique_ptr<MainWindow> window;

    MainWindow &open()
    {
        window = startWindow();
        window->resize(1200, 800);
        window->show();
        window->document().mem = fullMemory();
        window->vultabel2();
        return *window;
    }
};

// The command, then the switch to the next bank and its repaint.
template <typename Command> void commandThenBankSwitch(benchmark::State &state, Command command)
{
    Env env;
    MainWindow &w = env.open();
    int bank = 0;
    for (auto _ : state) {
        command(w);
        bank = (bank + 1) % 2;
        w.show_bank(bank);
        w.memtabel()->viewport()->repaint();
    }
}

void BM_DuplicatesThenBankSwitch(benchmark::State &state)
{
    commandThenBankSwitch(state, [](MainWindow &w) {
        w.commit_bank();
        benchmark::DoNotOptimize(find_duplicates_all_banks(w.document().mem));
    });
}
BENCHMARK(BM_DuplicatesThenBankSwitch)->Unit(benchmark::kMicrosecond);

void BM_SortThenBankSwitch(benchmark::State &state)
{
    bool ascending = true;
    commandThenBankSwitch(state, [&ascending](MainWindow &w) {
        w.runTableCommand(QStringLiteral("Sort"), [ascending](Memory &mem, int bank) {
            sort_channels(mem, bank, 1, ChannelsPerBank, ascending);
        });
        ascending = !ascending; // every pass sorts for real
    });
}
BENCHMARK(BM_SortThenBankSwitch)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    jovbench::prepareWindowBenchmarks();
    QApplication app(argc, argv);
    return jovbench::runBenchmarks(argc, argv);
}
