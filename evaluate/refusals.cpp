// A left inverse as the first number or the first operation has no
// algorithm yet: both results unresolved, with a word to the user.
#include "evaluate/equals_context.h"

namespace vrel {

void NotImplementedRefusal(EqualsContext& ctx) {
  ctx.Unresolved(MessageId::kNotYet, {0, 3}, /*showUnresolvedPicture=*/true);
}

}  // namespace vrel
