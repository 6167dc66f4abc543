// A calculator without a window for the tests of "=": the core with its
// message boxes recorded, the key words of the scripts, and readers for what the user sees.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "entry/calc_core.h"
#include "evaluate/calculator.h"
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

// A message box as the tests expect it: caption, text and icon.
struct RecordedMessage {
  std::string caption;
  std::string text;
  MsgIcon icon = MsgIcon::kNone;
  friend bool operator==(const RecordedMessage&, const RecordedMessage&) = default;
};

// The core itself, open to the tests, with its message boxes recorded.
class TestCalculator : public ICalcEvents {
 public:
  explicit TestCalculator(int storedLayout = 1) : core(this) { core.InitDialog(storedLayout); }
  TestCalculator(const TestCalculator&) = delete;
  TestCalculator& operator=(const TestCalculator&) = delete;

  void OnMessage(const CalcMessage& message) override {
    messages.push_back(RecordedMessage{message.caption, message.text, message.icon});
  }
  void OnLayoutChosen(int layout) override { storedLayout = layout; }

  // Presses the keys of a script ("2 PA 3 PA 4 ="); a word that is no key,
  // or a key hidden in the layout, fails the test.
  void Run(std::string_view script) {
    std::istringstream words{std::string(script)};
    std::string word;
    while (words >> word) {
      const KeyWordResult result = PressWord(core, word);
      if (result != KeyWordResult::kDone) {
        ADD_FAILURE() << "key word \"" << word << "\" was not pressed in \"" << script << "\"";
      }
    }
  }

  // Runs a case of "=" on the four tokens as the driver hands them over and
  // returns the tokens it leaves.
  // Its messages are shown as "=" shows them.
  std::vector<std::string> RunCase(void (*caseFn)(EqualsContext&),
                                   std::initializer_list<std::string> tokens) {
    Evaluation evaluation;
    EqualsContext ctx(std::vector<std::string>(tokens), evaluation);
    caseFn(ctx);
    for (const EvalMessage& m : evaluation.messages) core.ShowMessage(m.id);
    if (evaluation.picture) core.ShowPicture(static_cast<int>(*evaluation.picture));
    return ctx.tokens;
  }

  const TextBoxModel& Line() const { return core.Expression(); }
  const TextBoxModel& History() const { return core.History(); }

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

  const std::vector<RecordedMessage>& Messages() const { return messages; }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const RecordedMessage& m : messages) texts.push_back(m.text);
    return texts;
  }
  std::optional<int> Picture() const { return core.Picture(); }

  std::vector<RecordedMessage> messages;
  std::optional<int> storedLayout;
  CalcCore core;
};

// Fixture: a fresh calculator in the classic layout for every test.
class CalculatorTest : public ::testing::Test {
 protected:
  TestCalculator calc;
};

}  // namespace vrel
