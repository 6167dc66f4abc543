// The calculator's entry layer: its whole visible state (the expression
// line and history log models, the entry state, the picture, the layout and
// the halves of the split keys) and the handlers of every key but "=".
// One object per calculator window or headless run. Its face reads the
// state and is told of message boxes and stored layouts through
// ICalcEvents; only the core's own layers write the state.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "entry/char_format.h"
#include "entry/keys.h"
#include "entry/messages.h"
#include "entry/text_box_model.h"

namespace vrel {

inline constexpr const char* kCaptionNumberMode = "P\nA";
inline constexpr const char* kCaptionOperationMode = "A\nP";

// Styles applied at the caret of the expression line.
inline constexpr int kNumberHeight = 400;
inline constexpr int kOperationHeight = 300;
inline constexpr int kSmallOneHeight = 200;

// The terms "=" works on: the committed tokens with the one being typed,
// and whether the last is a number (the mode at "=").
struct CommittedTerms {
  std::vector<std::string> tokens;
  bool lastIsNumber = true;
};

// What the core tells its face, in the order it happens.
class ICalcEvents {
 public:
  virtual ~ICalcEvents() = default;
  // A modal message box with an OK button; returns once it is answered.
  // The models already show everything written before it.
  virtual void OnMessage(const CalcMessage& message) = 0;
  // The layout (1 classic, 2 split) to keep as the user's setting.
  virtual void OnLayoutChosen(int layout) = 0;
};

class CalcCore {
 public:
  explicit CalcCore(ICalcEvents* events = nullptr, std::string appName = "vrel",
                    Language language = Language::kRussian);

  // Start-up: the number style at the caret, and the split layout when the
  // stored layout value is not 1.
  void InitDialog(int storedLayout);

  // A key press, for every key but "=" (a layer above the entry keys owns
  // it): false for "=", which is left alone.
  bool Press(KeyId key, KeyHalf half = KeyHalf::kWhole);

  // Keys.
  void OnDigit(int digit);
  void OnPoint();
  // A whole number text no digit key types (IsWholeNumberText: 1.5e+400,
  // 10^10^1.2e+56), entered at once as a paste gives it, as digits would be
  // (the split keys take their number half). False, and nothing changes,
  // for any other text.
  bool OnNumberText(std::string_view text);
  void OnMinus();
  void OnModeSwitch();
  void OnReset();
  void OnBackspace();
  void OnInverse();
  void OnLeftInverse();
  void OnOSlashOne();
  // A press on one half of a split key, before its click: the key keeps
  // that half. Nothing on a plain key.
  void PressHalf(KeyId key, KeyHalf half);

  // Menu "&Change interface".
  void OnChangeInterface();

  // What "=" changes before its output: kept by a face to put back when
  // the user cancels a long "=" (the history log is written only after all
  // of the arithmetic, so a cancel never finds it changed).
  struct EntrySnapshot {
    TextBoxModel expression;
    std::vector<std::string> tokens;
    std::string current;
    int numberMode;
    int resultShown;
    CharFormat format;
    std::optional<int> picture;
  };
  EntrySnapshot SaveEntry() const;
  void RestoreEntry(const EntrySnapshot& saved);

  // Lines kept from an earlier session, appended to the history log as
  // they were shown; and the history log emptied.
  void AppendHistoryLines(const std::vector<std::vector<TextRun>>& lines);
  void ClearHistory();

  // Reading the state.
  int Layout() const { return m_layout; }
  const char* ModeCaption() const {
    return m_bNumberMode ? kCaptionNumberMode : kCaptionOperationMode;
  }
  // The half a split key types in: kNumber or kOperation; kWhole when plain.
  KeyHalf SplitHalf(KeyId key) const;
  const TextBoxModel& Expression() const { return m_expression; }
  const TextBoxModel& History() const { return m_history; }
  std::optional<int> Picture() const { return m_picture; }
  const std::string& AppName() const { return m_appName; }
  Language MessageLanguage() const { return m_language; }
  void SetMessageLanguage(Language language) { m_language = language; }

  // Entry state, read-only.
  const std::vector<std::string>& Tokens() const { return m_tokenList; }
  const std::string& CurrentToken() const { return m_curToken; }
  bool NumberMode() const { return m_bNumberMode != 0; }
  bool ResultShown() const { return m_bResultShown != 0; }
  const CharFormat& CaretStyle() const { return m_cfExpression; }
  // What "=" would work on now.
  CommittedTerms Committed() const;

  // Operations of "=" and its output.
  // Appends text to the expression line in the given style.
  void WriteStyled(std::string_view text, int height, std::uint32_t color);
  // The line is finished: the terms are taken, the line is copied into the
  // history log (every character 100 twips smaller) and shown as a result.
  void FinishResultLine();
  void ShowPicture(int id) { m_picture = id; }
  void ClearPicture() { m_picture.reset(); }
  // A message box with the given caption, in the core's language.
  // A subject takes the place of "%1" in the text.
  void ShowMessage(std::string_view caption, MessageId id, MsgIcon icon, long argument = 0,
                   std::string_view subject = {});
  // A message box of "=" (the application's name as caption, no icon).
  void ShowMessage(MessageId id) { ShowMessage(m_appName, id, MsgIcon::kNone); }
  // A message box of "=" (the application's name as caption, no icon) for
  // an engine failure.
  void ShowEngineMessage(EngineError error);
  // Sets m_cfExpression's height and colour and applies it at the caret.
  void ApplyStyle(int height, std::uint32_t color);

 private:
  // Selects the current token's text, which ends at the caret; returns
  // where it begins.
  long SelectCurrentToken();
  // Selects the current token's text, lets edit change m_curToken, and
  // writes the new text over the old one (it keeps its style).
  template <typename Edit>
  void RewriteCurrentToken(Edit edit);
  // Flips m_bNumberMode (the P/A caption follows it).
  void FlipMode();
  // The split rule of a digit or point key.
  void ApplySplitRule(KeyId key);
  void Emit(const CalcMessage& message);

  // Entry state.
  int m_bNumberMode = 1;
  int m_bResultShown = 0;
  std::vector<std::string> m_tokenList;
  std::string m_curToken;
  CharFormat m_cfExpression{kNumberHeight, kRed, true};

  ICalcEvents* m_events;
  std::string m_appName;
  Language m_language;
  TextBoxModel m_expression;
  TextBoxModel m_history;
  std::optional<int> m_picture;
  int m_layout = 1;
  // Per split key: 0 plain, 1 the number half pressed last, 2 the operation
  // half.
  std::array<int, kSplitKeyCount> m_halves{};
};

}  // namespace vrel
