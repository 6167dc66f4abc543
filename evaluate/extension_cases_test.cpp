// The extension cases of "=", seen as the user sees them: typed
// expressions, the whole line with its results, the history line, the
// message boxes and the formula picture.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/exept.h"
#include "evaluate/equals_context.h"
#include "test_support/case_output_check.h"
#include "test_support/message_texts.h"

namespace vrel {
namespace {

const std::string kUnknownOp = kMsgUnknownOperation;
const std::string kNoRule = kMsgNotImplemented;
const std::string kPowDomain = "pow illegal argument of function";

// The dispatch and the extension cases in the order they are tried. Most
// expressions also fit a case further down the table, so a test tried out
// of order shows in the picture and the results.
TEST(ExtensionCasesTest, CaseTableInOrder) {
  const CaseOutput rows[] = {
      // The dispatch of "=".
      {"o3 [2] 4 [2]", "o3242 = ?? ", {"?", "? "}, 184, {kMsgNotYet}},
      {"[2] o3 [5]", "2o35 = 32o35 = ?1.1487", {"?", "1.1487"}, 181, {}},
      {"[2] o3 [o5]", "2o3o5 = 32o3o5 = ?? ", {"?", "? "}, 184, {kMsgNotYet}},
      {"2 [3] 4", "234 = 2343 = 16? ", {"16", "? "}, 167, {}},
      {"2 [o3] 4", "2o34 = 234o3 = 1.18921? ", {"1.18921", "? "}, 181, {}},
      // Case 1; the first also fits case 2, the second case 13.
      {"1.25 [1.25] 0.8 [0.8]", "1.251.250.80.8 = 1.92812? ", {"1.92812", "? "}, 159, {}},
      {"3 [0.8] 3", "30.83 = 31.2530.8 = 31.2531/1.25 = 4.751.19544", {"4.75", "1.19544"}, 159, {}},
      // Case 2 (also fits 12).
      {"1.25 [2] 0.8 [2]", "1.2520.82 = 13.25", {"1", "3.25"}, 159, {}},
      // Case 3 before 11, case 4 before 11.
      {"3 [1.5] 3 [1.5]", "31.531.5 = 7.51.83712", {"7.5", "1.83712"}, 162, {}},
      {"1.5 [3] 1.5 [3]", "1.531.53 = 1.837127.5", {"1.83712", "7.5"}, 162, {}},
      // Cases 5 to 10 before 12 and 13.
      {"4 [2] 4 [0.5]", "4240.5 = 11.63253", {"1", "1.63253"}, 160, {}},
      {"2 [3] 0.5 [3]", "230.53 = 1.414211", {"1.41421", "1"}, 160, {}},
      {"2 [3] 2 [1/3]", "2321/3 = 10.999999", {"1", "0.999999"}, 158, {}},
      {"3 [2] 1/3 [2]", "321/32 = 0.9999991", {"0.999999", "1"}, 158, {}},
      {"2 [4] 2 [0.25]", "2420.25 = 11", {"1", "1"}, 157, {}},
      {"4 [2] 0.25 [2]", "420.252 = 11", {"1", "1"}, 157, {}},
      // Case 11 before 12.
      {"2 [2.5] 2 [2.5]", "22.522.5 = 46.25", {"4", "6.25"}, 182, {}},
      // Case 12, case 13, and no case at all.
      {"2 [2.5] 3", "22.53 = 22.532.5 = 6.9282? ", {"6.9282", "? "}, 164, {}},
      {"2 [2.5] 2 [3.5]", "22.523.5 = ?8.75", {"?", "8.75"}, 164, {}},
      {"2 [2.5] 3 [3.5]", "22.533.5 = ?? ", {"?", "? "}, 184, {kUnknownOp}},
  };
  for (const CaseOutput& row : rows) ExpectOutput(row);
}

TEST(ExtensionCasesTest, WorkedExamples) {
  const CaseOutput rows[] = {
      {"2 [0.8] 4", "20.84 = 21.2540.8 = 21.2541/1.25 = 4.625? ", {"4.625", "? "}, 159, {}},
      // Y [1.5] Y = 7 has the roots 2.87298 and -4.87298; only the first
      // is a rank.
      {"2 [1.5] 4", "21.54 = 21.541.5 = 71.88504; ?", {"7", "1.88504; ?"}, 162, {}},
      // Roots exactly 0 and -2, and the double root -1: -2 and -1 are ranks.
      {"1 [1.5] -0.5", "11.5-0.5 = 11.5-0.51.5 = 00; -2.25", {"0", "0; -2.25"}, 162, {}},
      {"1 [1.5] -1", "11.5-1 = 11.5-11.5 = -0.50; 0", {"-0.5", "0; 0"}, 162, {}},
      // At rank 1 Y [1] Y = 6.5 is linear: the one root 3.25 gives 1 [3.25] 1.
      {"2.5 [1] 4", "2.514 = 2.5141 = 6.51; ?", {"6.5", "1; ?"}, 162, {}},
      {"6 [0.5] 3", "60.53 = 6230.5 = 6231/2 = 2? ", {"2", "? "}, 160, {}},
      {"8 [1/3] 2", "81/32 = 8320.333333 = 8321/3 = 3? ", {"3", "? "}, 158, {}},
      // Equal operations of rank 0.7 have no rule: the message comes from
      // the engine and the picture of the case stays.
      {"2 [0.7] 3 [0.7]", "20.730.7 = ?? ", {"?", "? "}, 171, {kNoRule}},
      // Negative ranks: -2 to -0.5 negate the number in front of them.
      {"2 [-0.5] 4 [1.5]", "2-0.541.5 = ?? ", {"?", "? "}, 184, {kUnknownOp}},
      {"2 [-3.5] 4 [1.5]", "2-3.541.5 = ?? ", {"?", "? "}, 184, {kUnknownOp}},
      {"2 [-0.3] 4 [1.5]", "2-0.341.5 = ?? ", {"?", "? "}, 184, {kUnknownOp}},
      {"2 [-1.5] 4", "2-1.54 = 21.54-1.5 = -5?; ?", {"-5", "?; ?"}, 162, {}},
      // Two half ranks become (1/P1) [2] (1/P2) [2]: case 12 with P2 <= 0.5.
      {"2 [o2] 4 [o2]", "2o24o2 = 0.1251", {"0.125", "1"}, 164, {}},
      // Case 12 and 13 with the other second member from 0.5 to 1.
      {"2 [2.5] 0.8 [2.5]", "22.50.82.5 = 1.669062.98", {"1.66906", "2.98"}, 164, {}},
      {"2 [2.5] 2 [0.8]", "22.520.8 = 3.38752", {"3.3875", "2"}, 164, {}},
      // The picture of cases 12 and 13 by the rank.
      {"2.5 [0] 3 [0]", "2.5030 = 0? ", {"0", "? "}, 171, {}},
      {"2.5 [2] 3 [2]", "2.5232 = 7.5? ", {"7.5", "? "}, 164, {}},
      {"2.5 [3] 3 [3]", "2.5333 = 15.625? ", {"15.625", "? "}, 166, {}},
      {"2 [3.5] 3", "23.53 = 23.533.5 = 11.3137? ", {"11.3137", "? "}, 166, {}},
      {"2.5 [4] 2 [4]", "2.5424 = 9.88212? ", {"9.88212", "? "}, 206, {}},
      {"2.5 [5] 2 [5]", "2.5525 = 37.4107? ", {"37.4107", "? "}, 171, {}},
      {"3.5 [2] 3.5 [3]", "3.523.53 = ?11.3137", {"?", "11.3137"}, 166, {}},
      // Case 11: no number result for ranks between 0 and 1 but 0.5.
      {"2 [0.7] 2 [0.7]", "20.720.7 = ?0.49", {"?", "0.49"}, 182, {}},
      // 0 / 0 is no number: "?" and the message that says why.
      {"0 [0.5] 0 [0.5]", "00.500.5 = ?0", {"?", "0"}, 182, {kMsgZeroByZero}},
  };
  for (const CaseOutput& row : rows) ExpectOutput(row);
}

// Every handler of the extension cases: which results survive a failure of
// the engine, and whether picture 184 replaces the case's own.
TEST(ExtensionCasesTest, EngineFailuresByStage) {
  const CaseOutput rows[] = {
      // The second result of cases 1, 2 and 5 to 10.
      {"0.7 [0.8] 0.7",
       "0.70.80.7 = 0.71.250.70.8 = 0.71.250.71/1.25 = 1.3? ",
       {"1.3", "? "},
       159,
       {kNoRule}},
      {"1.25 [0.7] 0.8 [0.7]", "1.250.70.80.7 = ?1.3", {"?", "1.3"}, 159, {kNoRule}},
      {"0.7 [2] 0.7 [0.5]", "0.720.70.5 = 1? ", {"1", "? "}, 160, {kNoRule}},
      {"2 [0.7] 0.5 [0.7]", "20.70.50.7 = ?1", {"?", "1"}, 160, {kNoRule}},
      {"0.7 [3] 0.7 [1/3]", "0.730.71/3 = 1? ", {"1", "? "}, 158, {kNoRule}},
      {"3 [0.7] 1/3 [0.7]", "30.71/30.7 = ?1", {"?", "1"}, 158, {kNoRule}},
      {"0.7 [4] 0.7 [0.25]", "0.740.70.25 = 1? ", {"1", "? "}, 157, {kNoRule}},
      {"4 [0.7] 0.25 [0.7]", "40.70.250.7 = ?1", {"?", "1"}, 157, {kNoRule}},
      // Cases 3 and 4: the result already computed stays beside the "?".
      {"0.7 [1.5] 0.7 [1.5]", "0.71.50.71.5 = 0.945? ", {"0.945", "? "}, 162, {kNoRule}},
      {"1.5 [0.7] 1.5 [0.7]", "1.50.71.50.7 = ?0.945", {"?", "0.945"}, 162, {kNoRule}},
      // One solution fails (rank 1/3), the other (rank -1) still counts.
      {"1 [1.75] 0", "11.750 = 11.7501.75 = 0.25?; 0", {"0.25", "?; 0"}, 162, {kNoRule}},
      {"1.75 [1] 1.75 [0]", "1.7511.750 = ?; 00.25", {"?; 0", "0.25"}, 162, {kNoRule}},
      // Case 11: the operation result, the number result, and the
      // operation result when it is the only one.
      {"0.7 [2.5] 0.7 [2.5]", "0.72.50.72.5 = 0.617849? ", {"0.617849", "? "}, 182, {kNoRule}},
      {"-1.5 [2.5] -1.5 [2.5]", "-1.52.5-1.52.5 = ?? ", {"?", "? "}, 184, {kPowDomain}},
      {"0.6 [0.7] 0.6 [0.7]", "0.60.70.60.7 = ?? ", {"?", "? "}, 184, {kNoRule}},
      // Cases 12 and 13: the "1" of a small second member survives.
      {"2 [0.7] 0.4 [0.7]", "20.70.40.7 = ?1", {"?", "1"}, 171, {kNoRule}},
      {"0.7 [2] 0.7 [0.4]", "0.720.70.4 = 1? ", {"1", "? "}, 171, {kNoRule}},
  };
  for (const CaseOutput& row : rows) ExpectOutput(row);
}

// An "o" anywhere in an operation goes to the left-inverse second
// operation, which refuses every form but a leading "o" on the last one,
// and leaves the picture as it was.
TEST(ExtensionCasesTest, LeftInverseInsideAnOperationIsHandedOn) {
  const std::vector<std::string> rows[] = {
      {"2", "3o", "4", "o3"},
      {"2", "3", "4", "-o3"},
  };
  for (const auto& tokens : rows) {
    TestCalculator calc;
    calc.core.ShowPicture(167);
    EXPECT_EQ(calc.RunCase(ExtensionCases, {tokens[0], tokens[1], tokens[2], tokens[3]}),
              (std::vector<std::string>{"?", "?"}));
    EXPECT_EQ(calc.MessageTexts(), std::vector<std::string>{kUnknownOp});
    EXPECT_EQ(calc.Picture(), 167);
  }
}

// Tokens as the driver may hand them over, values from the edges of every
// test of the cases. Whatever the case does, it leaves two results (four
// for the two roots), none of them empty, and no exception leaves it.
TEST(ExtensionCasesTest, RandomTokensLeaveWellFormedResults) {
  const char* const values[] = {
      "0",    "1",    "2",    "3",        "4",        "5",    "0.5", "0.25",  "0.333333",
      "0.8",  "1.25", "1.5",  "1.75",     "2.5",      "3.5",  "4.5", "0.7",   "0.4",
      "-0.5", "-1",   "-1.5", "-2",       "-3",       "-0.3", "12",  "0.1",   "1e+300",
      "inf",  "-inf", "nan",  "2.000000", "0.500000", "",     "-0",  "1e-300"};
  const char* const prefixes[] = {"", "", "", "o", "o/1 "};
  std::mt19937 rng(20241);
  auto pick = [&rng](const auto& list) {
    return std::string(
        list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(rng)]);
  };
  void (*const cases[])(EqualsContext&) = {ExtensionCases, LeftInverseMiddleNumber,
                                           LeftInverseSecondOperation};
  for (int run = 0; run < 6000; ++run) {
    const int which = run % 3;
    std::vector<std::string> tokens{pick(values), pick(values), pick(values), pick(values)};
    if (which == 1) tokens[2] = (rng() % 2 ? "o" : "o/1 ") + tokens[2];
    if (which == 2) tokens[3] = pick(prefixes) + tokens[3];
    if (which == 0 && rng() % 3 == 0) tokens[3] = "o/1 " + tokens[3];
    SCOPED_TRACE(tokens[0] + " | " + tokens[1] + " | " + tokens[2] + " | " + tokens[3]);

    TestCalculator calc;
    std::vector<std::string> left;
    ASSERT_NO_THROW(left =
                        calc.RunCase(cases[which], {tokens[0], tokens[1], tokens[2], tokens[3]}));
    ASSERT_TRUE(left.size() == 2 || left.size() == 4) << left.size();
    for (const std::string& t : left) {
      ASSERT_FALSE(t.empty());
      const std::size_t pair = t.find("; ");
      if (pair != std::string::npos) {
        EXPECT_NE(pair, 0u) << t;
        EXPECT_LT(pair + 2, t.size()) << t;
      }
    }
    for (const std::string& text : calc.MessageTexts()) EXPECT_FALSE(text.empty());
  }
}

// Key words of a random expression of two to five terms, most of them
// three or four, each term a short numeral with random prefix keys, with
// now and then a stray key in between; "=" closes it.
std::vector<std::string> RandomExpressionKeys(std::mt19937& rng) {
  const char* const modifiers[] = {"-", "1/X", "oX", "o/1"};
  const char* const stray[] = {"PA", "BkSp", "-", "1/X", "oX", "o/1", ".", "0", "=", "AC"};
  auto chance = [&rng](int percent) { return static_cast<int>(rng() % 100) < percent; };
  std::vector<std::string> keys;
  auto press = [&](std::string key) {
    keys.push_back(std::move(key));
    if (chance(4)) keys.push_back(stray[rng() % std::size(stray)]);
  };

  const int terms = chance(90) ? 3 + static_cast<int>(rng() % 2) : (chance(50) ? 2 : 5);
  if (chance(50)) press("PA");
  for (int term = 0; term < terms; ++term) {
    if (term > 0) press("PA");
    const int length = 1 + static_cast<int>(rng() % 3);
    bool point = false;
    for (int i = 0; i < length; ++i) {
      if (!point && chance(25)) {
        point = true;
        press(".");
      }
      press(std::to_string(rng() % 10));
    }
    while (chance(35)) press(modifiers[rng() % std::size(modifiers)]);
  }
  press("=");
  return keys;
}

// Key scripts as a user might hammer them: "=" never lets an exception
// out, never ends in the internal-error box, and every evaluation that
// reaches the output adds exactly one history line that reads as the
// expression line, ending in two (or four) results in their styles.
TEST(ExtensionCasesTest, RandomKeyScripts) {
  std::mt19937 rng(7919);
  int evaluations = 0;
  for (int script = 0; script < 3000; ++script) {
    TestCalculator calc;
    std::string typed;
    // A few expressions in a row on one calculator, as in a session.
    for (int expression = 0; expression < 3; ++expression) {
      for (const std::string& key : RandomExpressionKeys(rng)) {
        typed += key + " ";
        if (key != "=") {
          calc.Run(key);
          continue;
        }
        SCOPED_TRACE(typed);
        const int shownBefore = calc.core.ResultShown();
        const std::size_t linesBefore = calc.HistoryLines().size();
        ASSERT_NO_THROW(calc.Run("="));
        for (const std::string& text : calc.MessageTexts()) {
          ASSERT_NE(text, kMsgInternalError);
          ASSERT_FALSE(text.empty());
        }
        const bool evaluated = shownBefore == 0 && calc.core.ResultShown() == 1;
        ASSERT_EQ(calc.HistoryLines().size(), linesBefore + (evaluated ? 1 : 0));
        if (!evaluated) continue;
        ++evaluations;

        const std::string line = calc.LineText();
        ASSERT_EQ(calc.HistoryTexts().back(), line);
        const std::size_t results = line.rfind(" = ");
        ASSERT_NE(results, std::string::npos);
        const std::vector<TextRun> runs = calc.Line().Runs(static_cast<long>(results));
        ASSERT_TRUE(runs.size() == 2 || runs.size() == 4) << Describe(runs);
        EXPECT_GT(runs[0].text.size(), 3u) << Describe(runs);
        for (std::size_t i = 0; i < runs.size(); ++i) {
          EXPECT_FALSE(runs[i].text.empty());
          EXPECT_EQ(runs[i].format, i % 2 == 0 ? NumberRun("").format : OperationRun("").format)
              << Describe(runs);
        }
      }
    }
  }
  // Most scripts must get as far as a result, or the test proves little.
  EXPECT_GT(evaluations, 5000);
}

}  // namespace
}  // namespace vrel
