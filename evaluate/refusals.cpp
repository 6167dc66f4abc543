// A left inverse as the first number or the first operation has no
// algorithm yet: both results unresolved, with a word to the user.
#include <string>
#include <string_view>
#include <vector>

#include "evaluate/equals_context.h"

namespace vrel {

namespace {
constexpr std::string_view kRuleFirstLeftInverse = "left inverse as the first number or operation";
}  // namespace

void AddRefusalRules(std::vector<std::string>& names) {
  names.emplace_back(kRuleFirstLeftInverse);
}

void NotImplementedRefusal(EqualsState& ctx) {
  ctx.Rule(kRuleFirstLeftInverse);
  ctx.Unresolved(MessageId::kNotYet, {0, 3}, /*showUnresolvedPicture=*/true);
}

}  // namespace vrel
