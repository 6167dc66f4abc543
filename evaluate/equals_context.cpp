/*
 * These are the state and helpers that the cases of "=" share. EqualsState holds the committed
 * token texts beside one result slot per token. It writes the rule, the picture and the messages
 * into the Evaluation it refers to. Setting a result replaces the token's text too, and
 * NormalEnding then removes tokens 1 and 2 from both lists. Results must therefore be set, by
 * their pre-ending indices, before the ending. ReadTerm and the term texts work for both doubles
 * and ExtNumber. BasicEqualsContext picks engine routines by rank from fixed tables and is
 * instantiated for both types.
 */
#include "evaluate/equals_context.h"

#include <array>
#include <string>
#include <utility>

#include "engine/program_fault.h"
#include "entry/ext_number_text.h"
#include "entry/number_text.h"

namespace vrel {

namespace {

// Engine routines used by "=", by the integral part of a rank.
template <typename T>
constexpr std::array<ops::RoutineOf<T>, 3> kInterpRoutines{
    ops::ExtendHalfToOne, ops::ExtendOneToTwo, ops::ExtendGeometric};
template <typename T>
constexpr std::array<ops::RoutineOf<T>, 4> kInverseRoutines{
    ops::LeftInverseHalfToOne, ops::LeftInverseOneToTwo, ops::LeftInverseTwoToThree,
    ops::LeftInverseThree};

// Every digit the top magnitude holds: the text reads back to the value.
constexpr int kAllDigits = 17;
// A result token keeps the six digits of the classic "%g" text.
constexpr int kTokenDigits = 6;

// An index past the list becomes a ProgramFault that names the index and the size.
void CheckIndex(std::size_t i, std::size_t size) {
  if (i >= size) {
    throw ProgramFault("token " + std::to_string(i) + " outside a list of " + std::to_string(size));
  }
}

}  // namespace

// The pointer argument is never read; its type only picks this overload.
double ReadTerm(std::string_view text, double*) {
  return Atof(text);
}

ExtNumber ReadTerm(std::string_view text, ExtNumber*) {
  // Within the doubles strtod's reading, prefix rules included ("1.5x" is
  // 1.5); only a whole extended text beyond them reads differently.
  if (const std::optional<ExtNumber> x = ParseExtended(text); x && !x->FitsDouble()) return *x;
  return Atof(text);
}

std::string TermTextG(const ExtNumber& value) {
  // Values within the doubles keep the classic text, and only larger ones are written with all 17
  // digits.
  return value.FitsDouble() ? FormatG(value.ToDouble()) : FormatExtended(value, kAllDigits);
}

std::string TermTextF(const ExtNumber& value) {
  return value.FitsDouble() ? FormatF(value.ToDouble()) : FormatExtended(value, kAllDigits);
}

EqualsState::EqualsState(std::vector<std::string> committed, Evaluation& evaluation)
    : out(evaluation), tokens(std::move(committed)), values(tokens.size()) {}

const std::string& EqualsState::Token(std::size_t i) const {
  CheckIndex(i, tokens.size());
  return tokens[i];
}

ResultValue EqualsState::NumberResult(const ExtNumber& value) {
  // Only a value that fits a double and whose Err() is zero gets the classic "%g" text; any other
  // is written extended with six digits.
  return ResultValue{value.FitsDouble() && value.Err() == 0.0 ? FormatG(value.ToDouble())
                                                              : FormatExtended(value, kTokenDigits),
                     {value}};
}

ResultValue EqualsState::UnknownResult() {
  return ResultValue{kUnresolved, {std::nullopt}};
}

void EqualsState::SetNumber(std::size_t i, const ExtNumber& value) {
  CheckIndex(i, tokens.size());
  // values is brought to the token count first, so that it keeps the same indices as tokens.
  values.resize(tokens.size());
  values[i] = NumberResult(value);
  tokens[i] = values[i].token;
}

void EqualsState::SetUnknown(std::size_t i) {
  CheckIndex(i, tokens.size());
  values.resize(tokens.size());
  values[i] = UnknownResult();
  tokens[i] = kUnresolved;
}

void EqualsState::SetPair(std::size_t i, const ResultValue& first, const ResultValue& second) {
  CheckIndex(i, tokens.size());
  values.resize(tokens.size());
  // A pair is shown as "first; second" and keeps only the first value of each result.
  values[i] =
      ResultValue{first.token + "; " + second.token, {first.values.front(), second.values.front()}};
  tokens[i] = values[i].token;
}

void EqualsState::Rule(std::string_view name, bool mirrored) {
  out.rule = std::string(name);
  out.mirrored = mirrored;
}

void EqualsState::ShowPicture(Picture picture) {
  out.picture = picture;
}

void EqualsState::Message(MessageId id) {
  out.messages.push_back(EvalMessage{id});
}

void EqualsState::EngineMessage(EngineError error) {
  Message(MessageOf(error));
}

void EqualsState::Unresolved(std::optional<MessageId> message,
                             std::initializer_list<int> unresolvedTokens,
                             bool showUnresolvedPicture) {
  // Unresolved always finishes with NormalEnding, so it ends the evaluation after marking the
  // listed tokens "?".
  if (message) Message(*message);
  for (int i : unresolvedTokens) SetUnknown(static_cast<std::size_t>(i));
  if (showUnresolvedPicture) ShowPicture(Picture::kUnresolved);
  NormalEnding();
}

void EqualsState::Fail(const Exept& e, std::initializer_list<int> unresolvedTokens,
                       bool showUnresolvedPicture) {
  // The engine error becomes the only message; nothing else is added.
  EngineMessage(e.m_error);
  Unresolved(std::nullopt, unresolvedTokens, showUnresolvedPicture);
}

void EqualsState::NormalEnding() {
  // Tokens 1 and 2 are erased, so at least three tokens must be there.
  if (tokens.size() < 3) throw ProgramFault("token list too short for an ending");
  tokens.erase(tokens.begin() + 1, tokens.begin() + 3);
  // values is resized to the size the list had before the erase, then loses the same two slots.
  // Five tokens become three, and so do five values.
  values.resize(tokens.size() + 2);
  values.erase(values.begin() + 1, values.begin() + 3);
}

template <typename T>
bool BasicEqualsContext<T>::NegateRank(std::size_t rank) {
  const T a = main[rank];
  // A rank that is not negative, NaN included, is left as it is.
  if (!(a < 0.0)) return true;
  // Only ranks in [-2, -0.5] can be turned around. Any other negative rank ends "=" unresolved,
  // with tokens 0 and 3 marked and the picture shown.
  if (a < -2.0 || a > -0.5) {
    Unresolved(MessageId::kUnknownOperation, {0, 3}, true);
    return false;
  }
  // rank must be at least 1, because the entry before it changes sign too: -1 becomes 1, and its
  // neighbour flips.
  main[rank] = -a;
  main[rank - 1] = -main[rank - 1];
  return true;
}

template <typename T>
ops::RoutineOf<T> BasicEqualsContext<T>::InterpLookup(const T& q) const {
  // The negated test also rejects a NaN q.
  if (!(q >= 0.5)) throw ProgramFault("interpolation lookup below rank 0.5");
  if (q >= 2.0) return kInterpRoutines<T>[2];
  // q in [0.5, 1) truncates to 0, giving ExtendHalfToOne, and q = 1.5 truncates to 1, giving
  // ExtendOneToTwo.
  return kInterpRoutines<T>[static_cast<std::size_t>(ops::ToDouble(q))];  // 0 or 1
}

template <typename T>
ops::RoutineOf<T> BasicEqualsContext<T>::InverseLookup(int rank) const {
  // Only ranks 0 to 3 have an inverse routine in the table.
  if (rank < 0 || rank > 3) throw ProgramFault("inverse lookup outside ranks 0 to 3");
  return kInverseRoutines<T>[static_cast<std::size_t>(rank)];
}

// Both number types are instantiated here, because the member bodies are in this file.
template struct BasicEqualsContext<double>;
template struct BasicEqualsContext<ExtNumber>;

}  // namespace vrel
