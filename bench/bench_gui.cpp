// Main window benchmarks, offscreen: start-up to the first painted window, drawing one bank
// (vultabel2) and a bank switch (commit, redraw, repaint).
//
// `bench_gui --screenshot <file.png>` instead writes a picture of the main window with some
// channels filled (used for docs/screenshot.png).
#include "gui/memory/memory_grid_editor.h"
#include "gui/platform/grid.h"

#include "window_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <chrono>
#include <cstring>
#include <memory>

using namespace jov;

namespace {

// Fills every channel of one bank. Frequencies rise by 0.0125 from 146 + seed, so with seed 0
// channel 1 gives "146.0125" and channel 80 gives "147.0000". Tags cycle through eight names
// offset by seed. Delay is off on every third channel, lockout is on every seventh, and only
// channel 1 has priority.
void fillBank(MainWindow &w, int bank, int seed)
{
    Document &doc = w.document();
    static const char *tags[] = {"Fire Dispatch", "EMS North", "Police TAC 2", "Marine 16",
                                 "Air Tower",     "Rail Yard", "Ham 2m Rptr",  "Weather"};
    for (int ch = 1; ch <= ChannelsPerBank; ++ch) {
        Channel &c = doc.channel(ch, bank);
        c[FieldFreq] = QString::number(146.0 + seed + ch * 0.0125, 'f', 4);
        c[FieldTag] = QString::fromLatin1(tags[(ch + seed) % 8]) + QStringLiteral(" %1").arg(ch);
        c[FieldMode] = QStringLiteral("1");
        c[FieldTone] = QStringLiteral("0");
        c[FieldAttenuator] = QStringLiteral("0");
        c[FieldDelay] = (ch % 3) ? QStringLiteral("1") : QStringLiteral("0");
        c[FieldLockout] = (ch % 7) ? QStringLiteral("0") : QStringLiteral("1");
        c[FieldTrunk] = QStringLiteral("0");
        c[FieldPriority] = ch == 1 ? QStringLiteral("1") : QStringLiteral("0");
        c[FieldCarNo] = QStringLiteral("0");
    }
}

void BM_StartUpToFirstPaint(benchmark::State &state)
{
    jovbench::WindowEnv env;
    for (auto _ : state) {
        auto w = env.startWindow();
        jovbench::PaintWatch watch;
        w->memtabel()->viewport()->installEventFilter(&watch);
        w->show();
        // Spins the event loop in slices of at most 5 ms until the watch sees the first paint of
        // the grid viewport.
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Teardown is untimed, and processEvents lets the pending events of the destroyed window
        // run out before the next start.
        state.PauseTiming();
        w->memtabel()->viewport()->removeEventFilter(&watch);
        w->hide();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Vultabel2(benchmark::State &state)
{
    jovbench::WindowEnv env;
    auto w = env.startWindow();
    w->show();
    // Only bank 0 holds data, so every pass redraws the same filled bank.
    fillBank(*w, 0, 0);
    for (auto _ : state)
        w->vultabel2();
}
BENCHMARK(BM_Vultabel2)->Unit(benchmark::kMicrosecond);

void BM_BankSwitch(benchmark::State &state)
{
    jovbench::WindowEnv env;
    auto w = env.startWindow();
    w->resize(1200, 800);
    w->show();
    // Every real bank is filled, so both banks the loop switches between have content.
    for (int b = 0; b < RealBankCount; ++b)
        fillBank(*w, b, b);
    w->vultabel2();
    int bank = 0;
    for (auto _ : state) {
        // bank goes 1, 0, 1, and so on, so every pass really changes the shown bank.
        bank = (bank + 1) % 2;
        w->show_bank(bank);
        w->memtabel()->viewport()->repaint(); // the new bank on screen
    }
}
BENCHMARK(BM_BankSwitch)->Unit(benchmark::kMicrosecond);

int screenshot(const char *path)
{
    jovbench::WindowEnv env;
    auto w = env.startWindow();
    // A normal-state window at a fixed size, so the picture has the same dimensions on each run.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1180, 760);
    w->show();
    fillBank(*w, 0, 0);
    fillBank(*w, 1, 1);
    fillBank(*w, 4, 4);
    w->vultabel2();
    // A small selection in the tag column, so the picture shows selected cells.
    const int tagCol = w->gridEditor()->columnOfField(FieldTag);
    w->memtabel()->selectCells(3, tagCol, 5, tagCol);
    QCoreApplication::processEvents();
    // Returns 0 when the grabbed window image was saved and 1 otherwise, and this becomes the
    // process exit code.
    const bool ok = w->grab().save(QString::fromLocal8Bit(path));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    jovbench::prepareWindowBenchmarks();
    QApplication app(argc, argv);
    // Exactly "--screenshot" plus a file name selects the picture mode; any other arguments run
    // the benchmarks.
    if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0)
        return screenshot(argv[2]);
    return jovbench::runBenchmarks(argc, argv);
}
