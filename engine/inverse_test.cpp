/*
 * Checks the inverse routines on double sequences laid out R, unused, X, rank against values
 * worked by hand. Failures are checked three ways: logarithm routines leave a non-finite element 0
 * and throw nothing, routines taking powers throw Exept with a named error, and sequences too
 * short for the elements a routine reads throw ProgramFault.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/engine.h"
#include "engine/program_fault.h"

namespace vrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
using Values = std::vector<double>;

OperandSequence Seq(const Values& values) {
  OperandSequence seq;
  for (double v : values) seq.Append(v);
  return seq;
}

// For R 12, X 4, rank 0.8: c = 1/0.8 - 1 = 0.25, the linear term is 0.75*4 - 12 = -9 and D = 81 -
// 4*0.25*0.75*4 = 78, giving (12 - 3 ± sqrt 78) / 1.5.
TEST(RightInverseHalfToOne, SolvesTheQuadratic) {
  const double root78 = std::sqrt(78.0);
  const double root55 = std::sqrt(55.0);
  const struct {
    Values seq;  // R, -, X, rank
    Values roots;
  } cases[] = {
      {{12, 0, 12, 0.8}, {2, 2}},  // double root: 12 [0.8] 2 = 12
      {{12, 0, 4, 0.8}, {(9 + root78) / 1.5, (9 - root78) / 1.5}},
      {{1, 0, 12, 0.8}, {(1 - 9 + root55) / 1.5, (1 - 9 - root55) / 1.5}},
  };
  for (const auto& c : cases) {
    OperandSequence seq = Seq(c.seq);
    EXPECT_EQ(RightInverseHalfToOne(seq), 1);
    EXPECT_DOUBLE_EQ(seq[0], c.roots[0]);
    EXPECT_DOUBLE_EQ(seq[2], c.roots[1]);
    EXPECT_EQ(seq[3], c.seq[3]);
    // Each root solves X [r] Y = R.
    for (double y : c.roots) {
      // Each root goes back in as the right operand of X [rank] Y through ExtendHalfToOne; the
      // added 1e-12 keeps the bound above zero should R be 0.
      OperandSequence check{c.seq[2], 0, y, c.seq[3]};
      ExtendHalfToOne(check);
      EXPECT_NEAR(check[0], c.seq[0], 1e-12 * std::fabs(c.seq[0]) + 1e-12);
    }
  }
}

TEST(RightInverseHalfToOne, NoRealSolutionLeavesTheSequence) {
  const Values cases[] = {
      {9, 0, 12, 0.8},     // D = -9
      {kNaN, 0, 12, 0.8},  // no discriminant at all
      {5, 0, kInf, 0.8},   // inf - inf
      {kInf, 0, kInf, 0.8},
  };
  for (const Values& c : cases) {
    OperandSequence seq = Seq(c);
    EXPECT_EQ(RightInverseHalfToOne(seq), 0) << c[0] << " " << c[2];
    for (std::size_t i = 0; i < 4; ++i) {
      // A routine that returns 0 must leave every element as given; NaN never equals itself, so a
      // NaN element counts as kept when both are NaN.
      EXPECT_TRUE(seq[i] == c[i] || (std::isnan(seq[i]) && std::isnan(c[i])));
    }
  }
}

TEST(EqualOperandsOneToTwo, WritesBothRootsToTheRanks) {
  OperandSequence seq{4, 0, 7, 1.5};
  EqualOperandsOneToTwo(seq);
  // Rank 1.5 gives f = 0.5 and s = sqrt(4*0.25 + 4*0.5*4) = 3, so element 1 is (-1 + 3)/1 = 2 and
  // element 3 is (-1 - 3)/1 = -4.
  EXPECT_EQ(seq.values(), (Values{4, 2, 7, -4}));  // 2 [1.5] 2 = 4
  OperandSequence negative{-10, 0, 7, 1.5};
  EqualOperandsOneToTwo(negative);  // no real root, no message
  // R = -10 makes the square root's argument 1 - 20 = -19, so both roots are NaN while element 0
  // stays.
  EXPECT_TRUE(std::isnan(negative[1]));
  EXPECT_TRUE(std::isnan(negative[3]));
  EXPECT_EQ(negative[0], -10);
  // Rank 1 is linear: Y + Y = 6.5 has the one root 3.25, not 0 / 0.
  OperandSequence linear{6.5, 0, 4, 1};
  EqualOperandsOneToTwo(linear);
  EXPECT_EQ(linear[1], 3.25);
  EXPECT_EQ(linear[3], -std::numeric_limits<double>::infinity());
}

struct InverseCase {
  Routine routine;
  Values seq;
  double value;
};

TEST(Inverse, RecoverTheOperand) {
  const InverseCase cases[] = {
      {LeftInverseHalfToOne, {12, 0, 2, 0.8}, 12},  // 12 [0.8] 2 = 12
      {LeftInverseHalfToOne, {2, 0, 3, 0.5}, 6},    // R * X at division
      {LeftInverseOneToTwo, {5.5, 0, 3, 1.5}, 2},
      {LeftInverseOneToTwo, {10, 0, 3, 1}, 7},    // R - X at addition
      {LeftInverseTwoToThree, {12, 0, 3, 2}, 4},  // R / X at multiplication
      {LeftInverseTwoToThree, {std::sqrt(48.0), 0, 3, 2.5}, 2},
      {LeftInverseThree, {-8, 0, 3}, 2},  // the root of the magnitude
      {LeftInverseThree, {81, 0, 4}, 3},
      {RightInverseThree, {8, 0, 2}, 3},
      {RightInverseThree, {0.001, 0, 10}, -3},
      {RightInverseFour, {16, 0, 2}, 3},  // 2 [4] 3 = 16
      {RightInverseFour, {std::pow(3.0, 9.0), 0, 3}, 3},
  };
  for (const InverseCase& c : cases) {
    OperandSequence seq = Seq(c.seq);
    c.routine(seq);
    // Four double epsilons relative to the expected value; for LeftInverseOneToTwo with R 5.5, X
    // 3, rank 1.5, f = 0.5 and (5.5 - 1.5) / (1.5 + 0.5) = 2.
    EXPECT_NEAR(seq[0], c.value, 4 * std::numeric_limits<double>::epsilon() * std::fabs(c.value))
        << c.seq[0] << " with " << c.seq[2];
  }
}

TEST(Inverse, LogarithmsFailWithoutAMessage) {
  // X of 1 gives a zero logarithm as divisor, R of 0 a minus-infinity logarithm, and a negative R
  // or X a NaN.
  const Values cases[] = {{8, 0, 1}, {0, 0, 2}, {-8, 0, 2}, {8, 0, -2}};
  for (Routine routine : {RightInverseThree, RightInverseFour}) {
    for (const Values& c : cases) {
      OperandSequence seq = Seq(c);
      ASSERT_NO_THROW(routine(seq));
      EXPECT_FALSE(std::isfinite(seq[0])) << c[0] << " with " << c[2];
    }
  }
}

TEST(Inverse, PowFailuresRaiseExept) {
  const struct {
    Routine routine;
    Values seq;
    const char* message;
  } cases[] = {
      {LeftInverseTwoToThree, {4, 0, -3, 2.5}, "not-real"},
      {LeftInverseThree, {0, 0, -1}, "division-by-zero"},
      {LeftInverseThree, {10, 0, 0.001}, "overflow"},
  };
  for (const auto& c : cases) {
    OperandSequence seq = Seq(c.seq);
    try {
      c.routine(seq);
      ADD_FAILURE() << c.message << " not raised";
    } catch (const Exept& e) {
      EXPECT_EQ(std::string(EngineErrorName(e.m_error)), c.message);
    }
  }
}

TEST(Inverse, ShortSequencesAreIndexFaults) {
  const struct {
    Routine routine;
    std::size_t needs;
  } cases[] = {
      {LeftInverseHalfToOne, 4},  {LeftInverseOneToTwo, 4}, {LeftInverseTwoToThree, 4},
      {EqualOperandsOneToTwo, 4}, {LeftInverseThree, 3},    {RightInverseThree, 3},
      {RightInverseFour, 3},
  };
  for (const auto& c : cases) {
    // Filled with 2.0, one element fewer than the routine reads must fault, and exactly enough
    // must not.
    OperandSequence shorter = Seq(Values(c.needs - 1, 2.0));
    EXPECT_THROW(c.routine(shorter), ProgramFault) << c.needs;
    OperandSequence enough = Seq(Values(c.needs, 2.0));
    EXPECT_NO_THROW(c.routine(enough)) << c.needs;
  }
  OperandSequence three{12, 0, 12};
  // RightInverseHalfToOne reads element 3 first, so three elements fault before anything is
  // written.
  EXPECT_THROW(RightInverseHalfToOne(three), ProgramFault);
}

}  // namespace
}  // namespace vrel
