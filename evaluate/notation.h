// The readable notation of an expression or history line: plain text that
// keeps the term boundaries. Terms are separated by one blank, operations
// stand in square brackets, prefixes stay as typed, the results follow
// " = " and are separated by " ; " (a pair result keeps its own "; "):
//
//   2 [3] 4 = 16 ; ?      [2] 3 [1] 4      1/3 [o/1 0.7] 5
//
// One writer serves the help, copy, save and the screen reader; one reader
// turns such a text back into terms, and KeyWordsFor gives the keys that
// type them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/text_box_model.h"

namespace vrel {

// One term of an expression: the token text exactly as the calculator
// holds it ("1/3", "o1.5", "o/1 0.7", "-2", "o-1/5").
struct NotationTerm {
  bool operation = false;
  std::string token;
  friend bool operator==(const NotationTerm&, const NotationTerm&) = default;
};

// The readable notation of one line of the expression line or the history
// log, from its styled runs alone. Operation text is blue, everything else
// counts as number text; a change of colour is a term boundary (the small
// "1" of o/1 differs only in height). The typed terms come first; after
// "=" the rewritten forms are left out and the results (after the line's
// last " = ") are kept. Any runs give some text; no runs give "".
std::string ReadableNotation(const std::vector<TextRun>& runs);

// The terms alone in the notation ("2 [3] 4").
std::string TermsNotation(const std::vector<NotationTerm>& terms);

// Reads a text in the notation back into terms. Blanks and tabs around
// terms and a trailing line break are ignored; results after "=" are
// dropped. A text the keys cannot type is refused: nullopt, and *error (if
// given) holds a short English reason such as "not a number or expression".
// Every accepted term can be typed: KeyWordsFor finds its keys (a whole
// extended number text, 1.5e+400 or (10^)^7 1.2e+56, with the word that
// enters it at once, as a paste does).
// Texts longer than 1,000 characters are refused unless anyLength (a kept
// history line holds whatever the keys typed).
std::optional<std::vector<NotationTerm>> ParseNotation(std::string_view text,
                                                       std::string* error = nullptr,
                                                       bool anyLength = false);

// The key-script words that type the terms into a fresh (cleared)
// calculator in number mode, layout 1 classic or any other value split (no
// P/A there: the digit and point words carry their "n"/"o" half). Pressed
// with Calculator::PressWord they leave exactly these tokens. Terms the
// keys cannot give, or two terms of the same kind next to each other, give
// no words and *error (if given) says why.
std::vector<std::string> KeyWordsFor(const std::vector<NotationTerm>& terms, int layout,
                                     std::string* error = nullptr);

}  // namespace vrel
