/*
 * Checks that a cache on the thread never changes what Evaluate leaves or throws, and that a rank
 * plot works out each neighbouring integral rank once. It also checks that keys are exact bits,
 * that a cancelled evaluation stores nothing, that nested caches stack, and that the cache stays
 * within kMaxEntries.
 */
#include "engine/integral_rank_cache.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/program_fault.h"
#include "engine/progress.h"

namespace vrel {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Everything an evaluation leaves: the whole sequence bit for bit, every
// field of the Exept, or the index fault of a sequence too short.
std::string Outcome(OperandSequence seq) {
  std::string text;
  // Bit patterns as text make NaN results compare equal and keep -0.0 apart from 0.0. seq is a
  // copy, so the caller's sequence is left as it was.
  auto bits = [&](double v) { text += std::to_string(std::bit_cast<std::uint64_t>(v)) + " "; };
  try {
    Evaluate(seq);
  } catch (const Exept& e) {
    text = std::string(EngineErrorName(e.m_error)) + " ";
    for (double v : {e.m_value, e.m_firstArg, e.m_secondArg}) bits(v);
    return text;
  } catch (const ProgramFault&) {
    return "index fault";
  }
  for (double v : seq.values()) bits(v);
  return text;
}

TEST(IntegralRankCache, SameOutcomesWithAndWithoutIt) {
  const std::vector<OperandSequence> table = {
      {2, 1, 3, 1},         {2, -1, 3, -1},     {2, 2, 3, 2},
      {2, 3, 3, 3},         {0, 3, -1, 3},      {-8, 3, 0.5, 3},
      {10, 3, 400, 3},      {10, 3, -400, 3},   {2, 4, 3, 4},
      {3, 4, 2, 4, 2},      {2, 5, 3, 5},       {2, 5, 2.5, 5},
      {2, 5, 0, 5},         {2, 5, 1, 5},       {1.0001, 5, 1e15, 5},
      {2, 1e300, 2, 1e300}, {0.5, 5, 1e15, 5},  {2, 6, 3, 6},
      {2, 5, 3, 4, 2},      {2, 0, 3, 0},       {2, 7, 1, 7},
      {2, kInf, 3, kInf},   {2, kNaN, 3, kNaN}, {2, 5 + 1e-13, 2, 5},
      {2, 5.5, 2, 5.5},     {1.5, 4.5, 3, 4.5}, {2, 0.25, 3, 0.25},
      {-0.0, 3, -1, 3},     {kNaN, 3, 2, 3},    {2, 5},
      {1.2, 5, 3, 1.5, 2},  {1.1, 5, 40, 7, 3},
  };
  for (const OperandSequence& seq : table) {
    const std::string plain = Outcome(seq);
    // A fresh cache per row: the first call below fills it, and the second can be answered from
    // what it stored. Both must match the uncached text.
    IntegralRankCache cache;
    EXPECT_EQ(Outcome(seq), plain) << seq[0] << " [" << seq[1] << "]";
    EXPECT_EQ(Outcome(seq), plain) << seq[0] << " [" << seq[1] << "] remembered";
  }
}

TEST(IntegralRankCache, RankPlotEvaluatesEachNeighbourOnce) {
  IntegralRankCache cache;
  std::vector<std::string> first;
  for (int i = 1; i <= 99; ++i) {
    const double r = 5.0 + i / 100.0;
    first.push_back(Outcome({2, r, 2, r}));
  }
  // 2 [5] 2 and 2 [6] 2, each once; the other 98 fractional ranks find both.
  EXPECT_EQ(cache.Misses(), 2u);
  EXPECT_EQ(cache.Hits(), 2u * 98u);
  EXPECT_EQ(cache.size(), 2u);
  // The second pass finds everything, so the miss count stays at 2.
  for (int i = 1; i <= 99; ++i) {
    const double r = 5.0 + i / 100.0;
    EXPECT_EQ(Outcome({2, r, 2, r}), first[static_cast<std::size_t>(i - 1)]);
  }
  EXPECT_EQ(cache.Misses(), 2u);
}

TEST(IntegralRankCache, KeyIsTheExactOperands) {
  IntegralRankCache cache;
  // 0.0 and -0.0 give separate entries, and the repeated -0.0 call is the only hit. The extra
  // fifth element makes {2, 5, 3, 5, 1} a new key, giving four entries in all.
  Outcome({0.0, 3, -1, 3});
  EXPECT_EQ(Outcome({-0.0, 3, -1, 3}), Outcome({-0.0, 3, -1, 3}));
  Outcome({2, 5, 3, 5});
  Outcome({2, 5, 3, 5, 1});
  EXPECT_EQ(cache.size(), 4u);
  EXPECT_EQ(cache.Hits(), 1u);
}

TEST(IntegralRankCache, CancellingIsNotRemembered) {
  struct Cancel : IProgress {
    void OnProgress(std::uint64_t, std::uint64_t) override { throw EvaluationCancelled(); }
  } cancel;
  IntegralRankCache cache;
  const OperandSequence seq{1.0001, 5, 1e15, 5};
  {
    ProgressScope scope(cancel);
    OperandSequence copy = seq;
    // Cancelling throws through Evaluate, so no outcome is stored. The later run without a
    // progress scope meets the real too-many-steps failure, and that one is stored.
    EXPECT_THROW(Evaluate(copy), EvaluationCancelled);
  }
  EXPECT_EQ(cache.size(), 0u);
  // rfind at position 0 is a starts-with test on the error name.
  EXPECT_EQ(Outcome(seq).rfind("too-many-steps", 0), 0u);
  EXPECT_EQ(cache.size(), 1u);
}

TEST(IntegralRankCache, ScopesNestAndEnd) {
  EXPECT_EQ(IntegralRankCache::Current(), nullptr);
  {
    IntegralRankCache outer;
    {
      IntegralRankCache inner;
      EXPECT_EQ(IntegralRankCache::Current(), &inner);
      Outcome({2, 5, 3, 5});
      EXPECT_EQ(inner.size(), 1u);
      // Stores go only to the innermost cache.
      EXPECT_EQ(outer.size(), 0u);
    }
    EXPECT_EQ(IntegralRankCache::Current(), &outer);
  }
  EXPECT_EQ(IntegralRankCache::Current(), nullptr);
}

TEST(IntegralRankCache, StaysBounded) {
  // Taken before the cache exists, so it is the uncached outcome.
  const std::string seven = Outcome({7, 3, 2, 3});
  IntegralRankCache cache;
  for (std::size_t i = 0; i < IntegralRankCache::kMaxEntries + 10; ++i) {
    Outcome({static_cast<double>(i), 3, 2, 3});
    ASSERT_LE(cache.size(), IntegralRankCache::kMaxEntries);
  }
  // After the clears, the outcome for 7 must still match the uncached one.
  EXPECT_EQ(Outcome({7, 3, 2, 3}), seven);
}

}  // namespace
}  // namespace vrel
