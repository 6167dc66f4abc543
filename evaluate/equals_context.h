// What one "=" shares between the driver and its cases: the token list,
// the values of the results written into it, the two operand sequences,
// the common endings, and the evaluation being built. The cases are written
// once over the number type: doubles for the classic range, ExtNumber for
// numbers beyond 1.8e308.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/number_ops.h"
#include "evaluate/case_rules.h"
#include "evaluate/evaluation.h"
#include "evaluate/pictures.h"

namespace vrel {

// The engine's routines by one name for both number types, so a case calls
// ops::Evaluate(seq) and a table takes RoutineOf<T> r = ops::Evaluate.
namespace ops {

template <typename T>
using RoutineOf = void (*)(BasicOperandSequence<T>&);

#define VREL_EQUALS_ROUTINE(Name)             \
  inline void Name(OperandSequence& seq) {    \
    vrel::Name(seq);                          \
  }                                           \
  inline void Name(ExtOperandSequence& seq) { \
    vrel::extended::Name(seq);                \
  }
VREL_EQUALS_ROUTINE(Evaluate)
VREL_EQUALS_ROUTINE(ExtendHalfToOne)
VREL_EQUALS_ROUTINE(ExtendOneToTwo)
VREL_EQUALS_ROUTINE(ExtendGeometric)
VREL_EQUALS_ROUTINE(EqualOperandsOneToTwo)
VREL_EQUALS_ROUTINE(LeftInverseHalfToOne)
VREL_EQUALS_ROUTINE(LeftInverseOneToTwo)
VREL_EQUALS_ROUTINE(LeftInverseTwoToThree)
VREL_EQUALS_ROUTINE(LeftInverseThree)
VREL_EQUALS_ROUTINE(RightInverseThree)
VREL_EQUALS_ROUTINE(RightInverseFour)
#undef VREL_EQUALS_ROUTINE
inline int RightInverseHalfToOne(OperandSequence& seq) {
  return vrel::RightInverseHalfToOne(seq);
}
inline int RightInverseHalfToOne(ExtOperandSequence& seq) {
  return vrel::extended::RightInverseHalfToOne(seq);
}

inline double ToDouble(double x) {
  return x;
}
inline double ToDouble(const ExtNumber& x) {
  return x.ToDouble();
}

}  // namespace ops

// Reading a term and writing a value of the range's number type. Within
// the doubles the extended range reads and writes exactly as the classic
// one, so the same rules fire on the same texts.
double ReadTerm(std::string_view text, double*);
ExtNumber ReadTerm(std::string_view text, ExtNumber*);
template <typename T>
T ReadAs(std::string_view text) {
  return ReadTerm(text, static_cast<T*>(nullptr));
}
// "%g" and "%f" texts; beyond the doubles every digit of the extended text.
std::string TermTextG(const ExtNumber& value);
std::string TermTextF(const ExtNumber& value);

// The part of "=" that does not depend on the number type.
struct EqualsState {
  EqualsState(std::vector<std::string> committed, Evaluation& evaluation);

  Evaluation& out;
  std::vector<std::string> tokens;  // P1, A1, P2, A2 from the reordering on
  std::vector<ResultValue> values;  // beside tokens: the value of a result written there

  // Token i; outside the list a ProgramFault.
  const std::string& Token(std::size_t i) const;
  // Results written into token i: a number (as "%g"; beyond the doubles
  // the extended text), "?", or a pair of alternatives ("x; y").
  void SetNumber(std::size_t i, const ExtNumber& value);
  void SetUnknown(std::size_t i);
  void SetPair(std::size_t i, const ResultValue& first, const ResultValue& second);
  // The value and text a number or "?" would be written as.
  static ResultValue NumberResult(const ExtNumber& value);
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
};

template <typename T>
struct BasicEqualsContext : EqualsState {
  using Number = T;
  using Sequence = BasicOperandSequence<T>;
  using EqualsState::EqualsState;

  Sequence main;
  Sequence aux;

  // A negative rank at main[rank] from -2 to -0.5 becomes the positive rank
  // on the negated number in front of it; any other negative rank has no
  // algorithm and takes the unresolved ending with "unknown operation" and
  // its picture. Returns false after that refusal.
  bool NegateRank(std::size_t rank);

  // Interpolation lookup of a rank q >= 0.5: entry 2 from 2 on, else trunc(q).
  ops::RoutineOf<T> InterpLookup(const T& q) const;
  // Inverse lookup of an integral rank 0..3.
  ops::RoutineOf<T> InverseLookup(int rank) const;
};

using EqualsContext = BasicEqualsContext<double>;
using ExtEqualsContext = BasicEqualsContext<ExtNumber>;

// Runs a case inside the one handler that encloses it: an engine failure
// leaves both results unresolved, with the unresolved result's picture.
template <typename Context, typename Case>
void RunEnclosed(Context& ctx, Case run) {
  try {
    run(ctx);
  } catch (const Exept& e) {
    ctx.Fail(e, {0, 3}, true);
  }
}

// The cases of the dispatch. Each leaves the token list for the output.
// Instantiated for EqualsContext and ExtEqualsContext.
void NotImplementedRefusal(EqualsState& ctx);
template <typename T>
void FullCounting(BasicEqualsContext<T>& ctx);
template <typename T>
void ExtensionCases(BasicEqualsContext<T>& ctx);
template <typename T>
void LeftInverseMiddleNumber(BasicEqualsContext<T>& ctx);
template <typename T>
void LeftInverseSecondOperation(BasicEqualsContext<T>& ctx);

// The names of the rule rows of each group of cases.
void AddRefusalRules(std::vector<std::string>& names);
void AddFullCountingRules(std::vector<std::string>& names);
void AddExtensionRules(std::vector<std::string>& names);
void AddLeftInverseRules(std::vector<std::string>& names);
// Those that may also be taken mirrored (only extension rules are).
void AddMirroredExtensionRules(std::vector<std::string>& names);

}  // namespace vrel
