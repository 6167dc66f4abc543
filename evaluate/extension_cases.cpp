// Placeholder until the extension cases land.
#include "evaluate/equals_context.h"
#include "evaluate/messages.h"

namespace vrel {

void ExtensionCases(EqualsContext& ctx) { ctx.Unresolved(kMsgNotYet, {0, 3}, true); }

}  // namespace vrel
