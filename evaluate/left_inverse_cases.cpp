// Placeholder until the left-inverse cases land.
#include "evaluate/equals_context.h"
#include "evaluate/messages.h"

namespace vrel {

void LeftInverseMiddleNumber(EqualsContext& ctx) { ctx.Unresolved(kMsgNotYet, {0, 3}, true); }
void LeftInverseSecondOperation(EqualsContext& ctx) { ctx.Unresolved(kMsgNotYet, {0, 3}, true); }

}  // namespace vrel
