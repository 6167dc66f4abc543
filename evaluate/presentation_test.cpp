// The presentation of "=": result texts, their styles in the expression line,
// the history line copied from it, and an evaluation's notation.
#include "evaluate/presentation.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/program_fault.h"
#include "evaluate/evaluation.h"
#include "test_support/message_texts.h"
#include "test_support/test_calculator.h"

namespace vrel {
namespace {

struct ResultTextCase {
  const char* token;
  bool operationPlace;
  const char* shown;
};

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
    Evaluation e;
    for (const std::string& token : c.tokens) e.results.push_back(ResultValue{token, {}});
    ApplyEvaluation(calc.core, e);
    EXPECT_EQ(calc.LineRuns(), c.runs) << Describe(calc.LineRuns());
    EXPECT_TRUE(calc.core.Tokens().empty());
    EXPECT_EQ(calc.core.ResultShown(), 1);
    ASSERT_EQ(calc.HistoryLines().size(), 1u);
    EXPECT_EQ(calc.HistoryLines()[0], HistoryForm(c.runs));
  }
}

TEST_F(CalculatorTest, OddResultListIsAFaultAndWritesNothing) {
  calc.Run("2 PA 3");
  Evaluation e;
  for (const char* token : {"1", "2", "3"}) e.results.push_back(ResultValue{token, {}});
  ApplyEvaluation(calc.core, e);
  EXPECT_EQ(calc.LineText(), "");
  EXPECT_EQ(calc.History().Text(), "");
  EXPECT_FALSE(calc.core.ResultShown());
  EXPECT_EQ(calc.MessageTexts(), std::vector<std::string>{kMsgInternalError});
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
    EXPECT_EQ(calc.History().Text(), calc.LineText() + "\n");
    // The line break takes the format of the last character.
    EXPECT_EQ(calc.History().Formats().back(), calc.History().Formats().end()[-2]);
    EXPECT_EQ(calc.HistoryScrolls(), 1);
    // The expression line is left with its last character selected.
    long start = 0;
    long end = 0;
    calc.Line().GetSel(start, end);
    EXPECT_EQ(end, static_cast<long>(calc.LineText().size()));
    EXPECT_EQ(start, end - 1);
  }
}

TEST_F(CalculatorTest, HistoryLineOfTheWorkedExample) {
  calc.Run("2 PA 3 PA 4 =");
  const std::vector<TextRun> expected = {
      NumberRun("2", 300), OperationRun("3", 200), NumberRun("4 = 2", 300), OperationRun("3", 200),
      NumberRun("4", 300), OperationRun("3", 200), NumberRun(" = 16", 300), OperationRun("? ", 200),
  };
  ASSERT_EQ(calc.HistoryLines().size(), 1u);
  EXPECT_EQ(calc.HistoryLines()[0], expected) << Describe(calc.HistoryLines()[0]);
}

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
  EXPECT_EQ(lines[0], "234 = 2343 = 16? ");
  EXPECT_EQ(lines[11], "3131 = 61");
  // Neither AC nor BkSp nor P/A clears the history.
  calc.Run("AC 5 BkSp PA");
  EXPECT_EQ(calc.HistoryTexts(), lines);
}

// A line kept from an earlier session is drawn from its evaluation alone:
// it must look exactly as the line "=" copied into the history.
TEST(HistoryRuns, RedrawTheLineThatEqualsCopied) {
  const char* const scripts[] = {
      "2 PA 3 PA 4 =",
      "PA 2 PA 3 PA 2 PA 3 =",
      "3 oX PA 2 PA 4 PA 2 =",
      "2 PA 1 . 5 PA 4 =",
      "2 PA 0 . 8 o/1 PA 4 =",
      "1 PA 0 . 7 o/1 PA 3 PA 2 =",
      "2 PA 0 . 2 5 PA 4 PA 2 =",
      "2 1/X PA 2 PA 3 =",
      "0 PA 1 PA 2 . 5 PA 1 =",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    TestCalculator calc;
    std::string keys(script);
    keys.resize(keys.size() - 2);
    calc.Run(keys);
    const Evaluation e = EvaluateEquals(calc.core.Committed());
    calc.Run("=");
    ASSERT_EQ(calc.HistoryLines().size(), 1u);
    EXPECT_EQ(HistoryRuns(e), calc.HistoryLines()[0]) << Describe(HistoryRuns(e));
  }
}

std::string Joined(const std::vector<TextRun>& runs) {
  std::string text;
  for (const TextRun& run : runs) text += run.text;
  return text;
}

// With brackets, the line and the history read as the notation writes the
// terms: a number next to an operation never runs into it, a lost sign or
// digit shows, and the second and later lines of a session read the same.
// The marks keep the colour and height of the operation they mark, and
// every character of the line lands on the same character.
TEST(BracketOperations, TheLineAndTheHistoryReadAsTheNotation) {
  struct Case {
    const char* keys;  // pressed before "="
    const char* shown;
  };
  const Case cases[] = {
      {"2 PA 3 PA 0 . 5", "2 [3] 0.5 = 2 [3] 0.5 [3] = 1.41421 ; 1"},
      {"2 PA 1 PA 4 0", "2 [1] 40 = 2 [1] 40 [1] = 42 ; 1"},
      {"PA 2 PA 3 PA 2 PA 3", "[2] 3 [2] 3 = 3 [2] 3 [2] = 9 ; 4"},
      // The o/1 prefix with its small "1", two pairs of results.
      {"2 PA 0 . 8 o/1 PA 4",
       "2 [o/1 0.8] 4 = 2 [1.25] 4 [o/1 0.8] = 2 [1.25] 4 [o/1 1/1.25] = ? ; ? ; ? ; ?"},
      {"2 1/X PA 2 PA 3", "1/2 [2] 3 = 1/2 [2] 3 [2] = 1.5 ; ?"},
      {"0 PA 0 . 5 PA 0", "0 [0.5] 0 = 0 [2] 0 [0.5] = 0 [2] 0 [1/2] = ? ; 0"},
  };
  TestCalculator calc;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    calc.Run(c.keys);
    const Evaluation e = EvaluateEquals(calc.core.Committed());
    calc.Run("=");
    const MarkedRuns line = BracketOperations(calc.LineRuns());
    const std::vector<TextRun> history =
        HistoryRuns(e, Digits::kClassic, OperationMarks::kBrackets);
    EXPECT_EQ(Joined(line.runs), c.shown);
    // The results read as copy writes them.
    const std::string copied = EvaluationNotation(e, Digits::kClassic);
    EXPECT_EQ(Joined(history).substr(Joined(history).rfind(" = ")),
              copied.substr(copied.rfind(" = ")));
    // The history writes the same, 100 twips smaller.
    EXPECT_EQ(Joined(history), Joined(line.runs));
    ASSERT_EQ(history.size(), line.runs.size());
    for (std::size_t i = 0; i < history.size(); ++i) {
      EXPECT_EQ(history[i].format.color, line.runs[i].format.color) << i;
    }

    // Each mark has the format of the operation it stands by.
    const std::string text = Joined(line.runs);
    std::vector<CharFormat> formats;
    for (const TextRun& run : line.runs) formats.insert(formats.end(), run.text.size(), run.format);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '[' || text[i] == ']' || text[i] == ';') {
        EXPECT_EQ(formats[i].color, kBlue) << i;
      }
    }
    // Every printed character of the line is where drawnAt says.
    const std::string model = calc.LineText();
    ASSERT_EQ(line.drawnAt.size(), model.size() + 1);
    for (std::size_t i = 0; i < model.size(); ++i) {
      if (model[i] == ' ') continue;
      EXPECT_EQ(text[static_cast<std::size_t>(line.drawnAt[i])], model[i]) << i;
      EXPECT_EQ(formats[static_cast<std::size_t>(line.drawnAt[i])], calc.Line().Formats()[i]) << i;
    }
    EXPECT_EQ(line.drawnAt.back(), static_cast<long>(text.size()));
    calc.Run("AC");
  }
}

// While a line is typed, the operation being typed is in brackets already
// and nothing after the last term is taken for a result.
TEST(BracketOperations, ALineBeingTyped) {
  TestCalculator calc;
  calc.Run("5 PA 2 PA 1 . 5");
  EXPECT_EQ(Joined(BracketOperations(calc.LineRuns()).runs), "5 [2] 1.5");
  calc.Run("PA 3");
  EXPECT_EQ(Joined(BracketOperations(calc.LineRuns()).runs), "5 [2] 1.5 [3]");
  EXPECT_TRUE(BracketOperations({}).runs.empty());
  EXPECT_EQ(BracketOperations({}).drawnAt, std::vector<long>{0});
}

// The kept history file holds the notation with full digits: read back, it
// gives the same terms and the same values, and so the same line.
TEST(EvaluationNotation, ReadsBackToTheSameEvaluation) {
  const char* const scripts[] = {
      "2 PA 3 PA 4",          "1 2 3 4 5 6 7 PA 2 PA 1 0 0 0", "2 PA 1 . 5 PA 4",
      "PA 2 PA 3 PA 2 PA 3",  "2 PA 0 . 8 o/1 PA 4",           "1 PA 0 . 7 o/1 PA 3 PA 2",
      "0 PA 1 PA 2 . 5 PA 1", "3 oX PA 2 PA 4 PA 2",           "2 PA 3 PA 0 . 5",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    TestCalculator calc;
    calc.Run(script);
    const Evaluation e = EvaluateEquals(calc.core.Committed());
    const std::string text = EvaluationNotation(e, Digits::kFull);
    const std::optional<Evaluation> back = EvaluationFromNotation(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(back->typed, e.typed);
    EXPECT_EQ(back->rewritten, e.rewritten);
    ASSERT_EQ(back->results.size(), e.results.size());
    for (std::size_t i = 0; i < e.results.size(); ++i) {
      EXPECT_EQ(back->results[i].token, e.results[i].token) << text;
      EXPECT_EQ(back->results[i].values, e.results[i].values) << text;
    }
    EXPECT_EQ(HistoryRuns(*back), HistoryRuns(e)) << text;
  }
}

TEST(EvaluationNotation, ClassicAndFullDigits) {
  TestCalculator calc;
  calc.Run("1 2 3 4 5 6 7 PA 2 PA 1 0 0 0");
  const Evaluation e = EvaluateEquals(calc.core.Committed());
  EXPECT_EQ(EvaluationNotation(e, Digits::kClassic), "1234567 [2] 1000 = 1234570000 ; 4");
  EXPECT_EQ(EvaluationNotation(e, Digits::kFull), "1234567 [2] 1000 = 1234567000 ; 4");
}

TEST(EvaluationNotation, RefusesWhatNoEvaluationWrites) {
  for (const char* text : {"", "2 [3] 4", "2 [3] 4 = ", "2 [3] 4 = 16", "2 [3] 4 = x ; ?",
                           "2 [3] = 16 ; ?", "2 [3] 4 = 16 ; ? ; 1", "2 [3] 4 = 1e999999 ; ?"}) {
    EXPECT_FALSE(EvaluationFromNotation(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace vrel
