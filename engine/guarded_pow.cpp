#include <cmath>

#include "engine/engine.h"

namespace vrel {

bool IsIntegral(double x) {
  return std::fabs(x) - std::fabs(std::trunc(x)) < 1e-12;
}

double GuardedPow(double base, double exponent) {
  const double result = std::pow(base, exponent);
  const char* message = nullptr;
  const bool finiteArgs = std::isfinite(base) && std::isfinite(exponent);
  if (std::isnan(result) && !std::isnan(base) && !std::isnan(exponent)) {
    message = kMsgPowIllegalArgument;
  } else if (base == 0.0 && exponent < 0.0) {
    message = kMsgPowDivisionByZero;
  } else if (std::isinf(result) && finiteArgs) {
    message = kMsgPowOverflow;
  } else if (result == 0.0 && base != 0.0 && finiteArgs) {
    message = kMsgPowUnderflow;
  }
  if (message == nullptr) return result;
  throw Exept(message, result, base, exponent);
}

}  // namespace vrel
