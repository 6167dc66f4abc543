// Whether a computed extended number agrees with a reference value: the
// same layer and sign, and the top magnitude to 10 significant digits.
#pragma once

#include <cmath>

#include "engine/ext_number.h"

namespace vrel {

// Same layer and sign, and the top magnitude (the value itself within the
// doubles) to 10 significant digits; zeros, infinities and not-a-number alike.
inline bool AgreesToTenDigits(const ExtNumber& actual, const ExtNumber& expected) {
  constexpr double kDigits = 1e-10;
  constexpr double kExponentPlaces = 4e-14;
  if (expected.IsNaN()) return actual.IsNaN();
  if (expected.IsZero() || expected.IsInf()) return actual == expected;
  // One layer up or down from the doubles the mag is an exponent whose
  // fraction carries the mantissa: there the mag must hold to a few hundred
  // of its last places, so the mantissa keeps its digits as well.
  const double tolerance =
      (expected.Layer() == 1 || expected.Layer() == -1) ? kExponentPlaces : kDigits;
  return actual.Layer() == expected.Layer() && actual.IsNegative() == expected.IsNegative() &&
         std::fabs(actual.Mag() - expected.Mag()) <= tolerance * std::fabs(expected.Mag());
}

}  // namespace vrel
