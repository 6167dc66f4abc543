#include "evaluate/equals_context.h"

#include <string>

#include "engine/program_fault.h"

namespace vrel {

std::string& EqualsContext::Token(std::size_t i) {
  if (i >= tokens.size()) {
    throw ProgramFault("token " + std::to_string(i) + " outside a list of " +
                       std::to_string(tokens.size()));
  }
  return tokens[i];
}

void EqualsContext::ShowPicture(Picture picture) {
  core.ShowPicture(static_cast<int>(picture));
}

void EqualsContext::Message(MessageId id) {
  core.ShowMessage(core.AppName(), id, MsgIcon::kNone);
}

void EqualsContext::Unresolved(std::optional<MessageId> message,
                               std::initializer_list<int> unresolvedTokens,
                               bool showUnresolvedPicture) {
  if (message) Message(*message);
  for (int i : unresolvedTokens) Token(static_cast<std::size_t>(i)) = kUnresolved;
  if (showUnresolvedPicture) ShowPicture(Picture::kUnresolved);
  NormalEnding();
}

void EqualsContext::Fail(const Exept& e, std::initializer_list<int> unresolvedTokens,
                         bool showUnresolvedPicture) {
  core.ShowEngineMessage(e.m_error);
  Unresolved(std::nullopt, unresolvedTokens, showUnresolvedPicture);
}

void EqualsContext::NormalEnding() {
  if (tokens.size() < 3) throw ProgramFault("token list too short for an ending");
  tokens.erase(tokens.begin() + 1, tokens.begin() + 3);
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
  if (q >= 2) return core.m_interpRoutines[2];
  return core.m_interpRoutines[static_cast<std::size_t>(q)];  // 0 or 1
}

Routine EqualsContext::InverseLookup(int rank) const {
  if (rank < 0 || rank > 3) throw ProgramFault("inverse lookup outside ranks 0 to 3");
  return core.m_inverseRoutines[static_cast<std::size_t>(rank)];
}

}  // namespace vrel
