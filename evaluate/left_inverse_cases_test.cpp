// The left-inverse cases of "=": an "o" on the number of an operation
// expression, and an "o" on the last operation of a number expression.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/exept.h"
#include "evaluate/equals_context.h"
#include "test_support/case_output_check.h"
#include "test_support/message_texts.h"

namespace vrel {
namespace {

const std::string kUnknownOp = kMsgUnknownOperation;
const std::string kPowDomain = "pow illegal argument of function";

// A1 oP A2, typed in operation mode: the result is an operation.
TEST(LeftInverseMiddleNumberTest, Rows) {
  const CaseOutput rows[] = {
      // The exchanged forms: A1 [o 1/n] A2 = A2 [n] A1.
      {"[2] o0.5 [5]", "2o0.55 = 22o0.55 = ?10", {"?", "10"}, 176, {}},
      {"[5] o1/3 [2]", "5o1/32 = 35o1/32 = ?32", {"?", "32"}, 174, {}},
      {"[2] o1/4 [5]", "2o1/45 = 42o1/45 = ?3125", {"?", "3125"}, 173, {}},
      // A "o/1" number of exactly 0.5 is no quadratic: it is the halving form.
      {"[2] o/1 0.5 [3]", "2o/1 0.53 =  0.52o/1 0.53 = ?6", {"?", "6"}, 176, {}},
      // The routines by the range of the number.
      {"[3] o0.8 [2]", "3o0.82 = 1.253o0.82 = ?1.71429", {"?", "1.71429"}, 175, {}},
      {"[2] o1.0 [3]", "2o1.03 = 12o1.03 = ?-1", {"?", "-1"}, 178, {}},
      {"[2] o1.5 [3]", "2o1.53 = 1.52o1.53 = ?0.25", {"?", "0.25"}, 177, {}},
      {"[6] o2.0 [3]", "6o2.03 = 2.06o2.03 = ?2", {"?", "2"}, 180, {}},
      {"[2] o2.5 [3]", "2o2.53 = 2.52o2.53 = ?1.07457", {"?", "1.07457"}, 179, {}},
      {"[2] o3 [5]", "2o35 = 32o35 = ?1.1487", {"?", "1.1487"}, 181, {}},
      // The o/1 quadratic: two roots, none, and a double root equal to the
      // rank 1.25, written twice.
      {"[12] o/1 0.8 [4]",
       "12o/1 0.84 = 1.2512o/1 0.84 = ?11.8878?0.112159",
       {"?", "11.8878", "?", "0.112159"},
       169,
       {}},
      {"[2] o/1 0.8 [5]", "2o/1 0.85 = 1.252o/1 0.85 = ?? ?? ", {"?", "? ", "?", "? "}, 169, {}},
      {"[5.390625] o/1 0.8 [4.6875]",
       "5.390625o/1 0.84.6875 = 1.255.390625o/1 0.84.6875 = ?1.25?1.25",
       {"?", "1.25", "?", "1.25"},
       169,
       {}},
      // Refusals: a number out of every range, a negative one, a second
      // "o", and a root that fails in the power function.
      {"[2] o5 [3]", "2o53 = 52o53 = ?? ", {"?", "? "}, 184, {kUnknownOp}},
      {"[2] o-1.5 [3]", "2o-1.53 = -1.52o-1.53 = ?? ", {"?", "? "}, 184, {kUnknownOp}},
      {"[2] o-3 [3]", "2o-33 = -32o-33 = ?? ", {"?", "? "}, 184, {kUnknownOp}},
      {"[2] o3 [o5]", "2o3o5 = 32o3o5 = ?? ", {"?", "? "}, 184, {kMsgNotYet}},
      {"[2] o2.5 [-3]", "2o2.5-3 = 2.52o2.5-3 = ?? ", {"?", "? "}, 184, {kPowDomain}},
      // "o1" is rewritten to -1 before the dispatch: full counting refuses.
      {"[2] o1 [3]", "2o13 = 12o13 = ?? ", {"?", "? "}, 184, {kMsgUnknownResult}},
  };
  for (const CaseOutput& row : rows) ExpectOutput(row);
}

// P1 A1 P2 oA2: the result is a number.
TEST(LeftInverseSecondOperationTest, Rows) {
  const CaseOutput rows[] = {
      {"2 [o3] 4", "2o34 = 234o3 = 1.18921? ", {"1.18921", "? "}, 181, {}},
      // The exchanged forms: P1 [o 1/n] P2 = P2 [n] P1.
      {"6 [o0.5] 3", "6o0.53 = 623o0.5 = 623o1/2 = 18? ", {"18", "? "}, 176, {}},
      {"2 [o1/3] 5", "2o1/35 = 235o1/3 = 25? ", {"25", "? "}, 174, {}},
      {"2 [o0.3333333333333333] 5",
       "2o0.33333333333333335 = 235o0.3333333333333333 = 235o1/3 = 25? ",
       {"25", "? "},
       174,
       {}},
      {"2 [o0.25] 5", "2o0.255 = 245o0.25 = 245o1/4 = 3125? ", {"3125", "? "}, 173, {}},
      // The routines by the rank.
      {"3 [o0.8] 2", "3o0.82 = 31.252o0.8 = 31.252o1/1.25 = 1.71429? ", {"1.71429", "? "}, 175, {}},
      {"2 [o1.0] 3", "2o1.03 = 213o1.0 = -1? ", {"-1", "? "}, 178, {}},
      {"2 [o1.5] 3", "2o1.53 = 21.53o1.5 = 0.25? ", {"0.25", "? "}, 177, {}},
      {"6 [o2.0] 3", "6o2.03 = 62.03o2.0 = 2? ", {"2", "? "}, 180, {}},
      {"2 [o2.5] 3", "2o2.53 = 22.53o2.5 = 1.07457? ", {"1.07457", "? "}, 179, {}},
      // Negative ranks from -2 to -0.5 negate the number in front of them.
      {"2 [o-1.5] 3", "2o-1.53 = 2-1.53o-1.5 = 0.5? ", {"0.5", "? "}, 177, {}},
      // The o/1 quadratic: two roots, none, and a double root equal to the
      // rank A1, written twice.
      {"10 [1.25] 4 [o/1 0.8]",
       "101.254o/1 0.8 = 9.18822? 0.145113? ",
       {"9.18822", "? ", "0.145113", "? "},
       169,
       {}},
      {"2 [1.25] 4 [o/1 0.8]", "21.254o/1 0.8 = ?? ?? ", {"?", "? ", "?", "? "}, 169, {}},
      {"5.390625 [1.25] 4.6875 [o/1 0.8]",
       "5.3906251.254.6875o/1 0.8 = 1.25? 1.25? ",
       {"1.25", "? ", "1.25", "? "},
       169,
       {}},
      // Refusals: no row fits, a rank below -2, a failing power.
      {"2 [o5] 3", "2o53 = 253o5 = ?? ", {"?", "? "}, 184, {kUnknownOp}},
      {"2 [2] 4 [o/1 0.8]", "224o/1 0.8 = ?? ", {"?", "? "}, 184, {kUnknownOp}},
      {"2 [o-3] 4", "2o-34 = 2-34o-3 = ?? ", {"?", "? "}, 184, {kUnknownOp}},
      {"2 [o2.5] -3", "2o2.5-3 = 22.5-3o2.5 = ?? ", {"?", "? "}, 184, {kPowDomain}},
  };
  for (const CaseOutput& row : rows) ExpectOutput(row);
}

// The o/1 operation typed as the middle of three terms: both rewritten
// forms with the small "1", then the two roots, run by run.
TEST(LeftInverseSecondOperationTest, ThreeTermOSlashOneLine) {
  TestCalculator calc;
  calc.Run(ExpressionKeys("10 [o/1 0.8] 4"));
  const std::vector<TextRun> expected = {
      NumberRun("10"),        OperationRun("o/"),      OperationRun("1", kSmallOneHeight),
      OperationRun(" 0.8"),   NumberRun("4 = 10"),     OperationRun("1.25"),
      NumberRun("4"),         OperationRun("o/"),      OperationRun("1 ", kSmallOneHeight),
      OperationRun("0.8"),    NumberRun(" = 10"),      OperationRun("1.25"),
      NumberRun("4"),         OperationRun("o/"),      OperationRun("1 ", kSmallOneHeight),
      OperationRun("1/1.25"), NumberRun(" = 9.18822"), OperationRun("? "),
      NumberRun("0.145113"),  OperationRun("? "),
  };
  EXPECT_EQ(calc.LineRuns(), expected) << Describe(calc.LineRuns());
  ASSERT_EQ(calc.HistoryLines().size(), 1u);
  EXPECT_EQ(calc.HistoryLines()[0], HistoryForm(expected));
  EXPECT_EQ(calc.Picture(), 169);
  EXPECT_TRUE(calc.Messages().empty());
}

// Prefixes whose number has gone (left by BkSp) read as 0 and fit no row.
TEST(LeftInverseMiddleNumberTest, BarePrefixes) {
  for (const char* bare : {"o", "o/1", "o/1 "}) {
    SCOPED_TRACE(bare);
    TestCalculator calc;
    EXPECT_EQ(calc.RunCase(LeftInverseMiddleNumber, {"2", "3", bare, "4"}),
              (std::vector<std::string>{"?", "?"}));
    EXPECT_EQ(calc.MessageTexts(), std::vector<std::string>{kUnknownOp});
    EXPECT_EQ(calc.Picture(), 184);
  }
}

TEST(LeftInverseSecondOperationTest, BarePrefixes) {
  for (const char* bare : {"o", "o/1", "o/1 "}) {
    SCOPED_TRACE(bare);
    TestCalculator calc;
    EXPECT_EQ(calc.RunCase(LeftInverseSecondOperation, {"2", "3", "4", bare}),
              (std::vector<std::string>{"?", "?"}));
    EXPECT_EQ(calc.MessageTexts(), std::vector<std::string>{kUnknownOp});
    EXPECT_EQ(calc.Picture(), 184);
  }
}

}  // namespace
}  // namespace vrel
