/*
 * Turns key-script words into presses on CalcCore. Parse matches a word first against fixed names,
 * then as one digit or point with an optional "n" or "o" half suffix; PressWord hands the parsed
 * key to the core. IsKeyWord asks the same Parse, so both agree on which words exist. For a half
 * press the view learns the half before the core gets the digit or point.
 */
#include "entry/key_words.h"

#include <optional>

namespace vrel {

namespace {

enum class Key {
  kDigit,
  kPoint,
  kMinus,
  kModeSwitch,
  kReset,
  kBackspace,
  kInverse,
  kLeftInverse,
  kOSlashOne,
  kEquals,
  kLayout,
};

struct ParsedWord {
  Key key;
  int digit = 0;  // kDigit only
  int half = 0;   // 0 a plain click, 1 the number half, 2 the operation half
};

// "n" and "o" after a digit or point name the half pressed.
std::optional<int> HalfOf(std::string_view suffix) {
  // No suffix is a plain click of the whole key; any other suffix refuses the word.
  if (suffix.empty()) return 0;
  if (suffix == "n") return 1;
  if (suffix == "o") return 2;
  return std::nullopt;
}

std::optional<ParsedWord> Parse(std::string_view word) {
  struct Named {
    std::string_view name;
    Key key;
  };
  // Before the digits: "1/X" begins with one.
  static constexpr Named kNamed[] = {
      {"-", Key::kMinus},        {"PA", Key::kModeSwitch}, {"AC", Key::kReset},
      {"BkSp", Key::kBackspace}, {"1/X", Key::kInverse},   {"oX", Key::kLeftInverse},
      {"o/1", Key::kOSlashOne},  {"=", Key::kEquals},      {"layout", Key::kLayout},
  };
  // Names match whole words only, and they are tried first, so "1/X" is found here and never
  // reaches the digit branch.
  for (const Named& named : kNamed) {
    if (named.name == word) return ParsedWord{named.key};
  }
  if (word.empty()) return std::nullopt;
  const char first = word.front();
  // Only the first character can be a digit, so "12" is refused: its rest "2" is no half suffix.
  if ((first >= '0' && first <= '9') || first == '.') {
    const auto half = HalfOf(word.substr(1));
    if (!half) return std::nullopt;
    if (first == '.') return ParsedWord{Key::kPoint, 0, *half};
    // first - '0' turns the character into the digit 0 to 9.
    return ParsedWord{Key::kDigit, first - '0', *half};
  }
  return std::nullopt;
}

}  // namespace

bool IsKeyWord(std::string_view word) {
  return Parse(word).has_value();
}

KeyWordResult PressWord(CalcCore& core, ModelView& view, std::string_view word) {
  const auto parsed = Parse(word);
  if (!parsed) return KeyWordResult::kUnknown;
  switch (parsed->key) {
    case Key::kDigit:
      // A half press tells the view its half before the core sees the digit; a plain click leaves
      // the view untouched.
      if (parsed->half != 0) view.PressHalf(parsed->digit, parsed->half);
      core.OnDigit(kIdDigit0 + parsed->digit);
      break;
    case Key::kPoint:
      if (parsed->half != 0) view.PressHalf(kPointKeyIndex, parsed->half);
      core.OnPoint();
      break;
    case Key::kMinus:
      core.OnMinus();
      break;
    case Key::kModeSwitch:
      // In layout 2 this key is refused with kHidden and the core is not called.
      if (core.Layout() == 2) return KeyWordResult::kHidden;
      core.OnModeSwitch();
      break;
    case Key::kReset:
      core.OnReset();
      break;
    case Key::kBackspace:
      core.OnBackspace();
      break;
    case Key::kInverse:
      core.OnInverse();
      break;
    case Key::kLeftInverse:
      core.OnLeftInverse();
      break;
    case Key::kOSlashOne:
      core.OnOSlashOne();
      break;
    case Key::kEquals:
      core.OnEquals();
      break;
    case Key::kLayout:
      core.OnChangeInterface();
      break;
  }
  return KeyWordResult::kDone;
}

}  // namespace vrel
