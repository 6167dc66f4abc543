/*
 * Turns the result tokens left by "=" into display text, writes them into the expression line in
 * alternating number and operation styles, then copies that line character by character into the
 * history box, 100 twips smaller, and sets m_bResultShown. The token list is read and emptied, and
 * an odd count throws before either box changes.
 */
#include "evaluate/output.h"

#include <vector>

#include "engine/program_fault.h"
#include "entry/number_text.h"
#include "evaluate/case_rules.h"

namespace vrel {

namespace {

constexpr std::string_view kPairSeparator = "; ";
constexpr int kHistoryShrink = 100;

}  // namespace

std::string ResultText(std::string_view token, bool operationPlace) {
  // An unresolved token is not reprinted; in the operation place it gets a trailing blank, "? ".
  if (token == kUnresolved) return operationPlace ? "? " : "?";
  // The whole token's length sets the digits, also for the first part of a pair.
  const int digits = static_cast<int>(token.size());
  const std::size_t k = token.find(kPairSeparator);
  const std::string_view first = token.substr(0, k);
  // Worked case: "0.01" has four characters, so Reprint gets 4 digits, and the tests expect
  // "1.e-002".
  std::string text = first == kUnresolved ? std::string(kUnresolved) : Reprint(token, digits);
  if (k != std::string_view::npos) {
    const std::string_view second = token.substr(k + kPairSeparator.size());
    text += kPairSeparator;
    text += second == kUnresolved ? std::string(kUnresolved)
                                  : Reprint(second, static_cast<int>(second.size()));
  }
  return text;
}

void PrintResults(CalcCore& core) {
  std::vector<std::string>& tokens = core.m_tokenList;
  if (tokens.size() % 2 != 0) {
    throw ProgramFault("results come in pairs; the token list has an odd length");
  }
  // All texts first, so that nothing is half written should one fail.
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    pieces.push_back(ResultText(tokens[i], i % 2 == 1));
  }
  // Only the first number carries " = ", so a second pair follows straight on, as in " = 0.5? 3?
  // ".
  if (!pieces.empty()) pieces.front().insert(0, " = ");

  TextBoxModel& line = core.Expression();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i % 2 == 0) {
      core.ApplyStyle(kNumberHeight, kRed);
    } else {
      core.ApplyStyle(kOperationHeight, kBlue);
    }
    line.ReplaceSel(pieces[i]);
  }
  tokens.clear();

  // The history line: every character with its own format, 100 twips smaller.
  TextBoxModel& history = core.History();
  const long length = line.GetTextLength();
  for (long i = 0; i < length; ++i) {
    // Selecting each character reads its own format, and the loop leaves the last character
    // selected.
    line.SetSel(i, i + 1);
    CharFormat format = line.GetSelectionFormat();
    const std::string character = line.GetSelText();
    format.height -= kHistoryShrink;
    history.SetSelectionFormat(format);
    history.ReplaceSel(character);
  }
  // The break takes the format of the last copied character.
  history.ReplaceSel("\r\n");
  history.LineScroll(1);

  core.m_bResultShown = 1;
}

}  // namespace vrel
