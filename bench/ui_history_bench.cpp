// The history file's costs: one Append with a short and a long history
// (it must not grow with the file: the line is added at the end), and the
// Load of a full history at start-up.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "evaluate/presentation.h"
#include "ui/history_store.h"

namespace {

using vrel::HistoryLine;
using vrel::HistoryStore;

// A line as "=" writes it.
HistoryLine TypicalLine(int i) {
  return *vrel::EvaluationFromNotation(std::to_string(i % 97) + " [3] 4 [3] = 16 ; ?");
}

// Where the file lives: the disk (every append waits for its sync) or
// memory (the cost of the code alone).
std::unique_ptr<QTemporaryDir> Folder(bool disk) {
  const QString shm = QStringLiteral("/dev/shm");
  if (!disk && QFileInfo(shm).isDir())
    return std::make_unique<QTemporaryDir>(shm + QStringLiteral("/vrel-history-bench-XXXXXX"));
  return std::make_unique<QTemporaryDir>();
}

void WriteHistory(const QString& path, int lines) {
  std::string data(HistoryStore::kHeader);
  for (int i = 0; i < lines; ++i) data += vrel::EncodeHistoryLine(TypicalLine(i)) + "\n";
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) std::abort();
  file.write(data.data(), static_cast<qint64>(data.size()));
}

void Append(benchmark::State& state) {
  const auto lines = static_cast<int>(state.range(0));
  const auto folder = Folder(state.range(1) == 1);
  const QString path = folder->filePath(QStringLiteral("history"));
  WriteHistory(path, lines);
  HistoryStore store(path);
  const HistoryLine line = TypicalLine(7);
  for (auto _ : state) {
    if (!store.Append(line)) state.SkipWithError("Append failed");
  }
  state.counters["file_kb"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
}
// A fixed number of appends, so that the short history stays short.
BENCHMARK(Append)
    ->ArgNames({"lines", "disk"})
    ->Args({10, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10, 1})
    ->Args({10000, 1})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

void Load(benchmark::State& state) {
  const auto folder = Folder(state.range(1) == 1);
  const QString path = folder->filePath(QStringLiteral("history"));
  WriteHistory(path, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    HistoryStore store(path);
    const auto loaded = store.Load();
    if (loaded.lines.size() != static_cast<std::size_t>(state.range(0)))
      state.SkipWithError("wrong number of lines");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(Load)
    ->ArgNames({"lines", "disk"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})  // the kept history's limit
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
