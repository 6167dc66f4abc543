// Full counting through the keys: every scheme, every picture, every
// unresolved ending and every exception region, one typed expression each.
#include <string>
#include <vector>

#include "engine/exept.h"
#include "test_support/message_texts.h"
#include "test_support/test_calculator.h"

namespace vrel {
namespace {

struct CountingCase {
  const char* what;
  const char* script;
  const char* line;                   // the whole expression line afterwards
  std::vector<std::string> messages;  // texts, each with caption "vrel", no icon
  int picture;
};

const std::string kPowDivisionByZero = "pow division by zero";
const std::string kPowOverflow = "pow overflow";

const CountingCase kCases[] = {
    // Zero operation: no engine call at all.
    {"zero operation, equal numbers", "2 PA 0 PA 2 PA 0 =", "2020 = 00", {}, 161},
    {"zero operation, different numbers", "2 PA 0 PA 5 PA 0 =", "2050 = 00", {}, 161},

    // Both equal: P [A] P and A [P] A, the picture by A.
    {"both equal, A 1", "3 PA 1 PA 3 PA 1 =", "3131 = 61", {}, 186},
    {"both equal, A 2", "2 PA 2 PA 2 PA 2 =", "2222 = 44", {}, 187},
    {"both equal, A 3", "2 PA 3 PA 2 PA 3 =", "2323 = 49", {}, 188},
    {"both equal, A 4", "2 PA 4 PA 2 PA 4 =", "2424 = 416", {}, 185},
    {"both equal, A 5", "2 PA 5 PA 2 PA 5 =", "2525 = 425", {}, 182},

    // Equal operations 1 and 2: Q from the left inverse of rank A + 1.
    {"equal operations 1: Q = 6 / 2", "2 PA 1 PA 4 PA 1 =", "2141 = 61", {}, 163},
    {"equal operations 1 typed as three terms", "2 PA 1 PA 4 =", "214 = 2141 = 61", {}, 163},
    {"equal operations 2: Q = sqrt 8", "2 PA 2 PA 4 PA 2 =", "2242 = 84", {}, 165},
    {"Q exactly 0.5 still interpolates", "2 PA 1 - PA 3 PA 1 =", "2-131 = 11", {}, 163},
    {"Q below 0.5: operation unresolved", "2 PA 1 - PA 3 PA 1 - =", "2-13-1 = -5? ", {}, 163},
    {"Q of 0 for rank 2", "0 PA 2 PA 5 PA 2 =", "0252 = 0? ", {}, 165},
    {"negative product: root of its magnitude", "3 PA 2 - PA 4 PA 2 =", "3-242 = -124", {}, 165},

    // Equal operations 3 and more: the operation result stays unresolved.
    {"equal operations 3", "2 PA 3 PA 4 PA 3 =", "2343 = 16? ", {}, 167},
    {"equal operations 4", "2 PA 4 PA 3 PA 4 =", "2434 = 16? ", {}, 168},
    {"equal operations 5", "2 PA 5 PA 3 PA 5 =", "2535 = 256? ", {}, 170},

    // Equal numbers: A1 [P] A2, then P [Q] P with Q from rank P + 1.
    {"equal numbers 1", "1 PA 1 PA 1 PA 2 =", "1112 = 1.53", {}, 183},
    {"equal numbers 2", "2 PA 1 PA 2 PA 2 =", "2122 = 42", {}, 183},
    {"equal numbers 3: no inverse of rank 4",
     "3 PA 1 PA 3 PA 2 =",
     "3132 = ?1",
     {kMsgUnknownOperation},
     183},
    {"equal numbers 0: Q below 0.5",
     "0 PA 1 PA 0 PA 2 =",
     "0102 = ?0",
     {kMsgUnknownOperation},
     183},
    {"equal numbers -1: Q not a number",
     "1 - PA 1 PA 1 - PA 2 =",
     "-11-12 = ?1",
     {kMsgUnknownOperation},
     183},
    {"equal numbers -2: no inverse below rank 0",
     "2 - PA 1 PA 2 - PA 2 =",
     "-21-22 = ?-2",
     {kMsgUnknownOperation},
     183},

    // Nothing equal, and ranks without an algorithm.
    {"nothing equal", "2 PA 1 PA 3 PA 2 =", "2132 = ?? ", {kMsgUnknownResult}, 184},
    {"rank -3 as A1", "2 PA 3 - PA 4 PA 1 =", "2-341 = ?? ", {kMsgUnknownOperation}, 184},
    {"rank -3 as A2", "2 PA 1 PA 4 PA 3 - =", "214-3 = ?? ", {kMsgUnknownOperation}, 184},
    {"rank -3 typed as three terms",
     "2 PA 3 - PA 4 =",
     "2-34 = 234-3 = ?? ",
     {kMsgUnknownOperation},
     184},

    // Engine failures, by region.
    {"main computation of equal operations fails",
     "0 PA 3 PA 1 - PA 3 =",
     "03-13 = ?? ",
     {kPowDivisionByZero},
     184},
    {"main computation of both equal fails",
     "1 0 PA 5 PA 1 0 PA 5 =",
     "105105 = ?? ",
     {kPowOverflow},
     184},
    {"A1 [P] A2 of equal numbers fails",
     "3 - PA 1 PA 3 - PA 2 =",
     "-31-32 = ?? ",
     {kMsgNotImplemented},
     184},
    {"A [P] A of both equal fails: the number stays",
     "3 - PA 2 PA 3 - PA 2 =",
     "-32-32 = 9? ",
     {kMsgNotImplemented},
     187},
    // 1.0000000000001 counts as integral and as rank 1, but its left
    // inverse takes a fractional power of the negative N = -4.
    {"inverse of rank A + 1 fails: the number stays",
     "5 - PA 1 . 0 0 0 0 0 0 0 0 0 0 0 0 1 PA 1 PA 1 . 0 0 0 0 0 0 0 0 0 0 0 0 1 =",
     "-51.000000000000111.0000000000001 = -4? ",
     {"pow illegal argument of function"},
     170},
    {"A [P] A overflows: the number stays",
     "1 0 PA 3 PA 1 0 PA 3 =",
     "103103 = 1.e+010? ",
     {kPowOverflow},
     188},
};

TEST(FullCounting, EverySchemeAndEveryEnding) {
  for (const CountingCase& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.script);
    TestCalculator calc;
    calc.Run(c.script);
    EXPECT_EQ(calc.LineText(), c.line);
    std::vector<RecordedMessage> expected;
    for (const std::string& text : c.messages) expected.push_back({"vrel", text, MsgIcon::kNone});
    EXPECT_EQ(calc.Messages(), expected);
    EXPECT_EQ(calc.Picture(), c.picture);
    // Every ending reaches the output and the history log.
    EXPECT_EQ(calc.HistoryTexts(), std::vector<std::string>{c.line});
    EXPECT_EQ(calc.core.ResultShown(), 1);
  }
}

// The results are printed in their styles, "?" included.
TEST_F(CalculatorTest, UnresolvedNumberNextToAnOperationResult) {
  calc.Run("3 PA 1 PA 3 PA 2 =");
  const std::vector<TextRun> expected = {
      NumberRun("3"),    OperationRun("1"), NumberRun("3"),
      OperationRun("2"), NumberRun(" = ?"), OperationRun("1"),
  };
  EXPECT_EQ(calc.LineRuns(), expected) << Describe(calc.LineRuns());
}

// The case on its own, on tokens as the driver hands them over.
TEST_F(CalculatorTest, LeavesTheTwoResultsForTheOutput) {
  EXPECT_EQ(calc.RunCase(FullCounting, {"2", "1", "4", "1"}), (std::vector<std::string>{"6", "1"}));
  EXPECT_EQ(calc.RunCase(FullCounting, {"2", "3", "4", "3"}),
            (std::vector<std::string>{"16", "?"}));
  EXPECT_EQ(calc.RunCase(FullCounting, {"2", "1", "3", "2"}), (std::vector<std::string>{"?", "?"}));
}

}  // namespace
}  // namespace vrel
