// The whole calculator without a face: the entry keys and "=" behind one
// press of a key. The window and vrel-keys each own one and read its state;
// nothing of the key handling exists twice.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/calc_core.h"
#include "entry/keys.h"
#include "evaluate/presentation.h"

namespace vrel {

enum class KeyWordResult {
  kDone,     // the key was pressed
  kUnknown,  // no key has this name
  kHidden,   // the key is not on the keypad in this layout (PA when split)
};

// "=" on the core: the count check, the widening, the cases and the output.
// A cancel from the engine's progress hook (EvaluationCancelled) passes
// through, leaving the core half way: the face puts back what it kept.
// Results are written with the given digits.
void OnEquals(CalcCore& core, Digits digits = Digits::kClassic);

// Any key, "=" included, on the core.
void PressKey(CalcCore& core, KeyId key, KeyHalf half = KeyHalf::kWhole,
              Digits digits = Digits::kClassic);
// One key-script word on the core.
KeyWordResult PressWord(CalcCore& core, std::string_view word, Digits digits = Digits::kClassic);

class Calculator {
 public:
  explicit Calculator(ICalcEvents* events = nullptr, std::string appName = "vrel",
                      Language language = Language::kRussian)
      : m_core(events, std::move(appName), language) {}

  // Start-up with the stored layout (1 classic; anything else split).
  void Init(int storedLayout) { m_core.InitDialog(storedLayout); }

  // A key press; on a split key the half that was hit (kWhole keeps the
  // half pressed last).
  void Press(KeyId key, KeyHalf half = KeyHalf::kWhole) { PressKey(m_core, key, half, m_digits); }
  // The menu command "&Change interface".
  void ChangeInterface() { m_core.OnChangeInterface(); }
  // One key-script word ("2", "3o", "PA", "=", "layout", ...).
  KeyWordResult PressWord(std::string_view word) { return vrel::PressWord(m_core, word, m_digits); }
  // Whether the key is on the keypad in the current layout.
  bool IsKeyShown(KeyId key) const { return key != KeyId::kModeSwitch || m_core.Layout() == 1; }

  void SetMessageLanguage(Language language) { m_core.SetMessageLanguage(language); }
  // How "=" writes its results from now on; a line already shown keeps its
  // text.
  void SetDigits(Digits digits) { m_digits = digits; }
  Digits GetDigits() const { return m_digits; }
  CalcCore::EntrySnapshot SaveEntry() const { return m_core.SaveEntry(); }
  void RestoreEntry(const CalcCore::EntrySnapshot& saved) { m_core.RestoreEntry(saved); }

  // History lines kept from an earlier session, appended as they were
  // shown; and the history log emptied.
  void AppendHistoryLines(const std::vector<std::vector<TextRun>>& lines) {
    m_core.AppendHistoryLines(lines);
  }
  void ClearHistory() { m_core.ClearHistory(); }

  // The state, read-only.
  const CalcCore& State() const { return m_core; }

 private:
  CalcCore m_core;
  Digits m_digits = Digits::kClassic;
};

// A calculator without a window: every message box is answered with OK at
// once and recorded. vrel-keys and the tests run on it.
class HeadlessCalculator : public ICalcEvents {
 public:
  explicit HeadlessCalculator(int storedLayout = 1, Language language = Language::kRussian,
                              Digits digits = Digits::kClassic)
      : m_calc(this, "vrel", language) {
    m_calc.Init(storedLayout);
    m_calc.SetDigits(digits);
  }
  HeadlessCalculator(const HeadlessCalculator&) = delete;
  HeadlessCalculator& operator=(const HeadlessCalculator&) = delete;

  Calculator& Calc() { return m_calc; }
  const CalcCore& State() const { return m_calc.State(); }
  const std::vector<CalcMessage>& Messages() const { return m_messages; }
  std::optional<int> StoredLayout() const { return m_storedLayout; }

  void OnMessage(const CalcMessage& message) override { m_messages.push_back(message); }
  void OnLayoutChosen(int layout) override { m_storedLayout = layout; }

 private:
  Calculator m_calc;
  std::vector<CalcMessage> m_messages;
  std::optional<int> m_storedLayout;
};

}  // namespace vrel
