/*
 * Tests that edits shift the later elements, that SetAtGrow zero-fills up to its position, and
 * that any access or edit outside the elements throws ProgramFault and leaves the sequence
 * unchanged.
 */
#include "engine/operand_sequence.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/program_fault.h"

namespace vrel {
namespace {

using Values = std::vector<double>;

TEST(OperandSequence, EditsMoveTheLaterElements) {
  OperandSequence seq{1, 2, 3};
  seq.Append(4);
  EXPECT_EQ(seq.values(), (Values{1, 2, 3, 4}));
  seq.Insert(1, 9);
  EXPECT_EQ(seq.values(), (Values{1, 9, 2, 3, 4}));
  seq.Insert(5, 7);  // at the end: appends
  EXPECT_EQ(seq.values(), (Values{1, 9, 2, 3, 4, 7}));
  seq.Remove(0);
  EXPECT_EQ(seq.values(), (Values{9, 2, 3, 4, 7}));
  seq[2] = -1;
  EXPECT_EQ(seq[2], -1);
  seq.Clear();
  EXPECT_TRUE(seq.empty());
}

TEST(OperandSequence, SetAtGrowFillsTheGapWithZeros) {
  OperandSequence seq{5};
  seq.SetAtGrow(3, 8);
  EXPECT_EQ(seq.values(), (Values{5, 0, 0, 8}));
  // A position inside the sequence only overwrites, adding no zeros.
  seq.SetAtGrow(1, 2);
  EXPECT_EQ(seq.values(), (Values{5, 2, 0, 8}));
  seq.SetAtGrow(4, 1);  // exactly at the end
  EXPECT_EQ(seq.values(), (Values{5, 2, 0, 8, 1}));
}

TEST(OperandSequence, OutsideTheElementsIsAnIndexFault) {
  OperandSequence seq{1, 2};
  const OperandSequence& view = seq;
  EXPECT_THROW(seq[2], ProgramFault);
  EXPECT_THROW(view[2], ProgramFault);
  // -1 converted to size_t is the largest index, so it must fault rather than wrap to an element.
  EXPECT_THROW(seq[static_cast<std::size_t>(-1)], ProgramFault);
  // Two elements allow Insert at 0 to 2; 3 is one past the append position.
  EXPECT_THROW(seq.Insert(3, 0), ProgramFault);
  EXPECT_THROW(seq.Remove(2), ProgramFault);
  OperandSequence empty;
  EXPECT_THROW(empty[0], ProgramFault);
  EXPECT_THROW(empty.Remove(0), ProgramFault);
  // A failed edit leaves the sequence as it was.
  EXPECT_EQ(seq.values(), (Values{1, 2}));
}

}  // namespace
}  // namespace vrel
