// The engine over extended numbers: the same results as the classic engine
// within the doubles, values instead of overflows beyond them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/integral_rank_cache.h"

namespace vrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Outcome {
  std::optional<ExtNumber> value;
  std::optional<EngineError> error;  // of the Exept, when there is one
};

Outcome Classic(double p1, double rank, double p2) {
  OperandSequence seq{p1, rank, p2, rank};
  try {
    Evaluate(seq);
    return {ExtNumber(seq[0]), std::nullopt};
  } catch (const Exept& e) {
    return {std::nullopt, e.m_error};
  }
}

Outcome Extended(const ExtNumber& p1, const ExtNumber& rank, const ExtNumber& p2) {
  ExtOperandSequence seq{p1, rank, p2, rank};
  try {
    extended::Evaluate(seq);
    return {seq[0], std::nullopt};
  } catch (const Exept& e) {
    return {std::nullopt, e.m_error};
  }
}

::testing::AssertionResult IsNear(const Outcome& x, std::int64_t layer, double mag,
                                  double rel = 1e-12) {
  if (!x.value) return ::testing::AssertionFailure() << "failed: " << EngineErrorName(*x.error);
  if (x.value->Layer() == layer && std::fabs(x.value->Mag() - mag) <= rel * std::fabs(mag)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "layer " << x.value->Layer() << " mag " << x.value->Mag()
                                       << ", expected layer " << layer << " mag " << mag;
}

TEST(ExtEngine, WithinTheDoublesEveryRankClassGivesTheClassicResult) {
  const double operands[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 3.0, -2.5, 7.0, 1e-3, 100.0, 1e300};
  const double ranks[] = {-2.0, -1.5, -1.0, -0.5, 0.0,         0.25,        0.5,  1.0,
                          1.25, 1.5,  2.0,  2.5,  3.0,         3.7,         4.0,  4.5,
                          5.0,  5.5,  6.0,  7.0,  2.0 + 1e-13, 5.0 - 1e-13, kInf, 1e16};
  int compared = 0;
  for (double p1 : operands) {
    for (double rank : ranks) {
      for (double p2 : operands) {
        const Outcome classic = Classic(p1, rank, p2);
        // An overflow or underflow of the classic engine is a value now, or
        // a fold that runs out of steps: nothing to compare.
        if (classic.error == EngineError::kPowOverflow ||
            classic.error == EngineError::kPowUnderflow)
          continue;
        const Outcome extended = Extended(p1, rank, p2);
        const std::string where =
            std::to_string(p1) + " [" + std::to_string(rank) + "] " + std::to_string(p2);
        if (classic.value) {
          const double c = classic.value->ToDouble();
          // An overflow the classic engine wrote as an infinity is a value now.
          if (std::isinf(c)) continue;
          ASSERT_TRUE(extended.value.has_value())
              << where << ": " << EngineErrorName(*extended.error);
          ASSERT_TRUE(extended.value->FitsDouble()) << where;
          EXPECT_EQ(std::bit_cast<std::uint64_t>(extended.value->ToDouble()),
                    std::bit_cast<std::uint64_t>(c))
              << where;
          ++compared;
        } else {
          // Every other refusal stays the same refusal.
          EXPECT_EQ(extended.error, classic.error) << where;
        }
      }
    }
  }
  EXPECT_GT(compared, 1000);
}

TEST(ExtEngine, RanksFourAndAboveBeyondTheDoubles) {
  // 2 [5] 4 = ((2 [4] 2) [4] 2) [4] 2 = 256^256 = 2^2048.
  EXPECT_EQ(Classic(2, 5, 4).error, EngineError::kPowOverflow);
  EXPECT_TRUE(IsNear(Extended(2, 5, 4), 1, 2048 * std::log10(2.0)));
  // 3 [5] 3 = 19683 [4] 3 = 19683^(19683^2).
  EXPECT_TRUE(IsNear(Extended(3, 5, 3), 1, 387420489.0 * std::log10(19683.0)));
  // 10 [4] 4 = 10^10^3, exactly.
  const Outcome tenFourFour = Extended(10, 4, 4);
  EXPECT_TRUE(IsNear(tenFourFour, 1, 1000.0, 0.0));
  // 3 [4.5] 3: the geometric mean of 3 [4] 3 and 3 [5] 3.
  EXPECT_TRUE(IsNear(Extended(3, 4.5, 3), 1,
                     (387420489.0 * std::log10(19683.0) + std::log10(19683.0)) / 2));
  // 2 [5] 5 = (2^2048)^(2^2048): layer 2.
  EXPECT_TRUE(
      IsNear(Extended(2, 5, 5), 2, std::log10(2048 * std::log10(2.0)) + 2048 * std::log10(2.0)));
  // A chain from the left: 10 [4] 2 [4] 2 = (10^10) [4] 2 = (10^10)^(10^10).
  ExtOperandSequence chain{10.0, 4.0, 2.0, 4.0, 2.0, 4.0};
  extended::Evaluate(chain);
  EXPECT_EQ(chain[0].Layer(), 1);
  EXPECT_NEAR(chain[0].Mag(), 1e11, 1e-4);
  // Rank 6 with a layer-growing fold: 10 [6] 3 = (10 [5] 10) [5] 10.
  const Outcome six = Extended(10, 6, 3);
  ASSERT_TRUE(six.value.has_value()) << EngineErrorName(*six.error);
  EXPECT_GT(six.value->Layer(), 10);
}

TEST(ExtEngine, CountsAndRanksBeyondTheDoubles) {
  const ExtNumber huge = Pow(10.0, 400.0);
  // A fixed point skips every remaining step, however many.
  const Outcome one = Extended(1, 5, huge);
  ASSERT_TRUE(one.value.has_value()) << EngineErrorName(*one.error);
  EXPECT_EQ(one.value->ToDouble(), 1.0);
  // A count beyond the doubles that keeps changing is too many steps.
  EXPECT_EQ(Extended(1.0001, 5, huge).error, EngineError::kTooManySteps);
  // So is a rank there, and a count that is not a whole number refuses.
  EXPECT_EQ(Extended(2, huge, 3).error, EngineError::kTooManySteps);
  EXPECT_EQ(Extended(2, 5, 2.5).error, EngineError::kNotImplemented);
  // A huge operand at the low ranks.
  EXPECT_TRUE(IsNear(Extended(huge, 2, huge), 1, 800.0));
  EXPECT_TRUE(IsNear(Extended(huge, 1, huge), 1, 400.0 + std::log10(2.0)));
  EXPECT_TRUE(Extended(huge, -1, huge).value->IsZero());
  EXPECT_TRUE(IsNear(Extended(huge, 1.5, 2), 1, 400.0 + std::log10(1.5)));
  EXPECT_TRUE(IsNear(Extended(huge, 3, huge), 2, 402.0 + std::log10(4.0)));
}

TEST(ExtEngine, PowFailuresKeepTheirClasses) {
  EXPECT_EQ(Extended(0, 3, -1).error, EngineError::kPowDivisionByZero);
  EXPECT_EQ(Extended(-8, 3, 0.5).error, EngineError::kPowIllegalArgument);
  // Overflow only past the top layer, underflow only past the bottom one.
  const ExtNumber top = ExtNumber::Largest();
  try {
    GuardedPow(10.0, top);
    ADD_FAILURE() << "no overflow";
  } catch (const Exept& e) {
    EXPECT_EQ(e.m_error, EngineError::kPowOverflow);
    EXPECT_EQ(e.m_value, kInf);
    EXPECT_EQ(e.m_firstArg, 10.0);
    EXPECT_EQ(e.m_secondArg, kInf);  // the arguments saturate to doubles
  }
  try {
    GuardedPow(10.0, -top);
    ADD_FAILURE() << "no underflow";
  } catch (const Exept& e) {
    EXPECT_EQ(e.m_error, EngineError::kPowUnderflow);
  }
  EXPECT_EQ(GuardedPow(ExtNumber(10.0), ExtNumber(400.0)).Layer(), 1);
  EXPECT_EQ(GuardedPow(ExtNumber(10.0), ExtNumber(-400.0)).Layer(), -1);
}

TEST(ExtEngine, InversesOfValuesBeyondTheDoubles) {
  // The right inverse of rank 4 of 10 [4] 4 is 4.
  const ExtNumber r = *Extended(10, 4, 4).value;
  ExtOperandSequence four{r, 0.0, 10.0, 4.0};
  extended::RightInverseFour(four);
  EXPECT_NEAR(four[0].ToDouble(), 4.0, 1e-12);
  // And of 2 [4] 11 = 2^1024, just past the doubles: 11.
  ExtOperandSequence eleven{Pow(2.0, 1024.0), 0.0, 2.0, 4.0};
  extended::RightInverseFour(eleven);
  EXPECT_NEAR(eleven[0].ToDouble(), 11.0, 1e-12);
  // The logarithm (right inverse of the power) and the root (left inverse).
  ExtOperandSequence log{Pow(7.0, 5000.0), 0.0, 7.0, 3.0};
  extended::RightInverseThree(log);
  EXPECT_NEAR(log[0].ToDouble(), 5000.0, 1e-9);
  ExtOperandSequence root{Pow(7.0, 5000.0), 0.0, 5000.0, 3.0};
  extended::LeftInverseThree(root);
  EXPECT_NEAR(root[0].ToDouble(), 7.0, 1e-11);
  // The left inverse between ranks 2 and 3 of a huge result.
  ExtOperandSequence mixed{Pow(10.0, 1000.0), 0.0, 10.0, 2.5};
  extended::LeftInverseTwoToThree(mixed);
  ExtOperandSequence back{mixed[0], 2.5, 10.0, 2.5};
  extended::Evaluate(back);
  EXPECT_NEAR(back[0].Mag(), 1000.0, 1e-9);
  EXPECT_EQ(back[0].Layer(), 1);
}

// The super-root: X [4] X2 = R solved for X, back to the X that made R,
// from small towers to ones far past the doubles.
TEST(ExtEngine, SuperRootFindsTheBaseOfATower) {
  const struct {
    double x;
    double x2;
  } towers[] = {{2, 3},      {3, 2},  {2, 2},     {10, 4},    {1.5, 7},     {7.25, 3.5},
                {1.0001, 2}, {2, 11}, {100, 1.5}, {1e300, 2}, {1e300, 1e10}};
  for (const auto& t : towers) {
    const ExtNumber r = *Extended(t.x, 4, t.x2).value;
    ExtOperandSequence seq{r, 0.0, t.x2, 4.0};
    ASSERT_TRUE(extended::LeftInverseFour(seq)) << t.x << " [4] " << t.x2;
    ASSERT_TRUE(seq[0].FitsDouble()) << t.x << " [4] " << t.x2;
    EXPECT_NEAR(seq[0].ToDouble(), t.x, 1e-12 * t.x) << t.x << " [4] " << t.x2;
  }
  // A root beyond the doubles: 10^400 [4] 2 has R = 10^(400 * 10^400).
  ExtOperandSequence huge{ExtNumber::FromParts(false, 2, 402.60205999132796), 0.0, 2.0, 4.0};
  ASSERT_TRUE(extended::LeftInverseFour(huge));
  EXPECT_EQ(huge[0].Layer(), 1);
  EXPECT_NEAR(huge[0].Mag(), 400.0, 1e-11);
  // A tower of seven tens over 1.2345e56 at height 3: its root has one ten
  // fewer, the division by 2 lost far below the top magnitude.
  ExtOperandSequence tall{ExtNumber::FromParts(false, 7, 1.2345e56), 0.0, 3.0, 4.0};
  ASSERT_TRUE(extended::LeftInverseFour(tall));
  EXPECT_EQ(tall[0].Layer(), 6);
  EXPECT_NEAR(tall[0].Mag(), 1.2345e56, 1e45);
  // At the top layer and with a height beyond the doubles.
  ExtOperandSequence top{ExtNumber::FromParts(false, ExtNumber::kMaxLayer, 1e300), 0.0, 2.0, 4.0};
  ASSERT_TRUE(extended::LeftInverseFour(top));
  EXPECT_EQ(top[0].Layer(), ExtNumber::kMaxLayer - 1);
  ExtOperandSequence high{1e300, 0.0, ExtNumber::FromParts(false, 1, 400.0), 4.0};
  ASSERT_TRUE(extended::LeftInverseFour(high));
  EXPECT_EQ(high[0], 1.0);  // 1 + about 2e-397
}

TEST(ExtEngine, SuperRootOnlyWhereItIsTheOneRootAboveOne) {
  // X [4] 1 = X for every X, and 1 [4] X2 = 1.
  for (const double r : {5.0, 0.5, -3.0, 0.0}) {
    ExtOperandSequence seq{r, 0.0, 1.0, 4.0};
    ASSERT_TRUE(extended::LeftInverseFour(seq)) << r;
    EXPECT_EQ(seq[0], r);
  }
  ExtOperandSequence one{1.0, 0.0, 5.0, 4.0};
  ASSERT_TRUE(extended::LeftInverseFour(one));
  EXPECT_EQ(one[0], 1.0);
  // Below 1 the tower's values above 1 never come down; under height 1 it
  // rises and falls again (two roots or none); nothing to take from a
  // not-a-number or an infinity.
  const struct {
    ExtNumber r;
    ExtNumber x2;
  } refused[] = {{0.5, 2.0},          {-16.0, 3.0},         {0.0, 3.0},  {16.0, 0.5}, {16.0, -2.0},
                 {std::nan(""), 2.0}, {16.0, std::nan("")}, {kInf, 2.0}, {16.0, kInf}};
  for (const auto& c : refused) {
    ExtOperandSequence seq{c.r, 0.0, c.x2, 4.0};
    EXPECT_FALSE(extended::LeftInverseFour(seq)) << c.r.ToDouble() << " [o4] " << c.x2.ToDouble();
    EXPECT_TRUE(seq[0].IsIdentical(c.r));
  }
}

// P1 [5] m one tower step at a time, as the rank is written: acc [4] P1,
// m - 1 times, with no budget. The failure of the first step that fails.
struct Stepped {
  std::optional<ExtNumber> value;
  std::optional<Exept> failure;
};
Stepped StepByStep(const ExtNumber& p1, std::uint64_t m) {
  ExtNumber acc = p1;
  try {
    for (std::uint64_t i = 1; i < m; ++i) {
      acc = GuardedPow(acc, GuardedPow(acc, p1 - 1.0));
    }
  } catch (const Exept& e) {
    return {std::nullopt, e};
  }
  return {acc, std::nullopt};
}

// Long runs of tower steps far past the doubles are taken at once: the
// same value to the last bit, the same overflow at the top layer, and the
// same end of the step budget as step by step.
TEST(ExtEngine, LongTowerRunsEndAsEveryStepWould) {
  const ExtNumber nearTop = ExtNumber::FromParts(false, ExtNumber::kMaxLayer - 40, 400.5);
  const struct {
    ExtNumber p1;
    std::uint64_t m;
  } folds[] = {
      {10.0, 2},     {10.0, 3},      {10.0, 4},       {10.0, 5},
      {10.0, 1000},  {2.0, 40},      {3.0, 300},      {4.5, 5000},
      {1e300, 20},   {1e300, 70000}, {nearTop, 30},   {nearTop, 40},
      {nearTop, 41}, {nearTop, 42},  {nearTop, 5000}, {ExtNumber::FromParts(false, 3, 308.3), 100}};
  for (const auto& fold : folds) {
    SCOPED_TRACE(std::to_string(fold.p1.Layer()) + " " + std::to_string(fold.p1.Mag()) + " [5] " +
                 std::to_string(fold.m));
    const Stepped want = StepByStep(fold.p1, fold.m);
    const Outcome got = Extended(fold.p1, 5.0, static_cast<double>(fold.m));
    if (want.failure) {
      EXPECT_EQ(got.error, want.failure->m_error);
      EXPECT_FALSE(got.value);
    } else {
      ASSERT_TRUE(got.value) << (got.error ? EngineErrorName(*got.error) : "");
      EXPECT_TRUE(got.value->IsIdentical(*want.value))
          << got.value->Layer() << " " << got.value->Mag() << " vs " << want.value->Layer() << " "
          << want.value->Mag();
    }
  }
  // Past the step budget: too many steps, however far the layers would
  // still go; below it the value.
  EXPECT_EQ(Extended(10.0, 5.0, 1e15).error, EngineError::kTooManySteps);
  EXPECT_EQ(Extended(10.0, 5.0, 10'000'002).error, EngineError::kTooManySteps);
  EXPECT_EQ(Extended(10.0, 5.0, 10'000'001).error, EngineError::kTooManySteps);
  const Outcome within = Extended(10.0, 5.0, 10'000'000);  // the last step the budget allows
  ASSERT_TRUE(within.value);
  EXPECT_EQ(within.value->Layer(), Extended(10.0, 5.0, 1000).value->Layer() + 9'999'000);
  // At the top layer the overflow comes before the budget.
  EXPECT_EQ(Extended(nearTop, 5.0, 1e15).error, EngineError::kPowOverflow);
}

TEST(ExtEngine, TheIntegralRankCacheKeepsExtendedOutcomesApart) {
  IntegralRankCache cache;
  const Outcome first = Extended(2, 5, 4);
  const Outcome again = Extended(2, 5, 4);
  ASSERT_TRUE(first.value && again.value);
  EXPECT_TRUE(first.value->IsIdentical(*again.value));
  EXPECT_GE(cache.Hits(), 1u);
  // The classic outcome of the same operands is its own: an overflow.
  EXPECT_EQ(Classic(2, 5, 4).error, EngineError::kPowOverflow);
  EXPECT_TRUE(Extended(2, 5, 4).value.has_value());
  EXPECT_EQ(Extended(0, 3, -1).error, EngineError::kPowDivisionByZero);
  EXPECT_EQ(Extended(0, 3, -1).error, EngineError::kPowDivisionByZero);
}

}  // namespace
}  // namespace vrel
