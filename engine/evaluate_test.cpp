#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/program_fault.h"

namespace vrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const char* kIndexFault = "index fault";

using Values = std::vector<double>;

OperandSequence Seq(const Values& values) {
  OperandSequence seq;
  for (double v : values) seq.Append(v);
  return seq;
}

// The value of Evaluate, or the text of what it threw.
std::string Outcome(const Values& values, double* result = nullptr) {
  OperandSequence seq = Seq(values);
  try {
    Evaluate(seq);
  } catch (const Exept& e) {
    return std::string(EngineErrorName(e.m_error));
  } catch (const ProgramFault&) {
    return kIndexFault;
  }
  if (result != nullptr) *result = seq[0];
  return "";
}

std::string Show(const Values& values) {
  std::string text;
  for (double v : values) text += std::to_string(v) + " ";
  return text;
}

struct ValueCase {
  Values seq;
  double value;
};

void ExpectValues(const std::vector<ValueCase>& cases) {
  for (const ValueCase& c : cases) {
    double got = kNaN;
    EXPECT_EQ(Outcome(c.seq, &got), "") << Show(c.seq);
    EXPECT_EQ(got, c.value) << Show(c.seq);
  }
}

struct FailCase {
  Values seq;
  std::string outcome;
};

void ExpectFailures(const std::vector<FailCase>& cases) {
  for (const FailCase& c : cases) EXPECT_EQ(Outcome(c.seq), c.outcome) << Show(c.seq);
}

const std::string kNotImplemented = "not-implemented";
const std::string kTooMany = "too-many-steps";

TEST(Evaluate, WorkedValues) {
  ExpectValues({
      {{2, 1, 3, 1}, 5},
      {{2, -1, 3, -1}, 1},
      {{2, 2, 3, 2}, 6},
      {{2, -2, 3, -2}, -6},
      {{2, 3, 3, 3}, 8},
      {{2, 4, 3, 4}, 16},
      {{2, 5, 3, 5}, 256},
      {{3, 0, 7, 0}, 0},
      {{6, 0.5, 3, 0.5}, 2},
      {{6, -0.5, 3, -0.5}, -2},
      {{5, 0}, 0},  // rank 0 reads nothing else
      {{6, 0.5, 0, 0.5}, kInf},
  });
}

TEST(Evaluate, TowerIsGroupedFromTheLeft) {
  ExpectValues({
      {{3, 4, 3, 4}, std::pow(3.0, 9.0)},  // not 3 ^ 27
      {{2, 4, 1, 4}, 2},
      {{2, 4, 0, 4}, std::pow(2.0, 0.5)},
      {{2, 4, 2.5, 4}, std::pow(2.0, std::pow(2.0, 1.5))},
      // A chain of rank 4 is combined from the left.
      {{2, 4, 2, 4, 2}, 256},
      {{2, 4, 2, 4, 2, 4}, 256},
      // After rank 4 the next triple of any rank follows.
      {{2, 4, 2, 1, 3}, 7},
  });
}

TEST(Evaluate, OnlyTheFirstTripleForRanksBelowFour) {
  OperandSequence seq{5, 1, 3, 1};
  Evaluate(seq);
  EXPECT_EQ(seq.values(), (Values{8, 1, 3, 1}));
  ExpectValues({{{2, 3, 3, 4, 9}, 8}, {{2, 2, 3, 1, 9}, 6}});
}

TEST(Evaluate, ExpandsIntegralRanksAboveFour) {
  const double t15 = std::pow(1.5, std::pow(1.5, 0.5));
  ExpectValues({
      {{2, 5, 1, 5}, 2},  // no expansion
      {{2.5, 5, 2, 5}, std::pow(2.5, std::pow(2.5, 1.5))},
      {{3, 5, 2, 5}, std::pow(3.0, 9.0)},
      {{1.5, 5, 3, 5}, std::pow(t15, std::pow(t15, 0.5))},
      {{-1, 5, 5, 5}, -1},
      {{2, 5, 3}, 256},  // three elements are enough
      {{2, 6, 2, 6}, 4},
      {{2, 6, 3, 6}, std::pow(4.0, 64.0)},  // (2 [5] 2) [5] 2 = 4 [4] 4
      {{2, 7, 2, 7}, 4},
      {{3, 6, 1, 6}, 3},
      // The chain goes on after an expansion...
      {{2, 5, 2, 1, 3}, 7},
      {{2, 5, 2, 5, 2, 5}, std::pow(4.0, 64.0)},
      // ...but not after a count of one, not even an inner one.
      {{2, 5, 1, 1, 3}, 2},
      {{1, 6, 3, 1, 5}, 1},
  });
}

TEST(Evaluate, FailuresOfTheExpansion) {
  ExpectFailures({
      {{2, 5, 2.5, 5}, kNotImplemented},
      {{2.5, 6, 2, 6}, kNotImplemented},  // from the inner rank-5 step
      {{2, 5, 3 - 1e-13, 5}, kNotImplemented},
      {{2, 5, kInf, 5}, kNotImplemented},
      {{2, 5, kNaN, 5}, kNotImplemented},
      // A count of zero or less.
      {{2, 5, 0, 5}, kNotImplemented},
      {{2, 5, -3, 5}, kNotImplemented},
      {{0, 6, 2, 6}, kNotImplemented},
      {{-1, 6, 2, 6}, kNotImplemented},
      {{3, 5, 3, 5}, "overflow"},
      {{0, 5, 2, 5}, "division-by-zero"},
      {{2, 5, 4, 5}, "overflow"},
      {{2, 8, 3, 8}, "overflow"},
  });
}

TEST(Evaluate, OverflowCarriesTheArgumentsOfPow) {
  OperandSequence seq{3, 5, 3, 5};
  try {
    Evaluate(seq);
    FAIL() << "no overflow";
  } catch (const Exept& e) {
    EXPECT_EQ(std::string(EngineErrorName(e.m_error)), "overflow");
    EXPECT_EQ(e.m_value, kInf);
    EXPECT_EQ(e.m_firstArg, 19683);  // 3 [4] 3
    EXPECT_EQ(e.m_secondArg, 19683.0 * 19683.0);
  }
}

TEST(Evaluate, RanksWithoutAnAlgorithm) {
  ExpectFailures({
      {{2, 0.3, 3, 0.3}, kNotImplemented},
      {{2, 0.7, 3, 0.7}, kNotImplemented},
      {{2, -0.7, 3, -0.7}, kNotImplemented},
      {{2, -3, 3, -3}, kNotImplemented},
      {{2, -2.5, 3, -2.5}, kNotImplemented},
      {{2, -5, 3, -5}, kNotImplemented},
      {{2, -1e-13, 3, 0}, kNotImplemented},
      {{2, 5 - 1e-13, 2.5, 5},
       kNotImplemented},  // geometric, whose upper rank 5 needs an integral P2
      {{2, kInf, 3, kInf}, kNotImplemented},
      {{2, -kInf, 3, -kInf}, kNotImplemented},
      {{2, kNaN, 3, kNaN}, kNotImplemented},
      {{2, kInf}, kNotImplemented},
      {{2, kNaN}, kNotImplemented},
  });
}

TEST(Evaluate, RankJustAboveAnIntegerIsThatInteger) {
  ExpectValues({
      {{2, 1 + 1e-13, 3, 1}, 5},
      {{2, 2 + 1e-13, 3, 2}, 6},
      {{2, 3 + 1e-13, 3, 3}, 8},
      {{2, 4 + 1e-13, 3, 4}, 16},
      {{2, 5 + 1e-13, 3, 5}, 256},
      {{2, 1e-13, 3, 0}, 0},
      {{2, 1e-13}, 0},
  });
}

TEST(Evaluate, RankJustBelowAnIntegerIsFractional) {
  const double r = 5 - 1e-13;
  OperandSequence expected{2, r, 3, r};
  ExtendGeometric(expected);
  double got = 0;
  EXPECT_EQ(Outcome({2, r, 3, r}, &got), "");
  EXPECT_EQ(got, expected[0]);
  EXPECT_NE(got, 256);
  EXPECT_NEAR(got, 256, 1e-6);
}

TEST(Evaluate, FractionalRanksGoToTheExtensionRoutines) {
  ExpectValues({
      {{2, 1.5, 3, 1.5}, 5.5},
      {{2, -1.5, 3, -1.5}, 4.5},  // -2 [1.5 weight -0.5] 3
      {{2, 2.5, 3, 2.5}, std::pow(8.0, 0.5) * std::pow(6.0, 0.5)},
      {{2, 3.5, 3, 3.5}, std::pow(16.0, 0.5) * std::pow(8.0, 0.5)},
      {{2, 5.5, 2, 5.5}, 4},
  });
}

TEST(Evaluate, TooFewElementsIsAnIndexFault) {
  ExpectFailures({
      {{}, kIndexFault},
      {{5}, kIndexFault},
      {{5, 1}, kIndexFault},
      {{5, -2}, kIndexFault},
      {{5, 3}, kIndexFault},
      {{5, 4}, kIndexFault},
      {{5, 0.5}, kIndexFault},
      {{5, 5}, kIndexFault},  // two elements: the geometric routine, short
      {{5, 1.5, 2}, kIndexFault},
      {{5, 2.5, 2}, kIndexFault},
      {{2, 5, 2, 1.5, 3}, kIndexFault},
  });
}

TEST(Evaluate, LongExpansionsFinishAtOnce) {
  ExpectValues({
      {{1, 5, 2147483647, 5}, 1},
      {{1, 6, 2147483647, 6}, 1},
      {{1, 5, 1e15, 5}, 1},
      {{1, 5, 1e300, 5}, 1},
      {{1, 1e15, 1e15, 1e15}, 1},
      {{-1, 5, 1e15 + 1, 5}, -1},
      {{-1, 5, 9007199254740994.0, 5}, -1},
      {{-1, 5, 1e300, 5}, -1},
      {{0.999999, 5, 1e15, 5}, 0.999999},
      // Deep ranks: x [j] x goes straight down to x [4] x.
      {{2, 1e6, 2, 1e6}, 4},
      {{2, 1e15, 2, 1e15}, 4},
      {{2, 9007199254740992.0, 2, 5}, 4},
      {{3, 1e6, 1, 1e6}, 3},
      // A rank with no rank below it still has x [r] 1 = x.
      {{2, 1e300, 1, 1e300}, 2},
  });
  // 0.5 [5] m reaches an underflow after six steps, however large m is.
  ExpectFailures({{{0.5, 5, 1e15, 5}, "underflow"}, {{0.5, 5, 1e300, 5}, "underflow"}});
}

TEST(Evaluate, WorkBeyondTheBudgetIsRefused) {
  ExpectFailures({
      // The tower steps of 1.0001 change the value for far more than the budget.
      {{1.0001, 5, 1e15, 5}, kTooMany},
      // No rank below: the steps cannot be counted down.
      {{2, 1e300, 2, 1e300}, kTooMany},
      {{2, 9007199254740994.0, 2, 5}, kTooMany},
  });
}

}  // namespace
}  // namespace vrel
