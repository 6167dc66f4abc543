#include "evaluate/calculator.h"

#include <iterator>

#include "evaluate/presentation.h"

namespace vrel {

namespace {

// A word for a whole number text: "#" and the text, as a paste enters it.
// No key script has it (vrel-keys takes key names only).
constexpr char kNumberTextMark = '#';

// A key-script word on the core, each key handed to press.
template <typename PressFn>
KeyWordResult DispatchWord(CalcCore& core, std::string_view word, PressFn press) {
  if (word.starts_with(kNumberTextMark)) {
    return core.OnNumberText(word.substr(1)) ? KeyWordResult::kDone : KeyWordResult::kUnknown;
  }
  const auto parsed = ParseKeyWord(word);
  if (!parsed) return KeyWordResult::kUnknown;
  if (parsed->layoutCommand) {
    core.OnChangeInterface();
    return KeyWordResult::kDone;
  }
  // The P/A key is hidden in the split layout.
  if (parsed->key == KeyId::kModeSwitch && core.Layout() != 1) return KeyWordResult::kHidden;
  press(parsed->key, parsed->half);
  return KeyWordResult::kDone;
}

}  // namespace

void PressKey(CalcCore& core, KeyId key, KeyHalf half, Digits digits, NumberRange range) {
  if (!core.Press(key, half)) OnEquals(core, digits, range);
}

KeyWordResult PressWord(CalcCore& core, std::string_view word, Digits digits, NumberRange range) {
  return DispatchWord(core, word, [&core, digits, range](KeyId key, KeyHalf half) {
    PressKey(core, key, half, digits, range);
  });
}

void Calculator::Press(KeyId key, KeyHalf half) {
  if (const std::optional<CommittedTerms> terms = BeginPress(key, half)) {
    Apply(EvaluateEquals(*terms, m_range));
  }
  ForgetHiddenEvaluation();
}

std::optional<CommittedTerms> Calculator::BeginPress(KeyId key, KeyHalf half) {
  if (m_core.Press(key, half)) {
    ForgetHiddenEvaluation();
    return std::nullopt;
  }
  // Dropped first: a cancelled "=" must not leave an older one behind.
  m_lastEvaluation.reset();
  if (m_core.ResultShown()) {
    m_core.OnReset();
    return std::nullopt;
  }
  return m_core.Committed();
}

void Calculator::Apply(Evaluation evaluation) {
  ApplyEvaluation(m_core, evaluation, m_digits);
  // Only a finished line reaches the history log.
  if (evaluation.kind == EvaluationKind::kResults && m_core.ResultShown()) {
    m_history.push_back(evaluation);
    m_lastEvaluation = std::move(evaluation);
  }
}

void Calculator::AppendHistory(std::vector<Evaluation> lines) {
  for (Evaluation& line : lines) m_history.push_back(std::move(line));
}

KeyWordResult Calculator::PressWord(std::string_view word) {
  const KeyWordResult result =
      DispatchWord(m_core, word, [this](KeyId key, KeyHalf half) { Press(key, half); });
  ForgetHiddenEvaluation();
  return result;
}

}  // namespace vrel
