// The output of "=": result texts, their styles in the expression line and
// the history line copied from it.
#include "evaluate/output.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/program_fault.h"
#include "test_support/test_calculator.h"

namespace vrel {
namespace {

// One ResultText case: the token, whether it stands in the operation place, and the expected
// display text.
struct ResultTextCase {
  const char* token;
  bool operationPlace;
  const char* shown;
};

// Digits come from the token's length: "1.23457e+006" has 12 characters and is expected as
// "1234570", while "0.01" with 4 characters is expected as "1.e-002".
TEST(ResultText, ReprintsWithAsManyDigitsAsTheTokenHasCharacters) {
  const ResultTextCase cases[] = {
      {"16", false, "16"},
      {"?", false, "?"},
      {"?", true, "? "},  // the unresolved operation takes a blank
      {"0", true, "0"},
      {"-2", false, "-2"},
      {"0.5", false, "0.5"},
      {"-0.25", false, "-0.25"},
      {"0.333333", false, "0.333333"},
      {"1.23457e+006", false, "1234570"},
      {"1e+010", false, "1.e+010"},
      {"0.01", false, "1.e-002"},
      {"0.05", true, "5.e-002"},
      {"inf", false, "inf"},
      {"-inf", true, "-inf"},
      {"nan", false, "nan"},
      {"-0", false, "-0"},
      // Pairs: both parts kept, "?" stays "?" on either side.
      {"2.5; ?", true, "2.5; ?"},
      {"?; 2.5", true, "?; 2.5"},
      {"0.333333; 3", false, "0.333333; 3"},
      {"1.88504; ?", true, "1.88504; ?"},
      {"?; ?", true, "?; ?"},
  };
  for (const ResultTextCase& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(ResultText(c.token, c.operationPlace), c.shown);
  }
}

// The tokens placed in m_tokenList and the styled runs the expression line should then hold.
struct PrintCase {
  std::vector<std::string> tokens;
  std::vector<TextRun> runs;
};

TEST(PrintResults, PairsFollowOneEqualsSignInTheirStyles) {
  const PrintCase cases[] = {
      {{"16", "?"}, {NumberRun(" = 16"), OperationRun("? ")}},
      {{"?", "?"}, {NumberRun(" = ?"), OperationRun("? ")}},
      {{"0", "0"}, {NumberRun(" = 0"), OperationRun("0")}},
      {{"7", "1.88504; ?"}, {NumberRun(" = 7"), OperationRun("1.88504; ?")}},
      // Two roots: the second pair has no " = " in front of it.
      {{"0.5", "?", "3", "?"},
       {NumberRun(" = 0.5"), OperationRun("? "), NumberRun("3"), OperationRun("? ")}},
  };
  for (const PrintCase& c : cases) {
    TestCalculator calc;
    // The tokens are set directly rather than typed, so PrintResults is the only thing writing to
    // the fresh calculator.
    calc.core.m_tokenList = c.tokens;
    PrintResults(calc.core);
    EXPECT_EQ(calc.LineRuns(), c.runs) << Describe(calc.LineRuns());
    EXPECT_TRUE(calc.core.m_tokenList.empty());
    EXPECT_EQ(calc.core.m_bResultShown, 1);
    // One "=" gives exactly one history line, and it must equal the expression runs in history
    // form.
    ASSERT_EQ(calc.HistoryLines().size(), 1u);
    EXPECT_EQ(calc.HistoryLines()[0], HistoryForm(c.runs));
  }
}

TEST_F(CalculatorTest, OddResultListIsAFaultAndWritesNothing) {
  // Three tokens make an odd count, so PrintResults throws before writing anything.
  calc.core.m_tokenList = {"1", "2", "3"};
  EXPECT_THROW(PrintResults(calc.core), ProgramFault);
  // Both boxes stay empty and m_bResultShown stays 0 because the pair check comes before all
  // writing.
  EXPECT_EQ(calc.LineText(), "");
  EXPECT_EQ(calc.History().Text(), "");
  EXPECT_EQ(calc.core.m_bResultShown, 0);
}

TEST(HistoryLine, CopiesEveryCharacter100TwipsSmaller) {
  const char* const scripts[] = {
      "2 PA 3 PA 4 =",
      "2 PA 0 . 8 o/1 PA 4 =",  // the small "1" goes down to 100 twips
      "PA 2 PA 3 PA 2 PA 3 =",
      "3 oX PA 2 PA 4 PA 2 =",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    TestCalculator calc;
    calc.Run(script);
    ASSERT_EQ(calc.HistoryLines().size(), 1u);
    EXPECT_EQ(calc.HistoryLines()[0], HistoryForm(calc.LineRuns()))
        << Describe(calc.HistoryLines()[0]);
    // The history text is the expression line plus one line break.
    EXPECT_EQ(calc.History().Text(), calc.LineText() + "\n");
    // The line break takes the format of the last character.
    EXPECT_EQ(calc.History().Formats().back(), calc.History().Formats().end()[-2]);
    // Each evaluation scrolls the history by exactly one line.
    EXPECT_EQ(calc.HistoryScrolls(), 1);
    // The expression line is left with its last character selected.
    long start = 0;
    long end = 0;
    calc.Line().GetSel(start, end);
    EXPECT_EQ(end, static_cast<long>(calc.LineText().size()));
    // The copy loop's last SetSel(i, i + 1) leaves start at end - 1.
    EXPECT_EQ(start, end - 1);
  }
}

TEST_F(CalculatorTest, HistoryLineOfTheWorkedExample) {
  calc.Run("2 PA 3 PA 4 =");
  // Numbers at 300 and operations at 200 twips, each 100 below their expression-line height; the
  // operation run "? " keeps its blank.
  const std::vector<TextRun> expected = {
      NumberRun("2", 300), OperationRun("3", 200), NumberRun("4 = 2", 300), OperationRun("3", 200),
      NumberRun("4", 300), OperationRun("3", 200), NumberRun(" = 16", 300), OperationRun("? ", 200),
  };
  ASSERT_EQ(calc.HistoryLines().size(), 1u);
  EXPECT_EQ(calc.HistoryLines()[0], expected) << Describe(calc.HistoryLines()[0]);
}

// Twelve evaluations in one calculator with no AC between them; each "=" adds one line and scrolls
// once.
TEST_F(CalculatorTest, TwelveEvaluationsGiveTwelveLinesOldestFirst) {
  const char* const expressions[] = {
      "2 PA 3 PA 4",      "2 PA 1 PA 4",         "2 PA 2 PA 4 PA 2", "2 PA 0 PA 5",
      "3 PA 1 PA 3 PA 2", "2 PA 5 PA 2 PA 5",    "PA 3 PA 2 PA 3",   "1 PA 1 PA 1 PA 2",
      "2 PA 1 PA 3 PA 2", "3 oX PA 2 PA 4 PA 2", "2 PA 4 PA 3",      "3 PA 1 PA 3 PA 1",
  };
  std::vector<std::string> lines;
  for (const char* expression : expressions) {
    calc.Run(expression);  // the first key of each resets the shown result
    calc.Run("=");
    lines.push_back(calc.LineText());
  }
  EXPECT_EQ(calc.HistoryTexts(), lines);
  EXPECT_EQ(calc.HistoryScrolls(), 12);
  // The first line traced: typed 2 3 4, rewritten as " = 2343", then the result " = 16" with an
  // unresolved operation "? ".
  EXPECT_EQ(lines[0], "234 = 2343 = 16? ");
  EXPECT_EQ(lines[11], "3131 = 61");
  // Neither AC nor BkSp nor P/A clears the history.
  calc.Run("AC 5 BkSp PA");
  EXPECT_EQ(calc.HistoryTexts(), lines);
}

TEST_F(CalculatorTest, OutputInsertsAtTheHistoryCaret) {
  calc.Run("2 PA 3 PA 4 =");
  // Moving the history caret to the start makes the next line go in before the older one.
  calc.core.History().SetSel(0, 0);
  calc.Run("2 PA 1 PA 4 =");
  // So the newer line comes first.
  EXPECT_EQ(calc.HistoryTexts(),
            (std::vector<std::string>{"214 = 2141 = 61", "234 = 2343 = 16? "}));
}

}  // namespace
}  // namespace vrel
