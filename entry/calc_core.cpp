// The entry keys: every key but "=" edits the current token, the token list
// and the mode, and mirrors the edit in the expression line.
#include "entry/calc_core.h"

#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

#include "entry/ext_number_text.h"
#include "entry/number_text.h"
#include "entry/token_text.h"

namespace vrel {

namespace {

// Characters before a token's last one that make BkSp take the whole token.
bool IsPrefixChar(char c) {
  return c == '/' || c == 'o' || c == ' ';
}

// 1 / atof(text); a zero denominator gives a value outside every range the
// keys test.
double Reciprocal(std::string_view text) {
  const double denominator = Atof(text);
  if (denominator == 0.0) return std::numeric_limits<double>::infinity();
  return 1.0 / denominator;
}

// The values the o/1 form accepts (not a number is outside).
bool InOSlashOneRange(double v) {
  return v >= 0.5 && v < 1.0;
}

}  // namespace

CalcCore::CalcCore(ICalcEvents* events, std::string appName, Language language)
    : m_events(events), m_appName(std::move(appName)), m_language(language) {}

void CalcCore::InitDialog(int storedLayout) {
  if (storedLayout != 1) OnChangeInterface();
  m_expression.SetSelectionFormat(m_cfExpression);
}

void CalcCore::ApplyStyle(int height, std::uint32_t color) {
  m_cfExpression.height = height;
  m_cfExpression.color = color;
  m_expression.SetSelectionFormat(m_cfExpression);
}

void CalcCore::Emit(const CalcMessage& message) {
  if (m_events != nullptr) m_events->OnMessage(message);
}

void CalcCore::ShowMessage(std::string_view caption, MessageId id, MsgIcon icon, long argument,
                           std::string_view subject) {
  Emit(CalcMessage{id, std::string(caption), MessageText(id, m_language, subject), icon, argument});
}

void CalcCore::ShowEngineMessage(EngineError error) {
  ShowMessage(m_appName, MessageOf(error), MsgIcon::kNone);
}

bool CalcCore::Press(KeyId key, KeyHalf half) {
  if (key == KeyId::kEquals) return false;
  if (half != KeyHalf::kWhole) PressHalf(key, half);
  if (IsDigit(key)) {
    OnDigit(static_cast<int>(key) - static_cast<int>(KeyId::kDigit0));
    return true;
  }
  // The handlers of the keys after the digits, in the order of their ids.
  using Handler = void (*)(CalcCore&);
  static constexpr Handler kHandlers[] = {
      [](CalcCore& c) { c.OnPoint(); },       [](CalcCore& c) { c.OnOSlashOne(); },
      [](CalcCore& c) { c.OnReset(); },       [](CalcCore& c) { c.OnBackspace(); },
      [](CalcCore& c) { c.OnLeftInverse(); }, [](CalcCore& c) { c.OnInverse(); },
      [](CalcCore& c) { c.OnMinus(); },       [](CalcCore& c) { c.OnModeSwitch(); }};
  static_assert(std::size(kHandlers) ==
                static_cast<std::size_t>(KeyId::kEquals) - static_cast<std::size_t>(KeyId::kPoint));
  kHandlers[static_cast<std::size_t>(key) - static_cast<std::size_t>(KeyId::kPoint)](*this);
  return true;
}

KeyHalf CalcCore::SplitHalf(KeyId key) const {
  const auto index = static_cast<std::size_t>(key);
  if (index >= kSplitKeyCount) return KeyHalf::kWhole;
  switch (m_halves[index]) {
    case 1:
      return KeyHalf::kNumber;
    case 2:
      return KeyHalf::kOperation;
    default:
      return KeyHalf::kWhole;
  }
}

void CalcCore::PressHalf(KeyId key, KeyHalf half) {
  // A plain key has no halves; a split one remembers the half pressed.
  const auto index = static_cast<std::size_t>(key);
  if (index >= kSplitKeyCount || half == KeyHalf::kWhole || m_halves[index] == 0) return;
  m_halves[index] = half == KeyHalf::kNumber ? 1 : 2;
}

long CalcCore::SelectCurrentToken() {
  TextBoxModel& line = m_expression;
  long start = 0;
  long end = 0;
  line.GetSel(start, end);
  const long begin = start - static_cast<long>(m_curToken.size());
  line.SetSel(begin, end);
  return begin;
}

template <typename Edit>
void CalcCore::RewriteCurrentToken(Edit edit) {
  SelectCurrentToken();
  edit(m_curToken);
  m_expression.ReplaceSel(m_curToken);
}

void CalcCore::FlipMode() {
  m_bNumberMode = m_bNumberMode ? 0 : 1;
}

void CalcCore::ApplySplitRule(KeyId key) {
  const int half = m_halves[static_cast<std::size_t>(key)];
  if ((half == 2 && m_bNumberMode) || (half == 1 && !m_bNumberMode)) OnModeSwitch();
}

void CalcCore::OnDigit(int digit) {
  if (digit < 0 || digit > 9) return;  // no such key
  if (m_bResultShown) OnReset();
  ApplySplitRule(static_cast<KeyId>(static_cast<int>(KeyId::kDigit0) + digit));
  const char text[2] = {static_cast<char>('0' + digit), '\0'};
  m_expression.ReplaceSel(text);
  m_curToken += text;
}

void CalcCore::OnPoint() {
  if (m_bResultShown) OnReset();
  ApplySplitRule(KeyId::kPoint);
  if (Contains(m_curToken, ".")) return;  // a token never holds two points
  m_expression.ReplaceSel(".");
  m_curToken += '.';
}

bool CalcCore::OnNumberText(std::string_view text) {
  if (!IsWholeNumberText(text)) return false;
  if (m_bResultShown) OnReset();
  if (m_layout != 1 && !m_bNumberMode) OnModeSwitch();
  m_expression.ReplaceSel(text);
  m_curToken += text;
  return true;
}

void CalcCore::OnMinus() {
  if (m_bResultShown) OnReset();
  if (m_curToken.empty()) return;
  RewriteCurrentToken([](std::string& token) { token = ToggledSign(std::move(token)); });
}

void CalcCore::OnModeSwitch() {
  if (m_bResultShown) {
    OnReset();  // leaves number mode with nothing to push or reopen
  } else {
    FlipMode();
  }
  if (!m_curToken.empty()) {
    m_tokenList.push_back(std::move(m_curToken));
    m_curToken.clear();
  } else if (!m_tokenList.empty()) {
    // Reopen the previous token; the line already shows it.
    m_curToken = std::move(m_tokenList.back());
    m_tokenList.pop_back();
  }
  if (m_bNumberMode) {
    ApplyStyle(kNumberHeight, kRed);
  } else {
    ApplyStyle(kOperationHeight, kBlue);
  }
}

void CalcCore::OnReset() {
  TextBoxModel& line = m_expression;
  line.SetText("");
  m_bNumberMode = 1;
  m_bResultShown = 0;
  m_curToken.clear();
  m_tokenList.clear();
  line.SetSel(0, 0);
  ApplyStyle(kNumberHeight, kRed);
  m_picture.reset();
}

void CalcCore::OnBackspace() {
  if (m_bResultShown) {
    OnReset();
    return;
  }
  TextBoxModel& line = m_expression;
  long start = 0;
  long end = 0;
  line.GetSel(start, end);
  if (start == 0) return;

  const std::size_t length = m_curToken.size();
  const char c = length >= 2 ? m_curToken[length - 2] : (length == 1 ? m_curToken[0] : '\0');
  const bool wholeToken = IsPrefixChar(c);
  if (wholeToken) {
    line.SetSel(start - static_cast<long>(length), start);
  } else {
    line.SetSel(start - 1, start);
  }
  line.ReplaceSel("");

  if (length != 0) {
    // "1/5", "o5" and "o/1 5" go at once: a prefix never stays behind alone.
    if (wholeToken) {
      m_curToken.clear();
    } else {
      m_curToken.pop_back();
    }
    if (m_curToken.empty() && !m_tokenList.empty()) {
      FlipMode();
      m_curToken = std::move(m_tokenList.back());
      m_tokenList.pop_back();
    }
  } else {
    // Right after a P/A push: reopen the previous token and cut the
    // character already taken from the line.
    FlipMode();
    if (!m_tokenList.empty()) {
      m_curToken = std::move(m_tokenList.back());
      m_tokenList.pop_back();
      if (!m_curToken.empty()) m_curToken.pop_back();
    }
  }

  line.GetSel(start, end);
  if (start == 0) ApplyStyle(kNumberHeight, kRed);
}

void CalcCore::OnInverse() {
  if (m_bResultShown) {
    OnReset();
    return;
  }
  if (BeginsWith(m_curToken, "o")) {
    // A left inverse with a value in [0.5, 1) becomes the o/1 form; an o/1
    // token reads 0 or 1 here and stays as it is.
    const std::string_view rest = std::string_view(m_curToken).substr(1);
    const double v = Contains(rest, "1/") ? Reciprocal(rest.substr(2)) : Atof(rest);
    if (!InOSlashOneRange(v)) return;

    TextBoxModel& line = m_expression;
    const long p0 = SelectCurrentToken();
    m_curToken.insert(1, "/1 ");
    line.ReplaceSel(m_curToken);

    // The "1" of the prefix is drawn small in the colour of the mode.
    m_cfExpression.height = kSmallOneHeight;
    m_cfExpression.color = m_bNumberMode ? kRed : kBlue;
    line.SetSel(p0 + 2, p0 + 3);
    line.SetSelectionFormat(m_cfExpression);
    const long length = line.GetTextLength();
    line.SetSel(length, length);
    return;
  }
  if (Contains(m_curToken, "1/")) {
    RewriteCurrentToken([](std::string& token) { token.erase(token.find("1/"), 2); });
    return;
  }
  if (Atof(m_curToken) == 0.0) return;  // "", ".", "-", "0" have no inverse
  RewriteCurrentToken([](std::string& token) { token.insert(0, "1/"); });
}

void CalcCore::OnLeftInverse() {
  if (m_bResultShown) {
    OnReset();
    return;
  }
  if (Contains(m_curToken, "o")) {
    RewriteCurrentToken([](std::string& token) {
      if (BeginsWith(token, "o/1")) {
        // "o/1 0.7" becomes "1/0.7"; "o/1" without its blank becomes "1/".
        token.erase(0, 2);
        if (token.size() >= 2) {
          token[1] = '/';
        } else {
          token += '/';
        }
      } else {
        token.erase(0, 1);
      }
    });
    return;
  }
  if (Atof(m_curToken) == 0.0) return;
  RewriteCurrentToken([](std::string& token) { token.insert(0, "o"); });
}

void CalcCore::OnOSlashOne() {
  const std::string_view token = m_curToken;
  double v = 0.0;
  if (const auto blank = token.find(' '); blank != std::string_view::npos) {
    v = Atof(token.substr(blank + 1));
  } else if (const auto slash = token.find("1/"); slash != std::string_view::npos) {
    v = Reciprocal(token.substr(slash + 2));
  } else if (const auto o = token.find('o'); o != std::string_view::npos) {
    v = Atof(token.substr(o + 1));
  } else {
    v = Atof(token);
  }
  if (!InOSlashOneRange(v)) return;
  OnLeftInverse();
  OnInverse();
}

CalcCore::EntrySnapshot CalcCore::SaveEntry() const {
  return {m_expression,   m_tokenList,    m_curToken, m_bNumberMode,
          m_bResultShown, m_cfExpression, m_picture};
}

void CalcCore::RestoreEntry(const EntrySnapshot& saved) {
  m_expression = saved.expression;
  m_tokenList = saved.tokens;
  m_curToken = saved.current;
  m_bNumberMode = saved.numberMode;
  m_bResultShown = saved.resultShown;
  m_cfExpression = saved.format;
  m_picture = saved.picture;
}

CommittedTerms CalcCore::Committed() const {
  CommittedTerms terms{m_tokenList, m_bNumberMode == 1};
  if (!m_curToken.empty()) terms.tokens.push_back(m_curToken);
  return terms;
}

void CalcCore::WriteStyled(std::string_view text, int height, std::uint32_t color) {
  ApplyStyle(height, color);
  m_expression.ReplaceSel(text);
}

void CalcCore::FinishResultLine() {
  m_tokenList.clear();
  m_curToken.clear();
  // The history line: every character with its own format, 100 twips smaller.
  constexpr int kHistoryShrink = 100;
  TextBoxModel& line = m_expression;
  const long length = line.GetTextLength();
  for (long i = 0; i < length; ++i) {
    line.SetSel(i, i + 1);
    CharFormat format = line.GetSelectionFormat();
    const std::string character = line.GetSelText();
    format.height -= kHistoryShrink;
    m_history.SetSelectionFormat(format);
    m_history.ReplaceSel(character);
  }
  m_history.ReplaceSel("\r\n");
  m_history.LineScroll(1);
  m_bResultShown = 1;
}

void CalcCore::AppendHistoryLines(const std::vector<std::vector<TextRun>>& lines) {
  if (lines.empty()) return;
  for (const std::vector<TextRun>& line : lines) {
    for (const TextRun& run : line) {
      m_history.SetSelectionFormat(run.format);
      m_history.ReplaceSel(run.text);
    }
    m_history.ReplaceSel("\r\n");
  }
  m_history.LineScroll(1);  // the newest line in view
}

void CalcCore::ClearHistory() {
  m_history.SetText("");
}

void CalcCore::OnChangeInterface() {
  const int matchingHalf = m_bNumberMode ? 1 : 2;
  for (int& half : m_halves) half = half == 0 ? matchingHalf : 0;
  // The split layout hides the P/A key: the halves choose the mode.
  m_layout = m_halves[0] != 0 ? 2 : 1;
  if (m_events != nullptr) m_events->OnLayoutChosen(m_layout);
}

}  // namespace vrel
