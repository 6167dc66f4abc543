#include "evaluate/calculator.h"

#include <iterator>

#include "evaluate/presentation.h"

namespace vrel {

void PressKey(CalcCore& core, KeyId key, KeyHalf half) {
  if (!core.Press(key, half)) OnEquals(core);
}

KeyWordResult PressWord(CalcCore& core, std::string_view word) {
  const auto parsed = ParseKeyWord(word);
  if (!parsed) return KeyWordResult::kUnknown;
  if (parsed->layoutCommand) {
    core.OnChangeInterface();
    return KeyWordResult::kDone;
  }
  // The P/A key is hidden in the split layout.
  if (parsed->key == KeyId::kModeSwitch && core.Layout() != 1) return KeyWordResult::kHidden;
  PressKey(core, parsed->key, parsed->half);
  return KeyWordResult::kDone;
}

void Calculator::Press(KeyId key, KeyHalf half) {
  if (m_core.Press(key, half)) return;
  if (m_core.ResultShown()) {
    m_core.OnReset();
    return;
  }
  Apply(EvaluateEquals(m_core.Committed()));
}

KeyWordResult Calculator::PressWord(std::string_view word) {
  const auto parsed = ParseKeyWord(word);
  if (!parsed) return KeyWordResult::kUnknown;
  if (parsed->layoutCommand) {
    m_core.OnChangeInterface();
    return KeyWordResult::kDone;
  }
  if (parsed->key == KeyId::kModeSwitch && m_core.Layout() != 1) return KeyWordResult::kHidden;
  Press(parsed->key, parsed->half);
  return KeyWordResult::kDone;
}

void Calculator::Apply(Evaluation evaluation) {
  ApplyEvaluation(m_core, evaluation);
  // Only a finished line reaches the history log.
  if (evaluation.kind == EvaluationKind::kResults && m_core.ResultShown()) {
    m_history.push_back(std::move(evaluation));
  }
}

void Calculator::AppendHistory(std::vector<Evaluation> lines) {
  if (lines.empty()) return;
  std::vector<std::vector<TextRun>> runs;
  runs.reserve(lines.size());
  for (const Evaluation& e : lines) runs.push_back(HistoryRuns(e));
  m_core.AppendHistoryLines(runs);
  m_history.insert(m_history.end(), std::make_move_iterator(lines.begin()),
                   std::make_move_iterator(lines.end()));
}

}  // namespace vrel
