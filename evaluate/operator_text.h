// Expressions as people write them: 2+3, 7-2, 6/3, 2^10, -2^2, 3,5+1,
// and the readable notation (2 [o1.5] 3, 1/3 [2] 5). One grammar turns them
// into the calculator's own key words, typed one character at a time or
// pasted as a whole:
//
//   +        the operation of rank 1        *  x (U+00D7)   rank 2
//   ^        rank 3; ^^ is refused with a note (others read it as the tower
//            grouped from the right, which no rank here is), [4] types rank 4
//   / (U+00F7)  the operation that divides, [1/2]
//   -        after a number the one that subtracts, [o1]; where a number
//            begins, its sign
//   [r]      any rank r, with the o, 1/ and "o/1 " prefixes
//   . ,      the decimal point
//
// A number may carry the prefixes too (1/3, o5), after any operator: 5^1/3
// is 5 [3] 1/3. After an operator the entry is back in number mode. Whatever the grammar cannot
// take is refused with a note that says what would work.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/messages.h"
#include "evaluate/calculator.h"
#include "evaluate/notation.h"

namespace vrel {

enum class TypingNoteId {
  kUnknownCharacter,  // detail: the character
  kExponent,          // 1e5
  kTwoOperations,     // 2++3
  kTwoNumbers,        // 2 3
  kTwoPoints,         // 3.5.1
  kTwoSigns,          // --2
  kSignInRank,        // [2-]
  kBracketInBracket,  // [2[
  kBracketNotOpen,    // 2]
  kBracketNotClosed,  // [2 and the end of a pasted text
  kEmptyRank,         // []
  kCannotType,        // detail: the term the keys cannot give
  kEmptyText,
  kMoreThanOneLine,
  kTooLong,
  kTower,         // 2^^3
  kTooManyTerms,  // a fifth term
};

struct TypingNote {
  TypingNoteId id;
  std::string detail;
  friend bool operator==(const TypingNote&, const TypingNote&) = default;
};

// The note in the language, with what would work.
std::string TypingNoteText(const TypingNote& note, Language language);

// The typing state machine. It is fed one character at a time with the
// calculator's state before it, and yields the key words that bring the
// calculator to the expression typed so far, or a refusal (the calculator
// then stays as it was). A part that no key can show yet (a sign before
// its digits, "[o" before the rank's digits) is held until it can.
//
// The calculator stays the owner of the expression: when its state is not
// the one the machine left (a key was clicked), the machine starts again
// from what the calculator shows.
class OperatorTyping {
 public:
  struct Step {
    std::vector<std::string> words;
    std::optional<TypingNote> refusal;
  };

  // One character (a Unicode code point).
  Step Feed(char32_t c, const CalcCore& state);
  // A whole extended number text (IsWholeNumberText) as one number term:
  // what a paste in the extended range gives for 1.5e+400 or
  // (10^)^7 1.2e+56, where the characters alone would read "e" as refused
  // and "^" as the power. A sign typed before it stays in front.
  Step FeedNumberText(const std::string& text, const CalcCore& state);
  // The words "=" needs before it: a held "/" becomes the division, a lone
  // "1/3" becomes 1 [1/2] 3.
  Step Finish(const CalcCore& state);
  // The end of a pasted text without "=": a rank must be closed and no
  // sign or prefix may wait for digits.
  Step Close(const CalcCore& state);
  // The calculator after the step's words were pressed.
  void Settle(const CalcCore& state);

  // Whether the grammar reads this character here; the others are left to
  // the keys' own shortcuts (P, A, R, O) or refused.
  bool Takes(char32_t c, const CalcCore& state);

 private:
  struct Term {
    bool operation = false;
    std::string text;   // as typed, with the point for a comma
    std::string shown;  // the longest form of it the calculator shows
    char32_t from = 0;  // the operator that made an operation
    bool open = true;   // takes more characters
    bool typed = true;  // typed here, not found on the calculator
  };
  struct Signature {
    std::vector<std::string> tokens;
    std::string current;
    int numberMode = 1;
    int resultShown = 0;
    int layout = 1;
    std::string text;
    friend bool operator==(const Signature&, const Signature&) = default;
  };
  static Signature SignatureOf(const CalcCore& state);

  void Sync(const CalcCore& state);
  void Adopt(const CalcCore& state);
  std::optional<TypingNote> Take(char32_t c);
  std::optional<TypingNote> TakeNumberText(const std::string& text);
  template <typename TakeFn>
  Step Fed(const CalcCore& state, TakeFn take);
  std::optional<TypingNote> Operator(char32_t c);
  std::optional<TypingNote> ResolveSlash();
  Step Commit(const CalcCore& state);
  // A note when no further term fits in the expression.
  std::optional<TypingNote> Room() const;
  Term* Last() { return m_terms.empty() ? nullptr : &m_terms.back(); }

  std::vector<Term> m_terms;
  bool m_bracket = false;        // the last term is a rank inside [ ]
  bool m_bracketDone = false;    // a blank ended the rank's text
  bool m_slashHeld = false;      // "1/": a prefix or the division, told by what follows
  bool m_nextOperation = false;  // a digit with no open term starts an operation
  bool m_lineEnded = false;      // the last step ended with "=": start from the calculator
  bool m_keepAfterNote = false;  // the refused step took something back: keep that
  int m_layout = 1;
  std::optional<Signature> m_settled;
};

// Feeds c, presses the words on the calculator and settles.
std::optional<TypingNote> TypeCharacter(Calculator& calc, OperatorTyping& typing, char32_t c);

// A pasted text (UTF-8) on top of the calculator's state: the words that
// type it, ending with "=" when the text ends with "=" and nothing after it
// (a copied line's results after "=" are left out), or the refusal. In the
// extended range every text the results are written in (1.5e+400,
// 10^10^1.2e+56, (10^)^7 1.2e+56, 1.23457e+300) is one number term; the
// classic range refuses them as typing does.
struct TextWords {
  std::vector<std::string> words;
  std::optional<TypingNote> refusal;
};
TextWords WordsForText(std::string_view text, const CalcCore& state,
                       NumberRange range = NumberRange::kClassic);

// UTF-8 to code points; an invalid byte reads as U+FFFD.
std::u32string CodePoints(std::string_view text);

}  // namespace vrel
