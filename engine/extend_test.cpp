/*
 * Checks the three rank-extension routines on four-element sequences. For each one it checks the
 * value left in element 0 and that the length and elements 1 to 3 stay as given. It also checks
 * that failures from the integral-rank evaluations and from GuardedPow reach the caller unchanged,
 * and that a sequence shorter than four raises ProgramFault without being altered.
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

using Values = std::vector<double>;

// One row: the routine under test, the sequence handed to it, and the value expected in element 0
// afterwards.
struct ExtendCase {
  Routine routine;
  Values seq;
  double value;
};

TEST(Extend, ValuesAndUntouchedRanks) {
  const ExtendCase cases[] = {
      {ExtendHalfToOne, {6, 0.5, 3, 0.5}, 2},
      {ExtendHalfToOne, {6, 0.8, 3, 0.8}, 7.25},  // 9 * 0.75 + 2 * 0.25
      {ExtendHalfToOne, {6, 0.8, 0, 0.8}, std::numeric_limits<double>::infinity()},
      {ExtendOneToTwo, {2, 1.5, 3, 1.5}, 5.5},
      {ExtendOneToTwo, {2, 1.5, 3, -1.5}, 4.5},  // the weight keeps the sign: -0.5
      {ExtendOneToTwo, {2, 1, 3, 1}, 5},
      {ExtendGeometric, {2, 2.5, 3, 2.5}, std::pow(8.0, 0.5) * std::pow(6.0, 0.5)},
      {ExtendGeometric, {2, 3.5, 3, 3.5}, std::pow(16.0, 0.5) * std::pow(8.0, 0.5)},
      {ExtendGeometric, {2, 2.25, 3, 2.25}, std::pow(8.0, 0.25) * std::pow(6.0, 0.75)},
      {ExtendGeometric, {2, 5.5, 2, 5.5}, 4},  // 4 ^ 0.5 * 4 ^ 0.5
      // The integral part comes from element 1, the weight from element 3.
      {ExtendGeometric, {2, 3.9, 3, 3.5}, std::pow(16.0, 0.5) * std::pow(8.0, 0.5)},
      {ExtendGeometric, {2, 3.5, 3, 3}, 8},
  };
  for (const ExtendCase& c : cases) {
    OperandSequence seq;
    for (double v : c.seq) seq.Append(v);
    c.routine(seq);
    EXPECT_DOUBLE_EQ(seq[0], c.value) << c.seq[0] << " [" << c.seq[3] << "] " << c.seq[2];
    EXPECT_EQ(seq.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(seq[i], c.seq[i]);
  }
}

TEST(Extend, GeometricPassesOnFailures) {
  // Geometric takes n = 2 and weight 0.5. 2 [2] 3 gives -6, and the lower factor GuardedPow(-6,
  // 0.5) fails before the upper rank is used, so the Exept carries -6 and 0.5.
  OperandSequence negative{-2, 2.5, 3, 2.5};
  try {
    ExtendGeometric(negative);
    FAIL() << "no domain error";
  } catch (const Exept& e) {
    EXPECT_EQ(std::string(EngineErrorName(e.m_error)), "not-real");
    EXPECT_EQ(e.m_firstArg, -6);
    EXPECT_EQ(e.m_secondArg, 0.5);
  }
  OperandSequence fractional{2, 4.5, 2.5, 4.5};
  try {
    ExtendGeometric(fractional);
    FAIL() << "2 [5] 2.5 was evaluated";
  } catch (const Exept& e) {
    EXPECT_EQ(std::string(EngineErrorName(e.m_error)), "not-implemented");
  }
}

TEST(Extend, ShortSequencesAreIndexFaults) {
  for (Routine routine : {ExtendHalfToOne, ExtendOneToTwo, ExtendGeometric}) {
    // Reading element 3 is the first step of each routine, so the fault comes before anything is
    // written.
    OperandSequence three{2, 2.5, 3};
    EXPECT_THROW(routine(three), ProgramFault);
    EXPECT_EQ(three.values(), (Values{2, 2.5, 3}));
  }
}

}  // namespace
}  // namespace vrel
