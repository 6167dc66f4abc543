#include "evaluate/equals_context.h"

#include <array>
#include <string>
#include <utility>

#include "engine/program_fault.h"
#include "entry/number_text.h"

namespace vrel {

namespace {

// Engine routines used by "=", by the integral part of a rank.
constexpr std::array<Routine, 3> kInterpRoutines{ExtendHalfToOne, ExtendOneToTwo, ExtendGeometric};
constexpr std::array<Routine, 4> kInverseRoutines{LeftInverseHalfToOne, LeftInverseOneToTwo,
                                                  LeftInverseTwoToThree, LeftInverseThree};

void CheckIndex(std::size_t i, std::size_t size) {
  if (i >= size) {
    throw ProgramFault("token " + std::to_string(i) + " outside a list of " + std::to_string(size));
  }
}

}  // namespace

EqualsContext::EqualsContext(std::vector<std::string> committed, Evaluation& evaluation)
    : out(evaluation), tokens(std::move(committed)), values(tokens.size()) {}

const std::string& EqualsContext::Token(std::size_t i) const {
  CheckIndex(i, tokens.size());
  return tokens[i];
}

ResultValue EqualsContext::NumberResult(double value) {
  return ResultValue{FormatG(value), {value}};
}

ResultValue EqualsContext::UnknownResult() {
  return ResultValue{kUnresolved, {std::nullopt}};
}

void EqualsContext::SetNumber(std::size_t i, double value) {
  CheckIndex(i, tokens.size());
  values.resize(tokens.size());
  values[i] = NumberResult(value);
  tokens[i] = values[i].token;
}

void EqualsContext::SetUnknown(std::size_t i) {
  CheckIndex(i, tokens.size());
  values.resize(tokens.size());
  values[i] = UnknownResult();
  tokens[i] = kUnresolved;
}

void EqualsContext::SetPair(std::size_t i, const ResultValue& first, const ResultValue& second) {
  CheckIndex(i, tokens.size());
  values.resize(tokens.size());
  values[i] =
      ResultValue{first.token + "; " + second.token, {first.values.front(), second.values.front()}};
  tokens[i] = values[i].token;
}

void EqualsContext::Rule(std::string_view name, bool mirrored) {
  out.rule = std::string(name);
  out.mirrored = mirrored;
}

void EqualsContext::ShowPicture(Picture picture) {
  out.picture = picture;
}

void EqualsContext::Message(MessageId id) {
  out.messages.push_back(EvalMessage{id});
}

void EqualsContext::EngineMessage(EngineError error) {
  Message(MessageOf(error));
}

void EqualsContext::Unresolved(std::optional<MessageId> message,
                               std::initializer_list<int> unresolvedTokens,
                               bool showUnresolvedPicture) {
  if (message) Message(*message);
  for (int i : unresolvedTokens) SetUnknown(static_cast<std::size_t>(i));
  if (showUnresolvedPicture) ShowPicture(Picture::kUnresolved);
  NormalEnding();
}

void EqualsContext::Fail(const Exept& e, std::initializer_list<int> unresolvedTokens,
                         bool showUnresolvedPicture) {
  EngineMessage(e.m_error);
  Unresolved(std::nullopt, unresolvedTokens, showUnresolvedPicture);
}

void EqualsContext::NormalEnding() {
  if (tokens.size() < 3) throw ProgramFault("token list too short for an ending");
  tokens.erase(tokens.begin() + 1, tokens.begin() + 3);
  values.resize(tokens.size() + 2);
  values.erase(values.begin() + 1, values.begin() + 3);
}

bool EqualsContext::NegateRank(std::size_t rank) {
  const double a = main[rank];
  if (!(a < 0)) return true;
  if (a < -2 || a > -0.5) {
    Unresolved(MessageId::kUnknownOperation, {0, 3}, true);
    return false;
  }
  main[rank] = -a;
  main[rank - 1] = -main[rank - 1];
  return true;
}

Routine EqualsContext::InterpLookup(double q) const {
  if (!(q >= 0.5)) throw ProgramFault("interpolation lookup below rank 0.5");
  if (q >= 2) return kInterpRoutines[2];
  return kInterpRoutines[static_cast<std::size_t>(q)];  // 0 or 1
}

Routine EqualsContext::InverseLookup(int rank) const {
  if (rank < 0 || rank > 3) throw ProgramFault("inverse lookup outside ranks 0 to 3");
  return kInverseRoutines[static_cast<std::size_t>(rank)];
}

}  // namespace vrel
