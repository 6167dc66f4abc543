/*
 * Turns engine error codes into names and checks integrality with a one-sided tolerance. It also
 * wraps pow for doubles and extended numbers, so that a failing power throws an Exept holding the
 * error, the raw result, the base and the exponent instead of returning.
 */
#include <cmath>
#include <optional>

#include "engine/engine.h"

namespace vrel {

std::string_view EngineErrorName(EngineError error) {
  switch (error) {
    case EngineError::kNotImplemented:
      return "not-implemented";
    case EngineError::kTooManySteps:
      return "too-many-steps";
    case EngineError::kPowIllegalArgument:
      return "not-real";
    case EngineError::kPowDivisionByZero:
      return "division-by-zero";
    case EngineError::kPowOverflow:
      return "overflow";
    case EngineError::kPowUnderflow:
      return "underflow";
  }
  return "unknown";
}

// One-sided: 5 + 1e-13 gives 1e-13 and passes, but 5 - 1e-13 truncates to 4 and gives about 1, so
// it fails. An infinity gives inf - inf, which is NaN and never compares less.
bool IsIntegral(double x) {
  return std::fabs(x) - std::fabs(std::trunc(x)) < 1e-12;
}

double GuardedPow(double base, double exponent) {
  const double result = std::pow(base, exponent);
  std::optional<EngineError> error;
  const bool finiteArgs = std::isfinite(base) && std::isfinite(exponent);
  if (std::isnan(result) && !std::isnan(base) && !std::isnan(exponent)) {
    error = EngineError::kPowIllegalArgument;
  } else if (base == 0.0 && exponent < 0.0) {
    error = EngineError::kPowDivisionByZero;
  } else if (std::isinf(result) && finiteArgs) {
    error = EngineError::kPowOverflow;
  } else if (result == 0.0 && base != 0.0 && finiteArgs) {
    error = EngineError::kPowUnderflow;
  }
  if (!error) return result;
  throw Exept(*error, result, base, exponent);
}

ExtNumber GuardedPow(const ExtNumber& base, const ExtNumber& exponent) {
  const ExtNumber result = Pow(base, exponent);
  EngineError error = EngineError::kPowOverflow;
  switch (ClassifyPow(base, exponent, result)) {
    case PowFailure::kNone:
      return result;
    case PowFailure::kIllegalArgument:
      error = EngineError::kPowIllegalArgument;
      break;
    case PowFailure::kDivisionByZero:
      error = EngineError::kPowDivisionByZero;
      break;
    case PowFailure::kOverflow:
      error = EngineError::kPowOverflow;
      break;
    case PowFailure::kUnderflow:
      error = EngineError::kPowUnderflow;
      break;
  }
  throw Exept(error, result.ToDouble(), base.ToDouble(), exponent.ToDouble());
}

}  // namespace vrel
