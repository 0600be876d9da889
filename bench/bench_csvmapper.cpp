// CSV mapper: "Open" of a 14,500-line frequency list with every line filter ticked, labelling
// included; then the same through the window, drawing its grid once (offscreen).
#include "core/csvmapper/csv_mapper.h"
#include "gui/csvmapper/csv_mapper_window.h"
#include "gui/platform/grid.h"

#include "window_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace jov;

namespace {

// A conventional frequency list as frequency-database sites export it: a header line, quoted
// fields, and every line passing all five filters (comma, frequency, four digits, dash, "Fire").
QString writeList(const QTemporaryDir &dir)
{
    QByteArray bytes =
        "\"Frequency Output\",\"Frequency Input\",\"FCC Callsign\",\"Agency/Category\","
        "\"Description\",\"Alpha Tag\",\"PL Tone\",\"Mode\",\"Class Station Use\",\"Tag\"\r\n";
    for (int i = 1; i < CsvMaxLines; ++i) {
        const QString line =
            QStringLiteral(
                "\"%1.%2\",\"\",\"WQ%3\",\"Fire Departments\",\"County Fire Dispatch-%4\","
                "\"CoFire %4\",\"%5 PL\",\"FM\",\"BM\",\"Fire-Tac\"\r\n")
                .arg(150 + i % 300)
                .arg((i * 125) % 10000, 4, 10, QLatin1Char('0'))
                .arg(1000 + i)
                .arg(i)
                .arg(i % 2 ? QStringLiteral("156.7") : QStringLiteral("123.0"));
        bytes += line.toLatin1();
    }
    const QString path = dir.filePath(QStringLiteral("list14500.csv"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

CsvFilters everyFilter()
{
    // Turns on all five line filters; the digit filter asks for four digits and the text filter
    // for "Fire".
    CsvFilters f;
    f.comma = true;
    f.frequency = true;
    f.digits = true;
    f.digitCount = 4;
    f.dash = true;
    f.string = true;
    f.text = QStringLiteral("Fire");
    return f;
}

void BM_CsvOpen14500(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeList(dir);
    int rows = 0;
    for (auto _ : state) {
        const CsvOpenResult r = csv_open_file(path, everyFilter());
        // rows keeps the row count of the last pass and is reported as the rows counter.
        rows = r.table.rows();
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CsvOpen14500)->Unit(benchmark::kMillisecond);

void BM_CsvMapperWindowOpen14500(benchmark::State &state)
{
    jovbench::WindowEnv env;
    const QString path = writeList(env.dir);
    const std::unique_ptr<MainWindow> main = env.startWindow();
    auto *window = new CsvMapperWindow(*main, main.get());
    window->show();
    // Four filter boxes are ticked through their checked property, found by object name, and the
    // text is set the same way. processEvents then lets the window handle these changes before
    // timing starts.
    window->findChild<QWidget *>(QStringLiteral("filterFrequency"))->setProperty("checked", true);
    window->findChild<QWidget *>(QStringLiteral("filterDigits"))->setProperty("checked", true);
    window->findChild<QWidget *>(QStringLiteral("filterDash"))->setProperty("checked", true);
    window->findChild<QWidget *>(QStringLiteral("filterString"))->setProperty("checked", true);
    window->findChild<QWidget *>(QStringLiteral("filterStringText"))
        ->setProperty("text", QStringLiteral("Fire"));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed reset to a new empty table and a new paint watch on the grid viewport, so every
        // pass opens the file from the same state.
        window->setTable(csv_new_table());
        QCoreApplication::processEvents();
        jovbench::PaintWatch watch;
        window->trunkgrid()->viewport()->installEventFilter(&watch);
        state.ResumeTiming();
        // The timed part is openFile followed by a forced synchronous repaint, so the figure
        // includes drawing the grid once.
        window->openFile(path);
        window->trunkgrid()->viewport()->repaint();
        state.PauseTiming();
        window->trunkgrid()->viewport()->removeEventFilter(&watch);
        // A pass in which no paint reached the viewport is marked as an error instead of reporting
        // an open that drew nothing.
        if (!watch.painted)
            state.SkipWithError("the grid was not drawn");
        state.ResumeTiming();
    }
    state.counters["rows"] = window->trunkgrid()->Rows();
    window->close();
}
BENCHMARK(BM_CsvMapperWindowOpen14500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    jovbench::prepareWindowBenchmarks();
    QApplication app(argc, argv);
    return jovbench::runBenchmarks(argc, argv);
}
