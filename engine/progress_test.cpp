/*
 * Checks the progress hook against real evaluations. Recorder logs every report and can cancel on
 * a chosen one, and Outcome turns an evaluation into a string that can be compared. The cases
 * cover: reports growing by kProgressInterval up to the allowance; no reports once the scope ends
 * or for short work; a hook that throws stops Evaluate and leaves the operands as they were;
 * nested scopes give the outer hook back; a hook belongs to its own thread; and a hook changes no
 * outcome.
 */
#include "engine/progress.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"

namespace vrel {
namespace {

// Records every report; throws EvaluationCancelled on report number cancelAt.
class Recorder : public IProgress {
 public:
  // The default 0 never matches, because steps.size() is at least 1 after the push, so a default
  // Recorder never throws.
  explicit Recorder(std::size_t cancelAt = 0) : m_cancelAt(cancelAt) {}
  void OnProgress(std::uint64_t stepsDone, std::uint64_t allowance) override {
    steps.push_back(stepsDone);
    allowances.push_back(allowance);
    // The size is checked after the push, so the report that throws is itself recorded:
    // Recorder(3) ends with exactly three entries.
    if (steps.size() == m_cancelAt) throw EvaluationCancelled();
  }
  std::vector<std::uint64_t> steps;
  std::vector<std::uint64_t> allowances;

 private:
  std::size_t m_cancelAt;
};

// The value bit for bit, or the message thrown.
std::string Outcome(OperandSequence seq) {
  // seq is taken by value, so the caller's sequence is left as it was; Evaluate leaves its result
  // in seq[0].
  try {
    Evaluate(seq);
  } catch (const Exept& e) {
    return std::string(EngineErrorName(e.m_error));
  }
  // The bit pattern, not the printed value, so 0.0 and -0.0 give different outcomes.
  return std::to_string(std::bit_cast<std::uint64_t>(seq[0]));
}

// An evaluation expected to end in too-many-steps, so it runs through its whole allowance and
// reports all the way.
const OperandSequence kBudgetRunsOut{1.0001, 5, 99999999, 5};

TEST(Progress, ReportsGrowUpToTheAllowance) {
  Recorder recorder;
  {
    ProgressScope scope(recorder);
    EXPECT_EQ(Outcome(kBudgetRunsOut), "too-many-steps");
  }
  ASSERT_FALSE(recorder.steps.empty());
  const std::uint64_t allowance = recorder.allowances.front();
  // With an allowance of 10,000,000 and an interval of 32,768 there are 305 reports, the last at
  // 9,994,240; a 306th would pass the allowance.
  EXPECT_EQ(allowance, 10'000'000u);
  EXPECT_EQ(recorder.steps.front(), kProgressInterval);
  for (std::size_t i = 1; i < recorder.steps.size(); ++i) {
    EXPECT_EQ(recorder.steps[i], recorder.steps[i - 1] + kProgressInterval) << i;
    EXPECT_EQ(recorder.allowances[i], allowance) << i;
  }
  EXPECT_LE(recorder.steps.back(), allowance);
  EXPECT_GT(recorder.steps.back() + kProgressInterval, allowance);

  // The scope has ended: nothing more is reported.
  const std::size_t calls = recorder.steps.size();
  // The scope has ended, so CurrentProgress is nullptr again and the Recorder gets no calls.
  Outcome(kBudgetRunsOut);
  EXPECT_EQ(recorder.steps.size(), calls);
}

TEST(Progress, ShortEvaluationsReportNothing) {
  Recorder recorder;
  ProgressScope scope(recorder);
  // Each pair must give equal outcomes, and none of them runs long enough to reach a first report.
  EXPECT_EQ(Outcome({2, 5, 3, 5}), Outcome({256, 1, 0, 1}));
  EXPECT_EQ(Outcome({2, 3.5, 3, 3.5}), Outcome({2, 3.5, 3, 3.5}));
  EXPECT_TRUE(recorder.steps.empty());
}

TEST(Progress, HookThatThrowsCancelsTheEvaluation) {
  Recorder recorder(3);
  ProgressScope scope(recorder);
  OperandSequence seq = kBudgetRunsOut;
  // The third report throws at 3 × 32,768 = 98,304 steps, before the expansion writes anything
  // back to seq.
  EXPECT_THROW(Evaluate(seq), EvaluationCancelled);
  EXPECT_EQ(recorder.steps.size(), 3u);
  EXPECT_EQ(recorder.steps.back(), 3 * kProgressInterval);
  // Cancelled in the middle of the expansion: the operands are untouched.
  EXPECT_EQ(seq.values(), kBudgetRunsOut.values());
  // Stopping is not an Exept: the "=" handler's catch of Exept lets it by.
  Recorder atOnce(1);
  // The inner scope hides recorder, so atOnce throws on the first report. Exept is caught first,
  // so a cancellation that were an Exept would land there and fail.
  ProgressScope again(atOnce);
  try {
    Evaluate(seq);
    ADD_FAILURE() << "not cancelled";
  } catch (const Exept&) {
    ADD_FAILURE() << "cancelled as an Exept";
  } catch (const EvaluationCancelled& e) {
    EXPECT_STREQ(e.what(), "evaluation cancelled");
  }
}

TEST(Progress, InnerScopeGivesTheOuterHookBack) {
  Recorder outer;
  Recorder inner;
  EXPECT_EQ(CurrentProgress(), nullptr);
  {
    ProgressScope outerScope(outer);
    {
      ProgressScope innerScope(inner);
      EXPECT_EQ(CurrentProgress(), &inner);
    }
    EXPECT_EQ(CurrentProgress(), &outer);
  }
  EXPECT_EQ(CurrentProgress(), nullptr);
}

// A plot samples on its own thread while "=" runs on another: a hook that
// cancels on one thread must neither see nor stop the other's evaluation.
TEST(Progress, HookBelongsToTheThreadThatInstalledIt) {
  // This thread's hook cancels at once, so any report reaching it would stop the evaluation
  // running on the other thread.
  Recorder cancelsAtOnce(1);
  ProgressScope scope(cancelsAtOnce);
  Recorder other;
  // Starts non-null so that reading nullptr proves the new thread really looked.
  IProgress* seenThere = &cancelsAtOnce;
  std::string outcomeThere;
  std::thread thread([&] {
    // g_progress is thread_local, so a new thread starts with no hook whatever this thread
    // installed.
    seenThere = CurrentProgress();
    ProgressScope otherScope(other);
    outcomeThere = Outcome(kBudgetRunsOut);
  });
  // join orders the thread's writes to the captured locals before the checks read them.
  thread.join();
  EXPECT_EQ(seenThere, nullptr);
  EXPECT_EQ(outcomeThere, "too-many-steps");
  EXPECT_FALSE(other.steps.empty());
  EXPECT_TRUE(cancelsAtOnce.steps.empty());
  // The other thread's scope restored only its own slot; this thread still has its hook.
  EXPECT_EQ(CurrentProgress(), &cancelsAtOnce);
  OperandSequence seq = kBudgetRunsOut;
  // This thread's own evaluation still reaches its hook and is cancelled.
  EXPECT_THROW(Evaluate(seq), EvaluationCancelled);
}

TEST(Progress, HookDoesNotChangeAnyOutcome) {
  const std::vector<OperandSequence> table = {
      {2, 5, 3, 5},
      {1.0001, 5, 99999999, 5},
      {0.5, 5, 1e15, 5},
      {1, 6, 2147483647, 6},
      {1.5, 5, 7, 5},
      {2, 6, 3, 6},
      {1.001, 5.5, 3000, 5.5},
      {1.0001, 5.5, 99999999, 5.5},
      {2, 5, 2.5, 5},
      {2, 5, 3, 4, 2},
      {1.1, 5, 40, 7, 3},
      {3, 4, 2, 4},
      {2, 1e15, 2, 1e15},
      {1.2, 4.5, 3, 4.5},
      {-2, 5, 3, 5},
  };
  // The outcome without a hook comes first. Then a fresh Recorder is scoped to one pass, so hooks
  // never stack across rows.
  for (const OperandSequence& seq : table) {
    const std::string plain = Outcome(seq);
    Recorder recorder;
    ProgressScope scope(recorder);
    EXPECT_EQ(Outcome(seq), plain) << seq[0] << " [" << seq[1] << "] " << seq[2];
  }
}

}  // namespace
}  // namespace vrel
