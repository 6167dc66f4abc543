// The few functions the engine's routines need, spelled alike for doubles
// and extended numbers, so one template serves both. The double versions
// are the std:: functions themselves.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/ext_number.h"
#include "engine/non_finite.h"

namespace vrel::num {

// The type a routine computes with: steps that make an infinity or a
// not-a-number note themselves (extended numbers do it in their own
// arithmetic).
template <typename T>
struct TrackedOf {
  using type = T;
};
template <>
struct TrackedOf<double> {
  using type = TrackedDouble;
};
template <typename T>
using Tracked = typename TrackedOf<T>::type;

inline bool IsFinite(double x) {
  return std::isfinite(x);
}
inline bool IsFinite(const ExtNumber& x) {
  return x.IsFinite();
}
inline bool IsNaN(double x) {
  return std::isnan(x);
}
inline bool IsNaN(const ExtNumber& x) {
  return x.IsNaN();
}
inline double Trunc(double x) {
  return std::trunc(x);
}
inline ExtNumber Trunc(const ExtNumber& x) {
  return vrel::Trunc(x);
}
inline double Fabs(double x) {
  return std::fabs(x);
}
inline ExtNumber Fabs(const ExtNumber& x) {
  return vrel::Abs(x);
}
inline double Sqrt(double x) {
  return std::sqrt(x);
}
inline ExtNumber Sqrt(const ExtNumber& x) {
  return vrel::Sqrt(x);
}
inline double Log10(double x) {
  return std::log10(x);
}
inline TrackedDouble Sqrt(TrackedDouble x) {
  const double r = std::sqrt(double(x));
  if (std::isnan(r) && !std::isnan(double(x))) NoteSquareRoot(true);
  return r;
}
inline TrackedDouble Log10(TrackedDouble x) {
  const double r = std::log10(double(x));
  if (!std::isfinite(r) && std::isfinite(double(x))) NoteLogarithm(x == 0.0, x < 0.0);
  return r;
}
inline ExtNumber Log10(const ExtNumber& x) {
  return vrel::Log10(x);
}
// The same bits: -0 and 0 differ, a not-a-number equals itself.
inline bool Identical(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
inline bool Identical(const ExtNumber& a, const ExtNumber& b) {
  return a.IsIdentical(b);
}

}  // namespace vrel::num
