// The calculator keeps the evaluation of "=" exactly while its results are
// on the line.
#include "evaluate/calculator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "engine/progress.h"

namespace vrel {
namespace {

void Play(Calculator& calc, const std::string& script) {
  std::istringstream words(script);
  for (std::string word; words >> word;) {
    ASSERT_EQ(calc.PressWord(word), KeyWordResult::kDone) << word;
  }
}

TEST(LastEvaluation, IsKeptWhileTheLineShowsTheResults) {
  struct Case {
    const char* script;
    std::optional<std::string> rule;  // nothing: no evaluation kept
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"2 PA 3 PA 4", std::nullopt},
      {"2 PA 3 PA 4 =", "full counting: the operations"},
      // Keys that leave the line as it is keep it.
      {"2 PA 3 PA 4 = o/1", "full counting: the operations"},
      {"2 PA 3 PA 4 = layout", "full counting: the operations"},
      // A key that starts a new line, or "=" that clears it, drops it.
      {"2 PA 3 PA 4 = 5", std::nullopt},
      {"2 PA 3 PA 4 = PA", std::nullopt},
      {"2 PA 3 PA 4 = AC", std::nullopt},
      {"2 PA 3 PA 4 = BkSp", std::nullopt},
      {"2 PA 3 PA 4 = =", std::nullopt},
      // The newest "=" replaces the one before.
      {"2 PA 3 PA 4 = 9 PA 0 PA 3 =", "full counting: zero operation"},
      // A count error clears the entry: nothing of "=" shows.
      {"2 PA 3 =", std::nullopt},
      {"2 PA 3 PA 4 = 2 PA 3 =", std::nullopt},
  };
  for (const Case& c : cases) {
    HeadlessCalculator calc;
    Play(calc.Calc(), c.script);
    const std::optional<Evaluation>& last = calc.Calc().LastEvaluation();
    ASSERT_EQ(last.has_value(), c.rule.has_value()) << c.script;
    if (last) {
      EXPECT_EQ(last->rule, *c.rule) << c.script;
    }
  }
}

TEST(LastEvaluation, HoldsTheResultsShown) {
  HeadlessCalculator calc;
  Play(calc.Calc(), "1 PA 5 1/X PA 1 =");
  const std::optional<Evaluation>& last = calc.Calc().LastEvaluation();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->rule, "equal operations from 1 to 2");
  EXPECT_TRUE(last->mirrored);
  ASSERT_EQ(last->results.size(), 2u);
  EXPECT_TRUE(last->results[0].IsPair());
  EXPECT_EQ(last->results[1].Number(), 5.2);
}

// Cancels at the first report of progress.
struct CancelAtOnce : IProgress {
  void OnProgress(std::uint64_t, std::uint64_t) override { throw EvaluationCancelled(); }
};

TEST(LastEvaluation, CancelledEqualsLeavesNone) {
  HeadlessCalculator calc;
  Play(calc.Calc(), "2 PA 3 PA 4 = o/1");
  ASSERT_TRUE(calc.Calc().LastEvaluation());
  // A new line whose "=" takes long enough to report progress.
  Play(calc.Calc(), "1 . 0 0 0 1 PA 5 PA 9 9 9 9 9 9 9 9");
  const CalcCore::EntrySnapshot before = calc.Calc().SaveEntry();
  CancelAtOnce cancel;
  ProgressScope scope(cancel);
  EXPECT_THROW(calc.Calc().Press(KeyId::kEquals), EvaluationCancelled);
  calc.Calc().RestoreEntry(before);
  EXPECT_FALSE(calc.Calc().LastEvaluation());
}

}  // namespace
}  // namespace vrel
