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
  std::string_view toolTip;           // "%1" stands for a digit key's digit
  std::string_view splitToolTip;      // in the split layout, when it differs
  std::string_view shortcuts;         // key sequences, separated by blanks
  std::string_view accessibleName;    // what the key does; "%1" as above
  std::string_view rankNote;          // a digit's operation when it is one
  bool splittable;
};

// The texts every digit key shares.
inline constexpr std::string_view kDigitToolTip = QT_TRANSLATE_NOOP(
    "Keys",
    "Digit %1: a digit of the number in number mode (P), of the operation in operation "
    "mode (A).");
inline constexpr std::string_view kDigitSplitToolTip = QT_TRANSLATE_NOOP(
    "Keys", "Left half: digit %1 of a number. Right half: digit %1 of an operation.");
inline constexpr std::string_view kDigitName = QT_TRANSLATE_NOOP("Keys", "Digit %1");

constexpr KeyInfo DigitKey(KeyId id, std::string_view objectName, std::string_view digit,
                           std::string_view operationCaption, std::string_view rankNote) {
  return {id,
          1000 + static_cast<int>(id),
          objectName,
          digit,
          digit,
          operationCaption,
          kDigitToolTip,
          kDigitSplitToolTip,
          digit,
          kDigitName,
          rankNote,
          true};
}

inline constexpr std::array<KeyInfo, 19> kKeys{{
    DigitKey(KeyId::kDigit0, "digitKey0", "0", "0", ""),
    DigitKey(KeyId::kDigit1, "digitKey1", "1", "1 (+)", QT_TRANSLATE_NOOP("Keys", "addition")),
    DigitKey(KeyId::kDigit2, "digitKey2", "2", "2 (x)",
             QT_TRANSLATE_NOOP("Keys", "multiplication")),
    DigitKey(KeyId::kDigit3, "digitKey3", "3", "3 (^)", QT_TRANSLATE_NOOP("Keys", "the power")),
    DigitKey(KeyId::kDigit4, "digitKey4", "4", "4", QT_TRANSLATE_NOOP("Keys", "the tower")),
    DigitKey(KeyId::kDigit5, "digitKey5", "5", "5", ""),
    DigitKey(KeyId::kDigit6, "digitKey6", "6", "6", ""),
    DigitKey(KeyId::kDigit7, "digitKey7", "7", "7", ""),
    DigitKey(KeyId::kDigit8, "digitKey8", "8", "8", ""),
    DigitKey(KeyId::kDigit9, "digitKey9", "9", "9", ""),
    {KeyId::kPoint, 1010, "pointKey", ".", ".", ".", QT_TRANSLATE_NOOP("Keys", "Decimal point"),
     QT_TRANSLATE_NOOP("Keys", "Left half: the point of a number. Right half: of an operation."),
     ". ,", QT_TRANSLATE_NOOP("Keys", "Decimal point"), "", true},
    {KeyId::kOSlashOne, 1011, "oSlashOneKey", "o/1", "o/1", "",
     QT_TRANSLATE_NOOP("Keys",
                       "The left inverse of a rank from 0.5 up to (not including) 1, "
                       "shown on the display as o/1."),
     "", "Shift+O", QT_TRANSLATE_NOOP("Keys", "Left inverse in the o/1 form"), "", false},
    {KeyId::kReset, 1012, "resetKey", "AC", "AC", "",
     QT_TRANSLATE_NOOP("Keys", "Clear the expression (the history stays)."), "", "Escape Del",
     QT_TRANSLATE_NOOP("Keys", "Clear"), "", false},
    {KeyId::kBackspace, 1013, "backspaceKey", "BkSp", "BkSp", "",
     QT_TRANSLATE_NOOP("Keys", "Remove the last character; a prefix goes with its term."), "",
     "Backspace", QT_TRANSLATE_NOOP("Keys", "Backspace"), "", false},
    {KeyId::kLeftInverse, 1014, "leftInverseKey", "oX", "oX", "",
     QT_TRANSLATE_NOOP("Keys",
                       "Left inverse: puts o in front of the term (again: takes it "
                       "away). For a rank from 0.5 up to (not including) 1, oX then 1/X "
                       "gives the o/1 form."),
     "", "O", QT_TRANSLATE_NOOP("Keys", "Left inverse"), "", false},
    {KeyId::kInverse, 1015, "inverseKey", "1/X", "1 / X", "",
     QT_TRANSLATE_NOOP("Keys",
                       "Reciprocal of the number in number mode (P), right inverse of "
                       "the operation in operation mode (A)."),
     QT_TRANSLATE_NOOP("Keys", "Reciprocal of a number, right inverse of an operation."), "R",
     QT_TRANSLATE_NOOP("Keys", "Inverse"), "", false},
    {KeyId::kMinus, 1016, "minusKey", "-", "\u2014", "",
     QT_TRANSLATE_NOOP("Keys", "Change the sign of the term being typed."), "", "-",
     QT_TRANSLATE_NOOP("Keys", "Change sign"), "", false},
    {KeyId::kModeSwitch, 1017, "modeKey", "PA", "P\nA", "",
     QT_TRANSLATE_NOOP("Keys", "Switch between number mode (P) and operation mode (A)."), "", "P A",
     QT_TRANSLATE_NOOP("Keys", "Switch between number and operation"), "", false},
    {KeyId::kEquals, 1018, "equalsKey", "=", "=", "",
     QT_TRANSLATE_NOOP("Keys", "Work out the number result and the operation result."), "",
     "Return Enter =", QT_TRANSLATE_NOOP("Keys", "Equals"), "", false},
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
