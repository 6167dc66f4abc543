// What one "=" shares between the driver and its cases: the token list,
// the values of the results written into it, the two operand sequences,
// the common endings, and the evaluation being built.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "evaluate/case_rules.h"
#include "evaluate/evaluation.h"
#include "evaluate/pictures.h"

namespace vrel {

struct EqualsContext {
  EqualsContext(std::vector<std::string> committed, Evaluation& evaluation);

  Evaluation& out;
  std::vector<std::string> tokens;  // P1, A1, P2, A2 from the reordering on
  std::vector<ResultValue> values;  // beside tokens: the value of a result written there
  OperandSequence main;
  OperandSequence aux;

  // Token i; outside the list a ProgramFault.
  const std::string& Token(std::size_t i) const;
  // Results written into token i: a number (as "%g"), "?", or a pair of
  // alternatives ("x; y").
  void SetNumber(std::size_t i, double value);
  void SetUnknown(std::size_t i);
  void SetPair(std::size_t i, const ResultValue& first, const ResultValue& second);
  // The value and text a number or "?" would be written as.
  static ResultValue NumberResult(double value);
  static ResultValue UnknownResult();

  // The rule row that answers.
  void Rule(std::string_view name, bool mirrored = false);
  void ShowPicture(Picture picture);
  // Message box with the application's name as caption, no icon, OK.
  void Message(MessageId id);
  void EngineMessage(EngineError error);
  // The unresolved ending: the message (if any), "?" in the named tokens,
  // the picture of the unresolved result if asked, tokens 1 and 2 removed.
  // The case then returns and the driver prints the output.
  void Unresolved(std::optional<MessageId> message, std::initializer_list<int> unresolvedTokens,
                  bool showUnresolvedPicture);
  // A stage of a case failed in the engine: its message, then the
  // unresolved ending with the tokens of that stage.
  void Fail(const Exept& e, std::initializer_list<int> unresolvedTokens,
            bool showUnresolvedPicture);
  // Normal ending: tokens 1 and 2 removed, leaving the two results.
  void NormalEnding();

  // A negative rank at main[rank] from -2 to -0.5 becomes the positive rank
  // on the negated number in front of it; any other negative rank has no
  // algorithm and takes the unresolved ending with "unknown operation" and
  // its picture. Returns false after that refusal.
  bool NegateRank(std::size_t rank);

  // Interpolation lookup of a rank q >= 0.5: entry 2 from 2 on, else trunc(q).
  Routine InterpLookup(double q) const;
  // Inverse lookup of an integral rank 0..3.
  Routine InverseLookup(int rank) const;
};

// Runs a case inside the one handler that encloses it: an engine failure
// leaves both results unresolved, with the unresolved result's picture.
template <typename Case>
void RunEnclosed(EqualsContext& ctx, Case run) {
  try {
    run(ctx);
  } catch (const Exept& e) {
    ctx.Fail(e, {0, 3}, true);
  }
}

// The cases of the dispatch. Each leaves the token list for the output.
void NotImplementedRefusal(EqualsContext& ctx);
void FullCounting(EqualsContext& ctx);
void ExtensionCases(EqualsContext& ctx);
void LeftInverseMiddleNumber(EqualsContext& ctx);
void LeftInverseSecondOperation(EqualsContext& ctx);

// The names of the rule rows of each group of cases.
void AddRefusalRules(std::vector<std::string>& names);
void AddFullCountingRules(std::vector<std::string>& names);
void AddExtensionRules(std::vector<std::string>& names);
void AddLeftInverseRules(std::vector<std::string>& names);
// Those that may also be taken mirrored (only extension rules are).
void AddMirroredExtensionRules(std::vector<std::string>& names);

}  // namespace vrel
