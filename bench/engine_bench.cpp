// Expansion of ranks above 4: Evaluate's fold against the plain algorithm
// that inserts the pairs into the sequence and starts again.
//
// Each run reports peak_bytes, the most heap memory live at once during one
// evaluation: constant for the fold, growing with m for the plain algorithm.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <new>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/literal_evaluate.h"
#include "engine/progress.h"
#include "evaluate/evaluation.h"

namespace {

std::size_t g_live = 0;
std::size_t g_peak = 0;

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  g_live += malloc_usable_size(p);
  g_peak = std::max(g_peak, g_live);
  return p;
}

void Release(void* p) {
  if (p == nullptr) return;
  g_live -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}

namespace {

// P1 [rank] m in the callers' layout; failures (an underflow for 0.5) are
// part of the work measured.
template <typename Run>
void Measure(benchmark::State& state, double p1, double rank, double m, Run run) {
  std::size_t peak = 0;
  for (auto _ : state) {
    vrel::OperandSequence seq{p1, rank, m, rank};
    const std::size_t before = g_live;
    g_peak = g_live;
    try {
      run(seq);
    } catch (const vrel::Exept&) {
    }
    benchmark::DoNotOptimize(seq);
    peak = std::max(peak, g_peak - before);
  }
  state.counters["peak_bytes"] = static_cast<double>(peak);
}

void Fold(benchmark::State& state, double p1, double rank, double m) {
  Measure(state, p1, rank, m, [](vrel::OperandSequence& seq) { vrel::Evaluate(seq); });
}

void Plain(benchmark::State& state, double p1, double rank, double m) {
  Measure(state, p1, rank, m, [](vrel::OperandSequence& seq) {
    vrel::literal::Report report;
    vrel::literal::Evaluate(seq, report);
  });
}

void BM_FoldRank5(benchmark::State& state) {
  Fold(state, static_cast<double>(state.range(0)) / 2.0, 5, static_cast<double>(state.range(1)));
}
void BM_PlainRank5(benchmark::State& state) {
  Plain(state, static_cast<double>(state.range(0)) / 2.0, 5, static_cast<double>(state.range(1)));
}

// First argument: twice P1 (2 for P1 = 1, 1 for P1 = 0.5); second: m.
#define VREL_SIDE_BY_SIDE(bm) \
  BENCHMARK(bm)->ArgsProduct({{2, 1}, {10, 100, 1000, 10000}})->Unit(benchmark::kMicrosecond)
VREL_SIDE_BY_SIDE(BM_FoldRank5);
VREL_SIDE_BY_SIDE(BM_PlainRank5);

// Counts far beyond what a growing sequence could hold.
void BM_FoldOneRank5Max32(benchmark::State& state) {
  Fold(state, 1, 5, 2147483647);
}
void BM_FoldHalfRank5Count1e15(benchmark::State& state) {
  Fold(state, 0.5, 5, 1e15);
}
void BM_FoldOneRank6Max32(benchmark::State& state) {
  Fold(state, 1, 6, 2147483647);
}
void BM_FoldOneRank6Count1e15(benchmark::State& state) {
  Fold(state, 1, 6, 1e15);
}
void BM_FoldTwoRank1e15Count2(benchmark::State& state) {
  Fold(state, 2, 1e15, 2);
}
BENCHMARK(BM_FoldOneRank5Max32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoldHalfRank5Count1e15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoldOneRank6Max32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoldOneRank6Count1e15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoldTwoRank1e15Count2)->Unit(benchmark::kMicrosecond);

// The worst case: a value that keeps changing until the work budget ends it.
void BM_FoldBudgetExhausted(benchmark::State& state) {
  Fold(state, 1.0001, 5, 1e15);
}
BENCHMARK(BM_FoldBudgetExhausted)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with a progress hook installed, as a window with a progress bar
// would: the reports must cost nothing measurable. first_report_ms is the
// time from the start of the evaluation to the first report.
class Stopwatch : public vrel::IProgress {
 public:
  void OnProgress(std::uint64_t stepsDone, std::uint64_t) override {
    if (stepsDone == vrel::kProgressInterval) first = std::chrono::steady_clock::now();
    ++reports;
  }
  std::chrono::steady_clock::time_point first;
  std::uint64_t reports = 0;
};

void BM_FoldBudgetExhaustedWithHook(benchmark::State& state) {
  Stopwatch hook;
  vrel::ProgressScope scope(hook);
  double firstMs = 0.0;
  for (auto _ : state) {
    vrel::OperandSequence seq{1.0001, 5, 1e15, 5};
    const auto start = std::chrono::steady_clock::now();
    try {
      vrel::Evaluate(seq);
    } catch (const vrel::Exept&) {
    }
    benchmark::DoNotOptimize(seq);
    firstMs =
        std::max(firstMs, std::chrono::duration<double, std::milli>(hook.first - start).count());
  }
  state.counters["first_report_ms"] = firstMs;
  state.counters["reports"] = static_cast<double>(hook.reports) / state.iterations();
}
BENCHMARK(BM_FoldBudgetExhaustedWithHook)->Unit(benchmark::kMillisecond)->Iterations(3);

// Extended numbers. The same evaluation in both ranges while its result
// fits a double: the extended one must stay within a small factor of the
// classic one.
void MeasureExtended(benchmark::State& state, vrel::ExtNumber p1, vrel::ExtNumber rank,
                     vrel::ExtNumber m) {
  std::size_t peak = 0;
  for (auto _ : state) {
    vrel::ExtOperandSequence seq{p1, rank, m, rank};
    const std::size_t before = g_live;
    g_peak = g_live;
    try {
      vrel::extended::Evaluate(seq);
    } catch (const vrel::Exept&) {
    }
    benchmark::DoNotOptimize(seq);
    peak = std::max(peak, g_peak - before);
  }
  state.counters["peak_bytes"] = static_cast<double>(peak);
}

struct FitsDoubleCase {
  double p1, rank, m;
};
// A power, a tower, a fold of ranks 5 and 6, a geometric and a linear mix.
constexpr FitsDoubleCase kFitsDouble[] = {
    {3, 3, 4}, {2, 4, 4}, {2, 5, 3}, {2, 6, 3}, {1.5, 4.5, 3}, {3, 1.5, 4},
};

void BM_ClassicFitsDouble(benchmark::State& state) {
  const FitsDoubleCase& c = kFitsDouble[state.range(0)];
  Fold(state, c.p1, c.rank, c.m);
}
void BM_ExtendedFitsDouble(benchmark::State& state) {
  const FitsDoubleCase& c = kFitsDouble[state.range(0)];
  MeasureExtended(state, c.p1, c.rank, c.m);
}
BENCHMARK(BM_ClassicFitsDouble)->DenseRange(0, std::size(kFitsDouble) - 1);
BENCHMARK(BM_ExtendedFitsDouble)->DenseRange(0, std::size(kFitsDouble) - 1);

// Single operations whose operands and results fit doubles: the extended
// number's check around the double operation.
template <typename T>
void Operations(benchmark::State& state) {
  T values[64];
  for (int i = 0; i < 64; ++i) values[i] = T(1.0 + i * 0.37);
  T acc = 1.0;
  for (auto _ : state) {
    for (int i = 0; i < 64; ++i) {
      acc = (acc * values[i] + values[63 - i]) / values[(i + 7) & 63];
    }
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * 64 * 3);
}
void BM_DoubleOperations(benchmark::State& state) {
  Operations<double>(state);
}
void BM_ExtendedOperations(benchmark::State& state) {
  Operations<vrel::ExtNumber>(state);
}
BENCHMARK(BM_DoubleOperations);
BENCHMARK(BM_ExtendedOperations);

// Beyond the doubles: 2 [5] 4 = 2^2048, 3 [5] 3 = 19683^387420489.
void BM_ExtendedTwoRank5Four(benchmark::State& state) {
  MeasureExtended(state, 2, 5, 4);
}
void BM_ExtendedThreeRank5Three(benchmark::State& state) {
  MeasureExtended(state, 3, 5, 3);
}
BENCHMARK(BM_ExtendedTwoRank5Four);
BENCHMARK(BM_ExtendedThreeRank5Three);

// A fold of 10^6 tower steps in extended numbers: 10 [5] 1000001 climbs a
// layer or so a step, to about a million layers.
void BM_ExtendedFoldMillionSteps(benchmark::State& state) {
  MeasureExtended(state, 10, 5, 1'000'001);
}
BENCHMARK(BM_ExtendedFoldMillionSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

// The step budget spent beyond the doubles, the longest a refused extended
// fold takes: 10 [5] 10^15 climbs until the budget ends it.
void BM_ExtendedFoldBudgetExhausted(benchmark::State& state) {
  MeasureExtended(state, 10, 5, 1e15);
}
BENCHMARK(BM_ExtendedFoldBudgetExhausted)->Unit(benchmark::kMillisecond)->Iterations(3);

// Folds that cannot end within the step budget, refused in both ranges;
// each must take under 50 ms.
constexpr FitsDoubleCase kRefused[] = {{10, 10, 4}, {7, 10, 5}, {3, 9, 284}};
void BM_ClassicRefused(benchmark::State& state) {
  const FitsDoubleCase& c = kRefused[state.range(0)];
  Fold(state, c.p1, c.rank, c.m);
}
void BM_ExtendedRefused(benchmark::State& state) {
  const FitsDoubleCase& c = kRefused[state.range(0)];
  MeasureExtended(state, c.p1, c.rank, c.m);
}
BENCHMARK(BM_ClassicRefused)->DenseRange(0, std::size(kRefused) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtendedRefused)
    ->DenseRange(0, std::size(kRefused) - 1)
    ->Unit(benchmark::kMillisecond);

// Whole "=" on three typed terms, the rules of the cases included, in
// either range.
void MeasureEquals(benchmark::State& state, const vrel::CommittedTerms& terms,
                   vrel::NumberRange range) {
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t before = g_live;
    g_peak = g_live;
    vrel::Evaluation e = vrel::EvaluateEquals(terms, range);
    benchmark::DoNotOptimize(e);
    peak = std::max(peak, g_peak - before);
  }
  state.counters["peak_bytes"] = static_cast<double>(peak);
}

// Results that fit a double: the extended "=" must stay within 3x of the
// classic one. A power, a tower, folds of ranks 5 and 6, a geometric and a
// linear mix, a right inverse and a left inverse.
const vrel::CommittedTerms kEqualsFitsDouble[] = {
    {{"3", "3", "4"}, true},    {{"2", "4", "4"}, true},     {{"2", "5", "3"}, true},
    {{"2", "6", "3"}, true},    {{"1.5", "4.5", "3"}, true}, {{"3", "1.5", "4"}, true},
    {{"16", "1/4", "2"}, true}, {{"8", "o3", "2"}, true},
};

void BM_ClassicEqualsFitsDouble(benchmark::State& state) {
  MeasureEquals(state, kEqualsFitsDouble[state.range(0)], vrel::NumberRange::kClassic);
}
void BM_ExtendedEqualsFitsDouble(benchmark::State& state) {
  MeasureEquals(state, kEqualsFitsDouble[state.range(0)], vrel::NumberRange::kExtended);
}
BENCHMARK(BM_ClassicEqualsFitsDouble)->DenseRange(0, std::size(kEqualsFitsDouble) - 1);
BENCHMARK(BM_ExtendedEqualsFitsDouble)->DenseRange(0, std::size(kEqualsFitsDouble) - 1);

// "=" beyond the doubles: 2 [5] 4, 3 [5] 3, and a fold of 10^6 tower steps.
void BM_ExtendedEqualsTwoRank5Four(benchmark::State& state) {
  MeasureEquals(state, {{"2", "5", "4"}, true}, vrel::NumberRange::kExtended);
}
void BM_ExtendedEqualsThreeRank5Three(benchmark::State& state) {
  MeasureEquals(state, {{"3", "5", "3"}, true}, vrel::NumberRange::kExtended);
}
void BM_ExtendedEqualsFoldMillionSteps(benchmark::State& state) {
  MeasureEquals(state, {{"10", "5", "1000001"}, true}, vrel::NumberRange::kExtended);
}
BENCHMARK(BM_ExtendedEqualsTwoRank5Four);
BENCHMARK(BM_ExtendedEqualsThreeRank5Three);
BENCHMARK(BM_ExtendedEqualsFoldMillionSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

// A fold the classic range ends at once with an overflow: beyond the
// doubles 2 [5] 10^8 would climb a layer a step until the step budget ends
// it ("too many steps"); the steps far past the doubles are taken at once.
void BM_ExtendedEqualsFoldPastTheBudget(benchmark::State& state) {
  MeasureEquals(state, {{"2", "5", "100000000"}, true}, vrel::NumberRange::kExtended);
}
BENCHMARK(BM_ExtendedEqualsFoldPastTheBudget)->Unit(benchmark::kMillisecond)->Iterations(3);

// The super-root of a tower of seven tens: Newton's steps on ln ln P1.
void BM_ExtendedEqualsSuperRoot(benchmark::State& state) {
  MeasureEquals(state, {{"(10^)^7 1.2345e+56", "o4", "3"}, true}, vrel::NumberRange::kExtended);
}
void BM_ExtendedEqualsSuperRootSmall(benchmark::State& state) {
  MeasureEquals(state, {{"16", "o4", "2"}, true}, vrel::NumberRange::kExtended);
}
BENCHMARK(BM_ExtendedEqualsSuperRoot);
BENCHMARK(BM_ExtendedEqualsSuperRootSmall);

}  // namespace

BENCHMARK_MAIN();
