// The window's costs: start-up to the first painted window, and one "="
// with a short and a long history log. The cost of "=" must not grow with
// the history: the log is only ever appended to at its end, on the screen
// and in the kept history file alike. Start-up with a long kept history
// shows the newest lines first.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>

#include "ui/history_store.h"
#include "ui/main_window.h"
#include "ui/settings.h"

namespace {

// Notes the first paint of the window's client area.
class PaintWatch : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

// Shows the window and returns once its client area has been painted.
void ShowAndWaitForPaint(vrel::MainWindow& dlg) {
  PaintWatch watch;
  dlg.centralWidget()->installEventFilter(&watch);
  dlg.show();
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  dlg.centralWidget()->removeEventFilter(&watch);
}

// Keeping the history between sessions on or off, and the kept history
// made of `lines` lines as "=" writes them.
void KeepHistory(bool keep, int lines = 0) {
  QSettings(QString::fromLatin1(vrel::kOrganisation), QCoreApplication::applicationName())
      .setValue(QString::fromLatin1(vrel::Settings::kKeepHistoryKey), keep);
  const QString path = vrel::HistoryStore::DefaultPath();
  QDir().mkpath(QDir::cleanPath(path + QStringLiteral("/..")));
  std::string data(vrel::HistoryStore::kHeader);
  for (int i = 0; i < lines; ++i) {
    data += std::to_string(i % 97) +
            " [3] 4 = " + std::to_string((i % 97) * (i % 97) * (i % 97) * (i % 97)) + " ; ?\n";
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(data.data(), static_cast<qint64>(data.size()));
}

void StartUpToFirstPaint(benchmark::State& state) {
  KeepHistory(false);
  for (auto _ : state) {
    vrel::MainWindow dlg;
    ShowAndWaitForPaint(dlg);
  }
}
// The first window of the process pays for loading fonts, styles and
// pictures: registered first, run once.
BENCHMARK(StartUpToFirstPaint)
    ->Name("FirstWindowOfTheProcess")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpToFirstPaint)->Unit(benchmark::kMillisecond);

void Press(vrel::MainWindow& dlg, vrel::KeyId id) {
  dlg.Key(id)->click();
}

// Types 2 [3] 4 on the keypad.
void TypeExpression(vrel::MainWindow& dlg) {
  for (vrel::KeyId id :
       {static_cast<vrel::KeyId>(2), vrel::KeyId::kModeSwitch, static_cast<vrel::KeyId>(3),
        vrel::KeyId::kModeSwitch, static_cast<vrel::KeyId>(4)}) {
    Press(dlg, id);
  }
}

// One "=" with range(0) lines of history; with range(1) = 1 the window's
// repaint that follows it is counted too.
void EqualsWithHistory(benchmark::State& state) {
  KeepHistory(false);
  vrel::MainWindow dlg;
  ShowAndWaitForPaint(dlg);
  for (int64_t i = 0; i < state.range(0); ++i) {
    TypeExpression(dlg);
    Press(dlg, vrel::KeyId::kEquals);
  }
  QCoreApplication::processEvents();
  const bool repaint = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    TypeExpression(dlg);
    state.ResumeTiming();
    Press(dlg, vrel::KeyId::kEquals);
    if (repaint) dlg.centralWidget()->repaint();
  }
}
// A pasted number of range(0) digits, with the repaint that shows it: the
// window answers a 1,000-digit paste within 50 ms.
void PasteLongNumber(benchmark::State& state) {
  KeepHistory(false);
  vrel::MainWindow dlg;
  ShowAndWaitForPaint(dlg);
  const QString digits(static_cast<qsizetype>(state.range(0)), QLatin1Char('7'));
  for (auto _ : state) {
    dlg.PasteText(digits);
    dlg.centralWidget()->repaint();
    state.PauseTiming();
    Press(dlg, vrel::KeyId::kReset);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(PasteLongNumber)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK(EqualsWithHistory)
    ->ArgNames({"lines", "repaint"})
    ->Args({10, 0})
    ->Args({10000, 0})
    ->Args({10, 1})
    ->Args({10000, 1})
    ->Args({100000, 0})
    // A fixed, small number of "=" keeps the short history short: every
    // iteration adds a line.
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// Start-up to the first paint with range(0) kept lines: the log is a view
// that paints only the lines in view, so the history's length costs only
// its loading.
void StartUpWithKeptHistory(benchmark::State& state) {
  KeepHistory(true, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    vrel::MainWindow dlg;
    ShowAndWaitForPaint(dlg);
  }
  KeepHistory(false);
}
BENCHMARK(StartUpWithKeptHistory)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// One "=" that also adds its line to the kept history file, after
// range(0) kept lines: flat in the history's length.
void EqualsWithKeptHistory(benchmark::State& state) {
  KeepHistory(true, static_cast<int>(state.range(0)));
  {
    vrel::MainWindow dlg;
    ShowAndWaitForPaint(dlg);
    // The window settles before the timing starts.
    const QDeadlineTimer drawn(3000);
    while (!drawn.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (auto _ : state) {
      state.PauseTiming();
      TypeExpression(dlg);
      state.ResumeTiming();
      Press(dlg, vrel::KeyId::kEquals);
    }
  }
  KeepHistory(false);
}
BENCHMARK(EqualsWithKeptHistory)
    ->ArgName("lines")
    ->Arg(10)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QStandardPaths::setTestModeEnabled(true);  // never the user's settings
  // Nor the user's kept history: test mode keeps data under $HOME.
  QTemporaryDir home;
  qputenv("HOME", QFile::encodeName(home.path()));
  vrel::WriteStoredLayout(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
