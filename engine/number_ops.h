// The few functions the engine's routines need, spelled alike for doubles
// and extended numbers, so one template serves both. The double versions
// are the std:: functions themselves.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/ext_number.h"

namespace vrel::num {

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
