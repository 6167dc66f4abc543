// The calculator's logic: the entry state, the key handlers and "=".
// One object per calculator window (or per headless run); it reaches the
// outside only through ICalcView.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "entry/calc_view.h"

namespace vrel {

// Control numbers of the keypad.
enum ControlId : int {
  kIdDigit0 = 1000,  // 1000-1009: digits 0-9
  kIdPoint = 1010,
  kIdOSlashOne = 1011,
  kIdReset = 1012,
  kIdBackspace = 1013,
  kIdLeftInverse = 1014,
  kIdInverse = 1015,
  kIdMinus = 1016,
  kIdModeSwitch = 1017,
  kIdEquals = 1018,
  kIdPicture = 1019,
  kIdExpression = 1021,
  kIdHistory = 1023,
};

inline constexpr const char* kCaptionNumberMode = "P\nA";
inline constexpr const char* kCaptionOperationMode = "A\nP";

// Styles applied at the caret of the expression line.
inline constexpr int kNumberHeight = 400;
inline constexpr int kOperationHeight = 300;
inline constexpr int kSmallOneHeight = 200;

class CalcCore {
 public:
  explicit CalcCore(ICalcView& view, std::string appName = "vrel");

  // Start-up: the number style at the caret, and the split layout when the
  // stored layout value is not 1.
  void InitDialog(int storedLayout);

  // Keys.
  void OnDigit(int id);  // id = kIdDigit0 + digit
  void OnPoint();
  void OnMinus();
  void OnModeSwitch();
  void OnReset();
  void OnBackspace();
  void OnInverse();
  void OnLeftInverse();
  void OnOSlashOne();
  void OnEquals();

  // Menu "&Change interface".
  void OnChangeInterface();
  // 1 classic, 2 split: read from the first digit key.
  int Layout() const;

  const char* ModeCaption() const {
    return m_bNumberMode ? kCaptionNumberMode : kCaptionOperationMode;
  }
  ICalcView& View() { return m_view; }
  const std::string& AppName() const { return m_appName; }

  // Sets m_cfExpression's height and colour and applies it at the caret.
  void ApplyStyle(int height, std::uint32_t color);

  // Entry state.
  int m_bNumberMode = 1;
  int m_bResultShown = 0;
  std::vector<std::string> m_tokenList;
  std::string m_curToken;
  CharFormat m_cfExpression{kNumberHeight, kRed, true};

  // Engine routines used by "=", by the integral part of a rank.
  const std::array<Routine, 3> m_interpRoutines{ExtendHalfToOne, ExtendOneToTwo, ExtendGeometric};
  const std::array<Routine, 4> m_inverseRoutines{LeftInverseHalfToOne, LeftInverseOneToTwo,
                                                 LeftInverseTwoToThree, LeftInverseThree};

 private:
  // Selects the current token's text, which ends at the caret; returns
  // where it begins.
  long SelectCurrentToken();
  // Selects the current token's text, lets edit change m_curToken, and
  // writes the new text over the old one (it keeps its style).
  template <typename Edit>
  void RewriteCurrentToken(Edit edit);
  // Flips m_bNumberMode and the P/A caption with it.
  void FlipMode();
  // The split rule of a digit or point key.
  void ApplySplitRule(int key);

  ICalcView& m_view;
  std::string m_appName;
};

}  // namespace vrel
