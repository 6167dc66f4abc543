// The one table of the calculator's keys. The window builds and connects
// its keys from it, vrel-keys reads its script words from it, the keyboard
// handler finds shortcuts in it, and the tests walk it. A new key is one
// new row.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The texts a person reads (tool tips, spoken names) are marked for Qt's
// translation tools; this layer has no Qt, so the mark is the text itself.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

namespace vrel {

enum class KeyId {
  kDigit0,
  kDigit1,
  kDigit2,
  kDigit3,
  kDigit4,
  kDigit5,
  kDigit6,
  kDigit7,
  kDigit8,
  kDigit9,
  kPoint,
  kOSlashOne,
  kReset,
  kBackspace,
  kLeftInverse,
  kInverse,
  kMinus,
  kModeSwitch,
  kEquals,
};

// Which part of a key a press hit. In the split layout the digit and point
// keys have a number half (left) and an operation half (right); a whole-key
// press there keeps the half pressed last.
enum class KeyHalf { kWhole, kNumber, kOperation };

// The split keys are the first eleven: digits 0-9 and the point.
inline constexpr std::size_t kSplitKeyCount = 11;

struct KeyInfo {
  KeyId id;
  int controlId;                      // the control number of the keypad
  std::string_view objectName;        // the widget in the window's form
  std::string_view word;              // the key-script word
  std::string_view caption;           // as the key shows it
  std::string_view operationCaption;  // the operation half's caption when split
  std::string_view toolTip;
  std::string_view shortcuts;  // key sequences, separated by blanks
  std::string_view accessibleName;
  bool splittable;
};

inline constexpr std::array<KeyInfo, 19> kKeys{{
    {KeyId::kDigit0, 1000, "digitKey0", "0", "0", "0",
     QT_TRANSLATE_NOOP("Keys", "Number 0 in 'P' mode.\nOperation 0 in 'A' mode"), "0", "0", true},
    {KeyId::kDigit1, 1001, "digitKey1", "1", "1", "1 (+)",
     QT_TRANSLATE_NOOP("Keys", "Number 1 in 'P' mode.\nOperation 1 in 'A' mode (+)"), "1", "1",
     true},
    {KeyId::kDigit2, 1002, "digitKey2", "2", "2", "2 (x)",
     QT_TRANSLATE_NOOP("Keys", "Number 2 in 'P' mode.\nOperation 2 in 'A' mode (*)"), "2", "2",
     true},
    {KeyId::kDigit3, 1003, "digitKey3", "3", "3", "3 (^)",
     QT_TRANSLATE_NOOP("Keys", "Number 3 in 'P' mode.\nOperation 3 in 'A' mode (^)"), "3", "3",
     true},
    {KeyId::kDigit4, 1004, "digitKey4", "4", "4", "4",
     QT_TRANSLATE_NOOP("Keys", "Number 4 in 'P' mode.\nOperation 4 in 'A' mode"), "4", "4", true},
    {KeyId::kDigit5, 1005, "digitKey5", "5", "5", "5",
     QT_TRANSLATE_NOOP("Keys", "Number 5 in 'P' mode.\nOperation 5 in 'A' mode"), "5", "5", true},
    {KeyId::kDigit6, 1006, "digitKey6", "6", "6", "6",
     QT_TRANSLATE_NOOP("Keys", "Number 6 in 'P' mode.\nOperation 6 in 'A' mode"), "6", "6", true},
    {KeyId::kDigit7, 1007, "digitKey7", "7", "7", "7",
     QT_TRANSLATE_NOOP("Keys", "Number 7 in 'P' mode.\nOperation 7 in 'A' mode"), "7", "7", true},
    {KeyId::kDigit8, 1008, "digitKey8", "8", "8", "8",
     QT_TRANSLATE_NOOP("Keys", "Number 8 in 'P' mode.\nOperation 8 in 'A' mode"), "8", "8", true},
    {KeyId::kDigit9, 1009, "digitKey9", "9", "9", "9",
     QT_TRANSLATE_NOOP("Keys", "Number 9 in 'P' mode.\nOperation 9 in 'A' mode"), "9", "9", true},
    {KeyId::kPoint, 1010, "pointKey", ".", ".", ".", ".", ".", QT_TRANSLATE_NOOP("Keys", "Point"),
     true},
    {KeyId::kOSlashOne, 1011, "oSlashOneKey", "o/1", "o/1", "",
     QT_TRANSLATE_NOOP("Keys", "O/1 operation"), "", "o/1", false},
    {KeyId::kReset, 1012, "resetKey", "AC", "AC", "", QT_TRANSLATE_NOOP("Keys", "Reset"), "",
     QT_TRANSLATE_NOOP("Keys", "Reset"), false},
    {KeyId::kBackspace, 1013, "backspaceKey", "BkSp", "BkSp", "",
     QT_TRANSLATE_NOOP("Keys", "Remove last symbol"), "Backspace",
     QT_TRANSLATE_NOOP("Keys", "Backspace"), false},
    {KeyId::kLeftInverse, 1014, "leftInverseKey", "oX", "oX", "",
     QT_TRANSLATE_NOOP(
         "Keys",
         "Left inverse operation.\nUse combination oX then 1/x for left inverse operation on "
         "(0.5, 1].\nOn display 0/1"),
     "", QT_TRANSLATE_NOOP("Keys", "Left inverse"), false},
    {KeyId::kInverse, 1015, "inverseKey", "1/X", "1 / X", "",
     QT_TRANSLATE_NOOP("Keys",
                       "1/x\nInverse number in 'P' mode.\nRight inverse operation in 'A' mode"),
     "", QT_TRANSLATE_NOOP("Keys", "Inverse"), false},
    {KeyId::kMinus, 1016, "minusKey", "-", "\u2014", "", QT_TRANSLATE_NOOP("Keys", "Minus"), "",
     QT_TRANSLATE_NOOP("Keys", "Minus"), false},
    {KeyId::kModeSwitch, 1017, "modeKey", "PA", "P\nA", "",
     QT_TRANSLATE_NOOP("Keys", "Switch between number mode (P) and operation mode (A)"), "",
     QT_TRANSLATE_NOOP("Keys", "Switch between number and operation"), false},
    {KeyId::kEquals, 1018, "equalsKey", "=", "=", "",
     QT_TRANSLATE_NOOP("Keys", "Equality by number (P) and operation (A)"), "Return Enter",
     QT_TRANSLATE_NOOP("Keys", "Equals"), false},
}};

inline constexpr const KeyInfo& Key(KeyId id) {
  return kKeys[static_cast<std::size_t>(id)];
}

inline constexpr bool IsDigit(KeyId id) {
  return id >= KeyId::kDigit0 && id <= KeyId::kDigit9;
}

// The key with this control number (1000-1018), if any.
const KeyInfo* KeyByControlId(int controlId);

// A key-script word: a key, with "n" or "o" after a digit or the point for
// the half pressed ("3o", ".n"), or the menu command "layout".
struct KeyWord {
  bool layoutCommand = false;
  KeyId key = KeyId::kDigit0;
  KeyHalf half = KeyHalf::kWhole;
};
std::optional<KeyWord> ParseKeyWord(std::string_view word);

}  // namespace vrel
