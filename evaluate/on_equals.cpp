// Placeholder until the "=" driver lands.
#include <stdexcept>

#include "entry/calc_core.h"

namespace vrel {

void CalcCore::OnEquals() { throw std::logic_error("\"=\" is not available yet"); }

}  // namespace vrel
