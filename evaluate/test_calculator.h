// A calculator without a window for the tests of "=": the model view, the
// core and the key words of the scripts, with readers for what the user sees.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "entry/calc_core.h"
#include "entry/key_words.h"
#include "entry/model_view.h"
#include "evaluate/equals_context.h"

namespace vrel {

// A run in the number or the operation style as the expression line shows it.
inline TextRun NumberRun(std::string text, int height = kNumberHeight) {
  return {std::move(text), {height, kRed, true}};
}
inline TextRun OperationRun(std::string text, int height = kOperationHeight) {
  return {std::move(text), {height, kBlue, true}};
}

// The same runs as the history log holds them: 100 twips smaller.
inline std::vector<TextRun> HistoryForm(std::vector<TextRun> runs) {
  for (TextRun& run : runs) run.format.height -= 100;
  return runs;
}

// Prints runs readably in failure messages.
inline std::string Describe(const std::vector<TextRun>& runs) {
  std::ostringstream out;
  for (const TextRun& run : runs) {
    out << "[\"" << run.text << "\" " << run.format.height << " "
        << (run.format.color == kRed    ? "red"
            : run.format.color == kBlue ? "blue"
                                        : std::to_string(run.format.color))
        << (run.format.bold ? " bold" : "") << "] ";
  }
  return out.str();
}

class TestCalculator {
 public:
  explicit TestCalculator(int storedLayout = 1) : core(view) { core.InitDialog(storedLayout); }

  // Presses the keys of a script ("2 PA 3 PA 4 ="); a word that is no key,
  // or a key hidden in the layout, fails the test.
  void Run(std::string_view script) {
    std::istringstream words{std::string(script)};
    std::string word;
    while (words >> word) {
      const KeyWordResult result = PressWord(core, view, word);
      if (result != KeyWordResult::kDone) {
        ADD_FAILURE() << "key word \"" << word << "\" was not pressed in \"" << script << "\"";
      }
    }
  }

  // Runs a case of "=" on the four tokens as the driver hands them over and
  // returns the tokens it leaves.
  std::vector<std::string> RunCase(void (*caseFn)(EqualsContext&),
                                   std::initializer_list<std::string> tokens) {
    core.m_tokenList.assign(tokens);
    EqualsContext ctx(core);
    caseFn(ctx);
    return core.m_tokenList;
  }

  const TextBoxModel& Line() const { return view.ExpressionModel(); }
  const TextBoxModel& History() const { return view.HistoryModel(); }

  std::string LineText() const { return Line().Text(); }
  std::vector<TextRun> LineRuns() const { return Line().Runs(); }

  std::vector<std::vector<TextRun>> HistoryLines() const { return History().Lines(); }
  std::vector<std::string> HistoryTexts() const {
    std::vector<std::string> texts;
    for (const auto& line : History().Lines()) {
      std::string text;
      for (const TextRun& run : line) text += run.text;
      texts.push_back(text);
    }
    return texts;
  }
  int HistoryScrolls() const { return History().ScrolledLines(); }

  const std::vector<RecordedMessage>& Messages() const { return view.Messages(); }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const RecordedMessage& m : view.Messages()) texts.push_back(m.text);
    return texts;
  }
  std::optional<int> Picture() const { return view.Picture(); }

  ModelView view;
  CalcCore core;
};

// Fixture: a fresh calculator in the classic layout for every test.
class CalculatorTest : public ::testing::Test {
 protected:
  TestCalculator calc;
};

}  // namespace vrel
