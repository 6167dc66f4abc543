// A left inverse as the first number or the first operation has no
// algorithm yet: both results unresolved, with a word to the user.
#include "evaluate/equals_context.h"
#include "evaluate/messages.h"

namespace vrel {

void NotImplementedRefusal(EqualsContext& ctx) {
  ctx.Unresolved(kMsgNotYet, {0, 3}, /*showPicture184=*/true);
}

}  // namespace vrel
