// Batch speed of vrel-keys: scripts of 20 keys, each from a fresh
// calculator, with the JSON output. The goal is 20,000 scripts a second on
// one core.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "cli/key_runner.h"
#include "evaluate/calculator.h"

namespace {

// Scripts of 20 keys: a typed expression and "=" now and then, random keys
// otherwise, so every path of the entry keys and of "=" is taken.
std::vector<std::string> MakeScripts(std::size_t count) {
  static const char* const kWords[] = {"0",   "1",  "2",  "3",  "4",  "5",  "6",    "7",   "8",
                                       "9",   ".",  "-",  "PA", "PA", "PA", "BkSp", "1/X", "oX",
                                       "o/1", "2n", "3o", "AC", "=",  "5",  "7"};
  std::mt19937 random(42);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> digit(1, 9);
  std::vector<std::string> scripts;
  scripts.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string script;
    int keys = 0;
    if (i % 2 == 0) {
      // P A P A = : a full evaluation.
      for (int term = 0; term < 4; ++term) {
        script += std::to_string(digit(random)) + " PA ";
        keys += 2;
      }
      script += "= ";
      ++keys;
    }
    for (; keys < 20; ++keys) {
      script += kWords[pick(random)];
      script += ' ';
    }
    scripts.push_back(std::move(script));
  }
  return scripts;
}

void BM_BatchScriptsWithJson(benchmark::State& state) {
  const std::vector<std::string> scripts = MakeScripts(2000);
  vrel::KeyRunner runner(vrel::KeyRunOptions{});
  std::string out;
  std::string error;
  out.reserve(1 << 20);
  std::size_t done = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& script : scripts) {
      runner.RunBatchLine(script, out, error);
      if (out.size() > (1 << 19)) {
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
        out.clear();
      }
    }
    done += scripts.size();
  }
  bytes += out.size();
  state.SetItemsProcessed(static_cast<std::int64_t>(done));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_BatchScriptsWithJson)->Unit(benchmark::kMillisecond);

// The keys alone, without JSON: how much of the time the output takes.
void BM_KeysOnly(benchmark::State& state) {
  const std::vector<std::string> scripts = MakeScripts(2000);
  std::size_t done = 0;
  for (auto _ : state) {
    for (const std::string& script : scripts) {
      vrel::HeadlessCalculator calc(1);
      std::size_t begin = 0;
      while (begin < script.size()) {
        const std::size_t end = script.find(' ', begin);
        calc.Calc().PressWord(std::string_view(script).substr(begin, end - begin));
        begin = end + 1;
      }
      benchmark::DoNotOptimize(calc.State().CurrentToken().data());
    }
    done += scripts.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(done));
}
BENCHMARK(BM_KeysOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
