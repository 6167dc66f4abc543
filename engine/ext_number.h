// ExtNumber: a real number far beyond the range of a double.
//
// Form: a layer (an exact integer) and a top magnitude (a double).
//   layer 0:   the value is the double itself (sign, zeros, subnormals,
//              infinities and not-a-number included), so every double is
//              represented exactly and an operation whose operands and
//              result are doubles is the double operation.
//   layer L>0: |value| = 10^10^...^mag with L tens.
//   layer -L:  |value| = 1 / (10^10^...^mag), L tens: the reciprocals of the
//              layer L values. A negative layer instead of a reciprocal flag
//              keeps the ordering of magnitudes simple: larger layer, larger
//              magnitude (within a negative layer a larger mag is smaller).
// The sign of a value off layer 0 is the sign bit of the stored mag.
//
// Canonical form: a value lives on the lowest layer (nearest to 0) that can
// hold it. Layer 0 holds everything a double holds (a result that rounds to
// a subnormal stays there, as in double arithmetic); off layer 0 mag lies in
// (log10(DBL_MAX), DBL_MAX] upwards, and in (-log10(smallest subnormal),
// DBL_MAX] at layer -1. So equal values have equal fields.
//
// Precision: mag is a double, so the top magnitude keeps about 16
// significant digits; a value crossing a layer boundary loses the digits
// its exponent takes (10^308.25 has about 13 left). Each number carries a
// bound on the error it has gathered (Err): relative at layer 0, absolute
// on the top magnitude elsewhere. A chain of steps that amplifies it (an
// ill-conditioned fold) shows in the bound, and the writer shows no digit
// the bound does not cover. Plain double arithmetic on numbers without an
// error keeps none, as the classic range does; every operation that leaves
// it (a layer, a logarithm taken for a power) counts its roundings.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

#include "engine/non_finite.h"

namespace vrel {

class ExtNumber {
 public:
  // Layers beyond this are overflow (upwards) or underflow (downwards): the
  // largest value is about 10^^9e15, the smallest positive its reciprocal.
  static constexpr std::int64_t kMaxLayer = 9'000'000'000'000'000;

  constexpr ExtNumber() = default;
  // Implicit on purpose: a double is an ExtNumber at layer 0, so the engine's
  // constants read the same for both types.
  constexpr ExtNumber(double value) : m_mag(value) {}  // NOLINT

  // The value sign * 10^10^...^mag (layer tens; a negative layer is the
  // reciprocal), brought to its canonical form. Layers beyond kMaxLayer give
  // an infinity or a zero.
  // err bounds the error of mag (absolute; relative once at layer 0).
  static ExtNumber FromParts(bool negative, std::int64_t layer, double mag, double err = 0.0);
  // The same for a mag already in its layer's canonical range, as the
  // operations of the layers produce it: only the layer bounds are checked.
  static ExtNumber FromCanonicalParts(bool negative, std::int64_t layer, double mag,
                                      double err = 0.0);
  static ExtNumber Largest();
  static ExtNumber SmallestPositive();

  // The value as a double: an infinity above the range, a (signed) zero below.
  double ToDouble() const { return m_layer == 0 ? m_mag : Saturated(); }

  bool FitsDouble() const { return m_layer == 0; }
  std::int64_t Layer() const { return m_layer; }
  // The top magnitude: the double itself at layer 0, positive elsewhere.
  double Mag() const { return m_layer == 0 ? m_mag : std::fabs(m_mag); }
  bool IsNegative() const { return std::signbit(m_mag); }
  bool IsNaN() const { return m_layer == 0 && std::isnan(m_mag); }
  bool IsInf() const { return m_layer == 0 && std::isinf(m_mag); }
  bool IsFinite() const { return m_layer != 0 || std::isfinite(m_mag); }
  bool IsZero() const { return m_layer == 0 && m_mag == 0.0; }
  // The bound on the error: of the value relative to it at layer 0 (0 for
  // a double taken as it is), of the top magnitude elsewhere.
  double Err() const { return m_err; }
  ExtNumber WithErr(double err) const {
    ExtNumber r = *this;
    r.m_err = err;
    return r;
  }

  // The same fields: -0 and 0 differ, not-a-number equals itself. For
  // caches and for the repeat test of a fold.
  bool IsIdentical(const ExtNumber& other) const;

  ExtNumber operator-() const {
    ExtNumber r = *this;
    r.m_mag = -m_mag;
    return r;
  }

  friend ExtNumber operator+(const ExtNumber& a, const ExtNumber& b) {
    return Noted(Step::kAdd, a, b, Sum(a, b));
  }
  friend ExtNumber operator-(const ExtNumber& a, const ExtNumber& b) { return a + (-b); }
  friend ExtNumber operator*(const ExtNumber& a, const ExtNumber& b) {
    return Noted(Step::kMultiply, a, b, Product(a, b));
  }
  friend ExtNumber operator/(const ExtNumber& a, const ExtNumber& b) {
    return Noted(Step::kDivide, a, b, Quotient(a, b));
  }
  ExtNumber& operator+=(const ExtNumber& b) { return *this = *this + b; }
  ExtNumber& operator-=(const ExtNumber& b) { return *this = *this - b; }
  ExtNumber& operator*=(const ExtNumber& b) { return *this = *this * b; }
  ExtNumber& operator/=(const ExtNumber& b) { return *this = *this / b; }

  // Ordered like the real numbers; not-a-number is unordered, -0 == 0.
  friend std::partial_ordering operator<=>(const ExtNumber& a, const ExtNumber& b) {
    if ((a.m_layer | b.m_layer) == 0) return a.m_mag <=> b.m_mag;
    return CompareSlow(a, b);
  }
  friend bool operator==(const ExtNumber& a, const ExtNumber& b) {
    if ((a.m_layer | b.m_layer) == 0) return a.m_mag == b.m_mag;
    return CompareSlow(a, b) == std::partial_ordering::equivalent;
  }

  // |log10|x|| as a value one layer down; x finite and non-zero. At layer 0
  // the rounding of the logarithm is counted in its error.
  static ExtNumber Log10OfMagnitude(const ExtNumber& x);
  // One more rounding counted: a unit of the last place of the value (at
  // layer 0) or of its top magnitude.
  ExtNumber Rounded() const;

 private:
  // A step that made an infinity or a not-a-number says so.
  static ExtNumber Noted(Step step, const ExtNumber& a, const ExtNumber& b, const ExtNumber& r) {
    if (!r.IsFinite()) NoteStep(step, a.Operand(), b.Operand(), r.IsNaN());
    return r;
  }
  StepOperand Operand() const { return {IsFinite(), IsNaN(), IsZero()}; }
  static ExtNumber Sum(const ExtNumber& a, const ExtNumber& b) {
    if ((a.m_layer | b.m_layer) == 0 && a.m_err + b.m_err == 0.0) {
      const double r = a.m_mag + b.m_mag;
      // A sum of doubles is exact or rounded, never lost below: only an
      // overflow from finite operands needs the wider form.
      if (!std::isinf(r) || !std::isfinite(a.m_mag) || !std::isfinite(b.m_mag)) return r;
    }
    return AddSlow(a, b);
  }
  static ExtNumber Product(const ExtNumber& a, const ExtNumber& b) {
    if ((a.m_layer | b.m_layer) == 0 && a.m_err + b.m_err == 0.0) {
      const double r = a.m_mag * b.m_mag;
      if (std::fabs(r) <= kDoubleMax ? (r != 0.0 || a.m_mag == 0.0 || b.m_mag == 0.0)
                                     : !(std::isfinite(a.m_mag) && std::isfinite(b.m_mag))) {
        return r;
      }
    }
    return MulSlow(a, b);
  }
  static ExtNumber Quotient(const ExtNumber& a, const ExtNumber& b) {
    if ((a.m_layer | b.m_layer) == 0 && a.m_err + b.m_err == 0.0) {
      const double r = a.m_mag / b.m_mag;
      // x / 0 is an infinity for doubles and stays one here.
      if (std::fabs(r) <= kDoubleMax ? (r != 0.0 || a.m_mag == 0.0 || std::isinf(b.m_mag))
                                     : (b.m_mag == 0.0 || !std::isfinite(a.m_mag))) {
        return r;
      }
    }
    return DivSlow(a, b);
  }
  static constexpr double kDoubleMax = std::numeric_limits<double>::max();

  double Saturated() const;
  static ExtNumber AddSlow(const ExtNumber& a, const ExtNumber& b);
  static ExtNumber MulSlow(const ExtNumber& a, const ExtNumber& b);
  static ExtNumber DivSlow(const ExtNumber& a, const ExtNumber& b);
  static std::partial_ordering CompareSlow(const ExtNumber& a, const ExtNumber& b);

  // Off layer 0 the sign of the value is the sign of m_mag, so 16 bytes
  // hold a number.
  double m_mag = 0.0;
  std::int64_t m_layer = 0;
  double m_err = 0.0;
};

// 10^x, with the layer growing instead of overflowing.
ExtNumber Exp10(const ExtNumber& x);
ExtNumber Exp(const ExtNumber& x);
// Logarithms as std::log10 and std::log: not-a-number for a negative x,
// -inf for a zero.
ExtNumber Log10(const ExtNumber& x);
ExtNumber Log(const ExtNumber& x);
ExtNumber Sqrt(const ExtNumber& x);
inline ExtNumber Abs(const ExtNumber& x) {
  return x.IsNegative() ? -x : x;
}
// Every value off layer 0 above is an even integer (it exceeds 2^53);
// below it is a zero of its sign.
inline ExtNumber Trunc(const ExtNumber& x) {
  if (x.FitsDouble()) return std::trunc(x.Mag());
  if (x.Layer() > 0) return x;
  return x.IsNegative() ? -0.0 : 0.0;
}
// x^y with the special cases of std::pow; overflow and underflow only
// beyond the layers.
ExtNumber Pow(const ExtNumber& base, const ExtNumber& exponent);

// The engine's test: |x| - |trunc(x)| < 1e-12. Values above the doubles are
// integers; values below them are within 1e-12 of zero.
inline bool IsIntegral(const ExtNumber& x) {
  if (!x.FitsDouble()) return true;
  const double v = x.Mag();
  return std::fabs(v) - std::fabs(std::trunc(v)) < 1e-12;
}

// The failure classes of the guarded power.
enum class PowFailure {
  kNone,
  kIllegalArgument,  // not-a-number from arguments that are numbers
  kDivisionByZero,   // a zero base with a negative exponent
  kOverflow,         // infinite from finite arguments: past the top layer
  kUnderflow,        // zero from a non-zero finite base: past the bottom layer
};
PowFailure ClassifyPow(const ExtNumber& base, const ExtNumber& exponent, const ExtNumber& result);

}  // namespace vrel
