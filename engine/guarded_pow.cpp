#include <cmath>
#include <string>

#include "engine/engine.h"

namespace vrel {

bool IsIntegral(double x) {
  return std::fabs(x) - std::fabs(std::trunc(x)) < 1e-12;
}

double GuardedPow(double base, double exponent) {
  const double result = std::pow(base, exponent);
  const char* kind = nullptr;
  const bool finiteArgs = std::isfinite(base) && std::isfinite(exponent);
  if (std::isnan(result) && !std::isnan(base) && !std::isnan(exponent)) {
    kind = " illegal argument of function";
  } else if (base == 0.0 && exponent < 0.0) {
    kind = " division by zero";
  } else if (std::isinf(result) && finiteArgs) {
    kind = " overflow";
  } else if (result == 0.0 && base != 0.0 && finiteArgs) {
    kind = " underflow";
  }
  if (kind == nullptr) return result;
  throw Exept(std::string("pow") + kind, result, base, exponent);
}

}  // namespace vrel
