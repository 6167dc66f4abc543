#include "evaluate/equals_context.h"

#include <stdexcept>

#include "evaluate/messages.h"

namespace vrel {

void EqualsContext::ShowPicture(int id) {
  core.View().ShowPicture(id);
}

void EqualsContext::Message(std::string_view text) {
  core.View().ShowMessage(core.AppName(), text, MsgIcon::None);
}

void EqualsContext::Unresolved(std::string_view message,
                               std::initializer_list<int> unresolvedTokens, bool showPicture184) {
  if (!message.empty()) Message(message);
  for (int i : unresolvedTokens) tokens.at(static_cast<std::size_t>(i)) = kUnresolved;
  if (showPicture184) ShowPicture(kPictureUnresolved);
  NormalEnding();
}

void EqualsContext::NormalEnding() {
  if (tokens.size() < 3) throw std::out_of_range("token list too short for an ending");
  tokens.erase(tokens.begin() + 1, tokens.begin() + 3);
}

bool EqualsContext::NegateRank(std::size_t rank) {
  const double a = main[rank];
  if (!(a < 0)) return true;
  if (a < -2 || a > -0.5) {
    Unresolved(kMsgUnknownOperation, {0, 3}, true);
    return false;
  }
  main[rank] = -a;
  main[rank - 1] = -main[rank - 1];
  return true;
}

Routine EqualsContext::InterpLookup(double q) const {
  if (!(q >= 0.5)) throw std::out_of_range("interpolation lookup below rank 0.5");
  if (q >= 2) return core.m_interpRoutines[2];
  return core.m_interpRoutines[static_cast<std::size_t>(q)];  // 0 or 1
}

Routine EqualsContext::InverseLookup(int rank) const {
  return core.m_inverseRoutines.at(static_cast<std::size_t>(rank));
}

}  // namespace vrel
