// Typing an expression as the user does and checking everything that one
// "=" shows: the line with its results, the history line, the message boxes
// and the formula picture.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test_support/test_calculator.h"

namespace vrel {

// Key words of one term: digits and points one by one, then the keys of
// its prefixes from the inside out ("o/1 0.8" is 0 . 8 o/1, "o1/4" is
// 4 1/X oX, "-1.5" is 1 . 5 -, "1/-5" is 5 - 1/X).
inline std::string TermKeys(std::string_view term) {
  auto withKey = [](std::string_view rest, const char* key) { return TermKeys(rest) + " " + key; };
  if (term.starts_with("o/1 ")) return withKey(term.substr(4), "o/1");
  if (term.starts_with("o")) return withKey(term.substr(1), "oX");
  if (term.starts_with("1/")) return withKey(term.substr(2), "1/X");
  if (term.starts_with("-")) return withKey(term.substr(1), "-");
  std::string keys;
  for (char c : term) {
    if (!keys.empty()) keys += ' ';
    keys += c;
  }
  return keys;
}

// The key script of an expression such as "2 [0.8] 4", "[12] o/1 0.8 [4]"
// or "10 [1.25] 4 [o/1 0.8]", followed by "=": operations stand in
// brackets, P/A goes between the terms, and a leading operation is typed
// after a first P/A.
inline std::string ExpressionKeys(std::string_view expression) {
  std::vector<std::string> terms;
  std::string piece;
  bool bracket = false;
  for (char c : std::string(expression) + " ") {
    if (c == '[') bracket = true;
    if (c == ']') bracket = false;
    // A blank ends a term unless it stands inside brackets or behind "o/1".
    if (c == ' ' && !bracket && !piece.empty() && piece != "o/1") {
      terms.push_back(piece);
      piece.clear();
    } else if (c != ' ' || !piece.empty()) {
      piece += c;
    }
  }
  std::string script;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const bool operation = terms[i].front() == '[';
    std::string_view text = terms[i];
    if (operation) text = text.substr(1, text.size() - 2);
    if (i > 0 || operation) script += "PA ";
    script += TermKeys(text) + " ";
  }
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
  EXPECT_EQ(calc.core.m_bResultShown, 1);
  EXPECT_TRUE(calc.core.m_tokenList.empty());
}

}  // namespace vrel
