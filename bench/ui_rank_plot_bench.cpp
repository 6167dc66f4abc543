// The rank plot's costs: 2,000 samples of P1 [r] P2 over ranks 0.5 to 6
// (the goal is under 20 ms a plot), the same 2,000 through the window's
// worker until the job has finished and the curve is drawn, and opening the
// plot window up to its first painted finished chart (under 150 ms), and
// the chart drawn again and painted for a finished curve of 2,000 and of
// 20,000 samples (the window's longest wait stays under 50 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <clocale>

#include "evaluate/rank_samples.h"
#include "ui/rank_plot_window.h"

namespace {

// Terms up to 10: whole and fractional, ones that overflow above rank 3
// and ones the rule for fractional counts refuses.
constexpr double kTerms[][2] = {{2, 3}, {10, 10}, {1.5, 7}, {0.5, 9}, {7, 1.3}};

void SampleTwoThousand(benchmark::State& state) {
  const auto& terms = kTerms[state.range(0)];
  std::size_t samples = 0;
  for (auto _ : state) {
    const auto result = vrel::SampleRanks(terms[0], terms[1], 0.5, 6, 2000);
    samples = result.size();
    benchmark::DoNotOptimize(result.data());
  }
  state.SetLabel(std::to_string(terms[0]).substr(0, 4) + " [r] " +
                 std::to_string(terms[1]).substr(0, 4));
  state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(SampleTwoThousand)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The event loop runs until the window's job has finished (a minute at most).
void WaitForSamples(vrel::RankPlotWindow& window) {
  if (!window.Busy()) return;
  QEventLoop loop;
  QObject::connect(&window, &vrel::RankPlotWindow::SamplingFinished, &loop, &QEventLoop::quit);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  loop.exec();
}

// The same samples through the window: its worker, the batches drawn as they
// come, the finished curve.
void PlotTwoThousand(benchmark::State& state) {
  const auto& terms = kTerms[state.range(0)];
  vrel::RankPlotWindow window;
  window.SetSampleCount(2000);
  window.SetRange(0.5, 6);
  window.show();
  std::size_t samples = 0;
  for (auto _ : state) {
    window.SetCurve(terms[0], terms[1]);
    WaitForSamples(window);
    if (window.Busy()) state.SkipWithError("the job did not finish");
    samples = window.Curves().back().samples.size();
  }
  state.SetLabel(std::to_string(terms[0]).substr(0, 4) + " [r] " +
                 std::to_string(terms[1]).substr(0, 4));
  state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(PlotTwoThousand)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A new window for 2 [r] 3 at the default range and count, shown until the
// finished chart has been painted.
void OpenPlotWindow(benchmark::State& state) {
  for (auto _ : state) {
    vrel::RankPlotWindow window;
    window.SetCurve(2, 3);
    window.show();
    WaitForSamples(window);
    QCoreApplication::processEvents();
    // Paints the chart now, not when the event loop gets to it.
    window.ChartView()->viewport()->repaint();
  }
}
BENCHMARK(OpenPlotWindow)->Unit(benchmark::kMillisecond);

// A finished curve of 2 [r] 3 drawn again from its samples (as a change of
// palette does) and painted: what the chart costs the window per update.
void RedrawChart(benchmark::State& state) {
  vrel::RankPlotWindow window;
  window.SetSampleCount(static_cast<int>(state.range(0)));
  window.SetRange(0.5, 6);
  window.show();
  window.SetCurve(2, 3);
  WaitForSamples(window);
  if (window.Busy()) state.SkipWithError("the job did not finish");
  QCoreApplication::processEvents();
  qsizetype points = 0;
  for (auto _ : state) {
    QEvent change(QEvent::PaletteChange);
    QCoreApplication::sendEvent(&window, &change);
    window.ChartView()->viewport()->repaint();
  }
  for (const auto* run : window.Curves().back().runs) points += run->count();
  state.counters["samples"] = static_cast<double>(window.Curves().back().samples.size());
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(RedrawChart)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QStandardPaths::setTestModeEnabled(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
