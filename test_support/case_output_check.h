// Typing an expression as the user does and checking everything that one
// "=" shows: the line with its results, the history line, the message boxes
// and the formula picture.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "evaluate/notation.h"
#include "test_support/test_calculator.h"

namespace vrel {

// The key script of an expression in the readable notation, such as
// "2 [0.8] 4", "[12] o/1 0.8 [4]" or "10 [1.25] 4 [o/1 0.8]", followed by
// "=": the calculator's own notation reader and key finder type it.
inline std::string ExpressionKeys(std::string_view expression) {
  std::string error;
  const auto terms = ParseNotation(expression, &error);
  std::vector<std::string> words;
  if (terms) words = KeyWordsFor(*terms, 1, &error);
  if (words.empty()) ADD_FAILURE() << "\"" << expression << "\" cannot be typed: " << error;
  std::string script;
  for (const std::string& word : words) script += word + " ";
  return script + "=";
}

struct CaseOutput {
  std::string expression;
  std::string line;                  // the whole expression line afterwards
  std::vector<std::string> results;  // as shown: number, operation[, number, operation]
  std::optional<int> picture;
  std::vector<std::string> messages;  // texts of the message boxes, in order
};

// Types the expression on a fresh calculator and checks all it shows.
inline void ExpectOutput(const CaseOutput& expected) {
  SCOPED_TRACE(expected.expression);
  TestCalculator calc;
  calc.Run(ExpressionKeys(expected.expression));

  EXPECT_EQ(calc.LineText(), expected.line);
  // The results close the line, numbers red and large, operations blue.
  const std::vector<TextRun> runs = calc.LineRuns();
  ASSERT_GE(runs.size(), expected.results.size());
  std::vector<TextRun> tail(runs.end() - static_cast<long>(expected.results.size()), runs.end());
  std::vector<TextRun> wanted;
  for (std::size_t i = 0; i < expected.results.size(); ++i) {
    const std::string text = (i == 0 ? " = " : "") + expected.results[i];
    wanted.push_back(i % 2 == 0 ? NumberRun(text) : OperationRun(text));
  }
  EXPECT_EQ(tail, wanted) << Describe(tail);

  // One history line, the expression line 100 twips smaller.
  const auto history = calc.HistoryLines();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0], HistoryForm(runs)) << Describe(history[0]);

  EXPECT_EQ(calc.MessageTexts(), expected.messages);
  for (const RecordedMessage& m : calc.Messages()) {
    EXPECT_EQ(m.caption, "vrel");
    EXPECT_EQ(m.icon, MsgIcon::kNone);
  }
  EXPECT_EQ(calc.Picture(), expected.picture);
  EXPECT_TRUE(calc.core.ResultShown());
  EXPECT_TRUE(calc.core.Tokens().empty());
}

}  // namespace vrel
