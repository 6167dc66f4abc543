// The whole calculator without a face: the entry keys and "=" behind one
// press of a key. The window and vrel-keys each own one and read its state;
// nothing of the key handling exists twice.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/calc_core.h"
#include "entry/keys.h"
#include "evaluate/evaluation.h"
#include "evaluate/history_list.h"
#include "evaluate/presentation.h"

namespace vrel {

enum class KeyWordResult {
  kDone,     // the key was pressed
  kUnknown,  // no key has this name
  kHidden,   // the key is not on the keypad in this layout (PA when split)
};

// "=" on the core: the count check, the widening, the cases and the output.
// Returns the evaluation it applied; nothing when "=" only cleared a shown
// result. Results are written with the given digits, computed in the given
// range. A cancel from the engine's progress hook (EvaluationCancelled)
// passes through and changes nothing.
std::optional<Evaluation> OnEquals(CalcCore& core, Digits digits = Digits::kClassic,
                                   NumberRange range = NumberRange::kClassic);

// Any key, "=" included, on the core.
void PressKey(CalcCore& core, KeyId key, KeyHalf half = KeyHalf::kWhole,
              Digits digits = Digits::kClassic, NumberRange range = NumberRange::kClassic);
// One key-script word on the core; also "#" and a whole number text
// (CalcCore::OnNumberText), the word a paste gives for 1.5e+400.
KeyWordResult PressWord(CalcCore& core, std::string_view word, Digits digits = Digits::kClassic,
                        NumberRange range = NumberRange::kClassic);

class Calculator {
 public:
  explicit Calculator(ICalcEvents* events = nullptr, std::string appName = "vrel",
                      Language language = Language::kRussian)
      : m_core(events, std::move(appName), language) {}

  // Start-up with the stored layout (1 classic; anything else split).
  void Init(int storedLayout) { m_core.InitDialog(storedLayout); }

  // A key press; on a split key the half that was hit (kWhole keeps the
  // half pressed last).
  void Press(KeyId key, KeyHalf half = KeyHalf::kWhole);
  // A key press up to its evaluation: the terms "=" is to evaluate (then
  // Apply its evaluation, or RestoreEntry to a state saved before), or
  // nothing when the key is done. Lets the window evaluate elsewhere.
  std::optional<CommittedTerms> BeginPress(KeyId key, KeyHalf half = KeyHalf::kWhole);
  // The menu command "&Change interface".
  void ChangeInterface() {
    m_core.OnChangeInterface();
    ForgetHiddenEvaluation();
  }
  // One key-script word ("2", "3o", "PA", "=", "layout", ...).
  KeyWordResult PressWord(std::string_view word);

  // "=" in two steps: what it would work on, and its evaluation applied
  // (the line, the history log and the list of evaluations).
  CommittedTerms Committed() const { return m_core.Committed(); }
  void Apply(Evaluation evaluation);
  // Whether the key is on the keypad in the current layout.
  bool IsKeyShown(KeyId key) const { return key != KeyId::kModeSwitch || m_core.Layout() == 1; }

  void SetMessageLanguage(Language language) { m_core.SetMessageLanguage(language); }
  // How "=" writes its results from now on; a line already shown keeps its
  // text.
  void SetDigits(Digits digits) { m_digits = digits; }
  Digits GetDigits() const { return m_digits; }
  // Which numbers "=" computes with from now on (classic doubles, or the
  // extended numbers beyond 1.8e308); a line already shown keeps its results.
  void SetRange(NumberRange range) { m_range = range; }
  NumberRange GetRange() const { return m_range; }
  CalcCore::EntrySnapshot SaveEntry() const { return m_core.SaveEntry(); }
  void RestoreEntry(const CalcCore::EntrySnapshot& saved) {
    m_core.RestoreEntry(saved);
    ForgetHiddenEvaluation();
  }

  // Evaluations kept from an earlier session, appended to the history; the
  // kept lines as their text, read one by one when asked for (before any
  // line of this session); and the history emptied. The core's history log
  // holds the lines of this session only: the window draws kept lines from
  // the list.
  void AppendHistory(std::vector<Evaluation> lines);
  void SetKeptHistory(KeptLines kept, HistoryList::Reader reader) {
    m_history.SetKept(std::move(kept), reader);
  }
  // Kept lines found unreadable, taken out (sorted rows).
  void DropKeptHistory(const std::vector<std::size_t>& rows) { m_history.DropKept(rows); }
  void ClearHistory() {
    m_core.ClearHistory();
    m_history.clear();
  }
  // The history as evaluations, oldest first: one a line of the log.
  const HistoryList& HistoryEntries() const { return m_history; }

  // The state, read-only.
  const CalcCore& State() const { return m_core; }

  // The evaluation of "=" whose results the line shows; nothing once a key
  // starts a new line (or "=" ended in an error that cleared the entry).
  const std::optional<Evaluation>& LastEvaluation() const { return m_lastEvaluation; }

 private:
  // The evaluation is kept only while its results are on the line.
  void ForgetHiddenEvaluation() {
    if (!m_core.ResultShown()) m_lastEvaluation.reset();
  }

  CalcCore m_core;
  HistoryList m_history;
  std::optional<Evaluation> m_lastEvaluation;
  Digits m_digits = Digits::kClassic;
  NumberRange m_range = NumberRange::kClassic;
};

// A calculator without a window: every message box is answered with OK at
// once and recorded. vrel-keys and the tests run on it.
class HeadlessCalculator : public ICalcEvents {
 public:
  explicit HeadlessCalculator(int storedLayout = 1, Language language = Language::kRussian,
                              Digits digits = Digits::kClassic,
                              NumberRange range = NumberRange::kClassic)
      : m_calc(this, "vrel", language) {
    m_calc.Init(storedLayout);
    m_calc.SetDigits(digits);
    m_calc.SetRange(range);
  }
  HeadlessCalculator(const HeadlessCalculator&) = delete;
  HeadlessCalculator& operator=(const HeadlessCalculator&) = delete;

  Calculator& Calc() { return m_calc; }
  const Calculator& Calc() const { return m_calc; }
  const CalcCore& State() const { return m_calc.State(); }
  const std::vector<CalcMessage>& Messages() const { return m_messages; }
  std::optional<int> StoredLayout() const { return m_storedLayout; }
  // Hands each message to sink instead of keeping it in Messages(): a
  // reader that writes them out need not keep a million of them.
  void SetMessageSink(std::function<void(const CalcMessage&)> sink) { m_sink = std::move(sink); }

  void OnMessage(const CalcMessage& message) override {
    if (m_sink) {
      m_sink(message);
    } else {
      m_messages.push_back(message);
    }
  }
  void OnLayoutChosen(int layout) override { m_storedLayout = layout; }

 private:
  Calculator m_calc;
  std::vector<CalcMessage> m_messages;
  std::function<void(const CalcMessage&)> m_sink;
  std::optional<int> m_storedLayout;
};

}  // namespace vrel
