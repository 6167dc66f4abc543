#include "engine/ext_number.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLn10 = 2.302585092994045684;
constexpr double kLog10E = 0.434294481903251827651;

// A ratio below this is lost against 1 in a double (2^-53 ~ 1.1e-16).
constexpr double kNegligibleLog10 = -18.0;

// The double nearest log10(DBL_MAX); 10 to it overflows by 1.4e-14 of the
// value, less than the precision of a mag, so it counts as DBL_MAX.
constexpr double kLog10Max = 308.25471555991675;

// 10^e, with the top exponent of the doubles reaching DBL_MAX instead of an
// overflow: without this DBL_MAX * 10 / 10 would stay above the doubles.
double PowTen(double e) {
  const double r = std::pow(10.0, e);
  return std::isinf(r) && e <= kLog10Max ? std::numeric_limits<double>::max() : r;
}

// A stand-in double with the same sign and the same side of 1 as x, for the
// special cases of pow with an infinite or not-a-number partner.
double StandIn(const ExtNumber& x) {
  if (x.FitsDouble()) return x.Mag();
  const double magnitude = x.Layer() > 0 ? std::numeric_limits<double>::max()
                                         : std::numeric_limits<double>::denorm_min();
  return x.IsNegative() ? -magnitude : magnitude;
}

// Compares |a| and |b| of finite values: -1, 0 or 1.
int CompareMagnitude(const ExtNumber& a, const ExtNumber& b) {
  if (a.Layer() != b.Layer()) return a.Layer() < b.Layer() ? -1 : 1;
  double x = std::fabs(a.Mag());
  double y = std::fabs(b.Mag());
  if (a.Layer() < 0) std::swap(x, y);  // a larger mag is a smaller reciprocal
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

ExtNumber ExtNumber::FromParts(bool negative, std::int64_t layer, double mag) {
  if (std::isnan(mag)) return kNaN;
  if (layer == 0) return negative ? -mag : mag;
  // Far past the top or the bottom the answer is already known, and the
  // layer arithmetic below stays clear of the ends of int64.
  constexpr std::int64_t kFarLayer = kMaxLayer + 8;
  layer = std::clamp(layer, -kFarLayer, kFarLayer);
  // A mag too large for a double means one layer up; a negative mag at a
  // positive layer goes down like any other.
  if (std::isinf(mag)) {
    if (mag > 0) return FromParts(negative, layer > 0 ? layer + 1 : layer - 1, kDoubleMax);
    return FromParts(negative, layer > 0 ? layer - 1 : layer + 1, 0.0);
  }
  // Down towards layer 0 while the layer below can hold the value.
  while (layer != 0) {
    const double below = PowTen(layer == -1 ? -mag : mag);
    if (layer == -1) {
      if (below == 0.0) break;
      return negative ? -below : below;
    }
    if (std::isinf(below)) break;
    mag = below;
    layer += layer > 0 ? -1 : 1;
  }
  if (layer == 0) return negative ? -mag : mag;
  return FromCanonicalParts(negative, layer, mag);
}

ExtNumber ExtNumber::FromCanonicalParts(bool negative, std::int64_t layer, double mag) {
  if (layer > kMaxLayer) return negative ? -kInf : kInf;
  if (layer < -kMaxLayer) return negative ? -0.0 : 0.0;
  ExtNumber r;
  r.m_layer = layer;
  r.m_mag = negative ? -mag : mag;
  return r;
}

ExtNumber ExtNumber::Largest() {
  return FromParts(false, kMaxLayer, kDoubleMax);
}

ExtNumber ExtNumber::SmallestPositive() {
  return FromParts(false, -kMaxLayer, kDoubleMax);
}

double ExtNumber::Saturated() const {
  const double magnitude = m_layer > 0 ? kInf : 0.0;
  return std::signbit(m_mag) ? -magnitude : magnitude;
}

bool ExtNumber::IsIdentical(const ExtNumber& other) const {
  return std::bit_cast<std::uint64_t>(m_mag) == std::bit_cast<std::uint64_t>(other.m_mag) &&
         m_layer == other.m_layer;
}

ExtNumber ExtNumber::Log10OfMagnitude(const ExtNumber& x) {
  if (x.m_layer == 0) return std::log10(std::fabs(x.m_mag));
  // log10 of 10^10^...^mag drops one ten; of a reciprocal it is negative.
  const bool negative = x.m_layer < 0;
  const std::int64_t layer = negative ? -x.m_layer - 1 : x.m_layer - 1;
  const double mag = std::fabs(x.m_mag);
  ExtNumber r;
  r.m_layer = layer;
  r.m_mag = negative ? -mag : mag;
  return r;
}

ExtNumber Exp10(const ExtNumber& x) {
  if (x.FitsDouble()) {
    const double e = x.Mag();
    const double r = PowTen(e);
    if (std::isnan(e) || std::isinf(e) || (r != 0.0 && !std::isinf(r))) return r;
    // Beyond the doubles the exponent itself is the mag of layer +-1, and
    // canonical there: 10^e did not fit.
    return r == 0.0 ? ExtNumber::FromCanonicalParts(false, -1, -e)
                    : ExtNumber::FromCanonicalParts(false, 1, e);
  }
  // 10 to a value below the doubles is 1 to the last digit.
  if (x.Layer() < 0) return 1.0;
  // 10 to +-10^10^...^mag: one more ten, or its reciprocal.
  const std::int64_t layer = x.Layer() + 1;
  return ExtNumber::FromCanonicalParts(false, x.IsNegative() ? -layer : layer, x.Mag());
}

ExtNumber Exp(const ExtNumber& x) {
  if (x.FitsDouble()) {
    const double r = std::exp(x.Mag());
    if (r != 0.0 && !std::isinf(r)) return r;
    if (!std::isfinite(x.Mag())) return r;
  }
  return Exp10(x * kLog10E);
}

namespace {
// The logarithm of 0 is a division by zero, that of a negative number not defined.
ExtNumber NotedLogarithm(const ExtNumber& x, const ExtNumber& r) {
  if (!r.IsFinite() && x.IsFinite()) NoteLogarithm(x.IsZero(), x.IsNegative());
  return r;
}
}  // namespace

ExtNumber Log10(const ExtNumber& x) {
  if (x.FitsDouble()) return NotedLogarithm(x, std::log10(x.Mag()));
  if (x.IsNegative()) return kNaN;
  return ExtNumber::Log10OfMagnitude(x);
}

ExtNumber Log(const ExtNumber& x) {
  if (x.FitsDouble()) return NotedLogarithm(x, std::log(x.Mag()));
  if (x.IsNegative()) return kNaN;
  return ExtNumber::Log10OfMagnitude(x) * kLn10;
}

ExtNumber Sqrt(const ExtNumber& x) {
  if (x.FitsDouble()) {
    const double r = std::sqrt(x.Mag());
    if (std::isnan(r) && !x.IsNaN()) NoteSquareRoot(true);
    return r;
  }
  if (x.IsNegative()) return kNaN;
  return Exp10(ExtNumber::Log10OfMagnitude(x) * 0.5);
}

ExtNumber ExtNumber::AddSlow(const ExtNumber& a, const ExtNumber& b) {
  if (a.IsNaN() || b.IsNaN()) return kNaN;
  if (a.IsInf() || b.IsInf()) {
    if (a.IsInf() && b.IsInf()) return a.m_mag + b.m_mag;
    return a.IsInf() ? a : b;
  }
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  const bool swap = CompareMagnitude(a, b) < 0;
  const ExtNumber& big = swap ? b : a;
  const ExtNumber& small = swap ? a : b;
  const bool same = big.IsNegative() == small.IsNegative();
  const ExtNumber lb = Log10OfMagnitude(big);
  const ExtNumber ls = Log10OfMagnitude(small);
  if (lb.FitsDouble() && ls.FitsDouble()) {
    // |big| (1 +- |small| / |big|), in logarithms.
    const double d = ls.m_mag - lb.m_mag;
    if (d < kNegligibleLog10) return big;
    const double ratio = std::pow(10.0, d);
    if (!same && ratio == 1.0) return 0.0;
    const double shift = std::log1p(same ? ratio : -ratio) / kLn10;
    const ExtNumber r = Exp10(lb.m_mag + shift);
    return big.IsNegative() ? -r : r;
  }
  // Two logarithms beyond the doubles that differ at all differ by more
  // than 1e290, so the smaller term vanishes, and a doubling (0.3 added to
  // the logarithm) is lost in the last digit as well.
  if (!same && CompareMagnitude(a, b) == 0) return 0.0;
  return big;
}

ExtNumber ExtNumber::MulSlow(const ExtNumber& a, const ExtNumber& b) {
  if (a.IsNaN() || b.IsNaN()) return kNaN;
  const bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsZero() || b.IsZero()) {
    if (a.IsInf() || b.IsInf()) return kNaN;
    return negative ? -0.0 : 0.0;
  }
  if (a.IsInf() || b.IsInf()) return negative ? -kInf : kInf;
  const ExtNumber r = Exp10(Log10OfMagnitude(a) + Log10OfMagnitude(b));
  return negative ? -r : r;
}

ExtNumber ExtNumber::DivSlow(const ExtNumber& a, const ExtNumber& b) {
  if (a.IsNaN() || b.IsNaN()) return kNaN;
  const bool negative = a.IsNegative() != b.IsNegative();
  if (b.IsZero()) {
    if (a.IsZero()) return kNaN;
    return negative ? -kInf : kInf;
  }
  if (a.IsInf()) return b.IsInf() ? ExtNumber(kNaN) : ExtNumber(negative ? -kInf : kInf);
  if (a.IsZero() || b.IsInf()) return negative ? -0.0 : 0.0;
  const ExtNumber r = Exp10(Log10OfMagnitude(a) - Log10OfMagnitude(b));
  return negative ? -r : r;
}

std::partial_ordering ExtNumber::CompareSlow(const ExtNumber& a, const ExtNumber& b) {
  if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
  // The sign first (zeros of either sign are 0), then the magnitude, with
  // the infinities beyond every layer.
  const auto signOf = [](const ExtNumber& x) { return x.IsZero() ? 0 : (x.IsNegative() ? -1 : 1); };
  const int sa = signOf(a);
  const int sb = signOf(b);
  if (sa != sb) return sa <=> sb;
  if (sa == 0) return std::partial_ordering::equivalent;
  int magnitude;
  if (a.IsInf() || b.IsInf()) {
    magnitude = a.IsInf() == b.IsInf() ? 0 : (a.IsInf() ? 1 : -1);
  } else {
    magnitude = CompareMagnitude(a, b);
  }
  if (sa < 0) magnitude = -magnitude;
  return magnitude <=> 0;
}

ExtNumber Pow(const ExtNumber& base, const ExtNumber& exponent) {
  if (base.FitsDouble() && exponent.FitsDouble()) {
    const double x = base.Mag();
    const double y = exponent.Mag();
    const double r = std::pow(x, y);
    // Only an overflow or an underflow of finite arguments goes on.
    const bool lost =
        std::isfinite(x) && std::isfinite(y) && (std::isinf(r) || (r == 0.0 && x != 0.0));
    if (!lost) return r;
  }
  if (exponent.IsZero() || base == 1.0) return 1.0;
  if (base.IsNaN() || exponent.IsNaN()) return kNaN;
  // Infinities and zero bases follow std::pow's special cases, where only
  // the sign and the side of 1 of the partner matter.
  if (!base.IsFinite() || !exponent.IsFinite() || base.IsZero()) {
    return std::pow(StandIn(base), StandIn(exponent));
  }
  bool negative = false;
  if (base.IsNegative()) {
    // A negative base needs an integral exponent; beyond 2^53 every one is even.
    if (exponent.FitsDouble()) {
      const double y = exponent.Mag();
      if (std::trunc(y) != y) return kNaN;
      negative = std::fmod(y, 2.0) != 0.0;
    } else if (exponent.Layer() < 0) {
      return kNaN;
    }
  }
  const ExtNumber r = Exp10(exponent * ExtNumber::Log10OfMagnitude(base));
  return negative ? -r : r;
}

PowFailure ClassifyPow(const ExtNumber& base, const ExtNumber& exponent, const ExtNumber& result) {
  const bool finiteArgs = base.IsFinite() && exponent.IsFinite();
  if (result.IsNaN() && !base.IsNaN() && !exponent.IsNaN()) return PowFailure::kIllegalArgument;
  if (base.IsZero() && exponent < 0.0) return PowFailure::kDivisionByZero;
  if (result.IsInf() && finiteArgs) return PowFailure::kOverflow;
  if (result.IsZero() && !base.IsZero() && finiteArgs) return PowFailure::kUnderflow;
  return PowFailure::kNone;
}

}  // namespace vrel
