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

// One rounding of a double: half a unit of its last place, relative.
constexpr double kRound = 0x1p-53;

// The relative error of a value of abs error absErr, infinite for a zero
// that carries any error.
double RelativeError(double value, double absErr) {
  if (absErr == 0.0) return 0.0;
  return value == 0.0 ? kInf : absErr / std::fabs(value);
}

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

// A result of the arithmetic on the way to a value beyond the doubles: the
// plain double operations count no rounding, so one is counted here; the
// others have counted theirs (none where a term was lost below the digits,
// as on a run of tower steps that keeps its top magnitude).
ExtNumber Counted(const ExtNumber& x) {
  return x.FitsDouble() && x.Err() == 0.0 ? x.Rounded() : x;
}

// Powers the double arithmetic gives exactly: a whole power of a whole
// base below 2^53 or of a power of two, and the trivial exponents.
bool IsExactPower(double x, double y, double r) {
  if (y == 0.0 || y == 1.0 || x == 1.0) return true;
  if (std::trunc(y) != y || y <= 0.0) return false;
  int exponent = 0;
  const bool twoToAPower = std::fabs(std::frexp(x, &exponent)) == 0.5;
  return twoToAPower || (std::trunc(x) == x && std::fabs(r) < 0x1p53);
}

}  // namespace

ExtNumber ExtNumber::FromParts(bool negative, std::int64_t layer, double mag, double err) {
  if (std::isnan(mag)) return kNaN;
  if (layer == 0) return ExtNumber(negative ? -mag : mag).WithErr(err);
  // Far past the top or the bottom the answer is already known, and the
  // layer arithmetic below stays clear of the ends of int64.
  constexpr std::int64_t kFarLayer = kMaxLayer + 8;
  layer = std::clamp(layer, -kFarLayer, kFarLayer);
  // A mag too large for a double means one layer up; a negative mag at a
  // positive layer goes down like any other.
  if (std::isinf(mag)) {
    if (mag > 0) return FromParts(negative, layer > 0 ? layer + 1 : layer - 1, kDoubleMax, err);
    return FromParts(negative, layer > 0 ? layer - 1 : layer + 1, 0.0, err);
  }
  // Down towards layer 0 while the layer below can hold the value; an error
  // d of mag is an error of ln(10) d relative to 10^mag.
  while (layer != 0) {
    const double below = PowTen(layer == -1 ? -mag : mag);
    if (layer == -1) {
      if (below == 0.0) break;
      return ExtNumber(negative ? -below : below).WithErr(err * kLn10);
    }
    if (std::isinf(below)) break;
    mag = below;
    err *= kLn10 * below;
    layer += layer > 0 ? -1 : 1;
  }
  if (layer == 0) return ExtNumber(negative ? -mag : mag).WithErr(err);
  return FromCanonicalParts(negative, layer, mag, err);
}

ExtNumber ExtNumber::FromCanonicalParts(bool negative, std::int64_t layer, double mag, double err) {
  if (layer > kMaxLayer) return negative ? -kInf : kInf;
  if (layer < -kMaxLayer) return negative ? -0.0 : 0.0;
  ExtNumber r;
  r.m_layer = layer;
  r.m_mag = negative ? -mag : mag;
  r.m_err = err;
  return r;
}

ExtNumber ExtNumber::Rounded() const {
  if (!IsFinite()) return *this;
  return WithErr(m_err + (m_layer == 0 ? kRound : kRound * std::fabs(m_mag)));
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
  if (x.m_layer == 0) {
    // log10 moves a relative error e to an absolute one of e / ln(10).
    const double l = std::log10(std::fabs(x.m_mag));
    if (l == 0.0) return ExtNumber(l).WithErr(x.m_err == 0.0 ? 0.0 : kInf);
    return ExtNumber(l).WithErr(x.m_err * kLog10E / std::fabs(l) + kRound);
  }
  // log10 of 10^10^...^mag drops one ten; of a reciprocal it is negative.
  const bool negative = x.m_layer < 0;
  const std::int64_t layer = negative ? -x.m_layer - 1 : x.m_layer - 1;
  const double mag = std::fabs(x.m_mag);
  ExtNumber r;
  r.m_layer = layer;
  r.m_mag = negative ? -mag : mag;
  // From layer +-1 the mag is the value itself, its error now relative.
  r.m_err = layer == 0 ? RelativeError(mag, x.m_err) : x.m_err;
  return r;
}

ExtNumber Exp10(const ExtNumber& x) {
  if (x.FitsDouble()) {
    const double e = x.Mag();
    const double r = PowTen(e);
    // An error d of the exponent is one of ln(10) d relative to 10^e.
    const double absErr = std::fabs(e) * x.Err();
    if (std::isnan(e) || std::isinf(e)) return r;
    if (r != 0.0 && !std::isinf(r)) {
      return absErr == 0.0 ? ExtNumber(r) : ExtNumber(r).WithErr(kLn10 * absErr + kRound);
    }
    // Beyond the doubles the exponent itself is the mag of layer +-1, and
    // canonical there: 10^e did not fit.
    return r == 0.0 ? ExtNumber::FromCanonicalParts(false, -1, -e, absErr)
                    : ExtNumber::FromCanonicalParts(false, 1, e, absErr);
  }
  // 10 to a value below the doubles is 1 to the last digit.
  if (x.Layer() < 0) return 1.0;
  // 10 to +-10^10^...^mag: one more ten, or its reciprocal.
  const std::int64_t layer = x.Layer() + 1;
  return ExtNumber::FromCanonicalParts(false, x.IsNegative() ? -layer : layer, x.Mag(), x.Err());
}

ExtNumber Exp(const ExtNumber& x) {
  if (x.FitsDouble()) {
    const double r = std::exp(x.Mag());
    if (!std::isfinite(x.Mag())) return r;
    if (r != 0.0 && !std::isinf(r)) {
      if (x.Err() == 0.0) return r;
      return ExtNumber(r).WithErr(std::fabs(x.Mag()) * x.Err() + kRound);
    }
  }
  return Exp10(Counted(x * kLog10E));
}

namespace {
// The logarithm of 0 is a division by zero, that of a negative number not defined.
ExtNumber NotedLogarithm(const ExtNumber& x, const ExtNumber& r) {
  if (!r.IsFinite() && x.IsFinite()) NoteLogarithm(x.IsZero(), x.IsNegative());
  return r;
}
}  // namespace

ExtNumber Log10(const ExtNumber& x) {
  if (x.FitsDouble() && x.Err() == 0.0) return NotedLogarithm(x, std::log10(x.Mag()));
  if (x.IsZero() || !x.IsFinite() || (x.IsNegative() && x.FitsDouble())) {
    return NotedLogarithm(x, std::log10(x.Mag()));
  }
  if (x.IsNegative()) return kNaN;
  return ExtNumber::Log10OfMagnitude(x);
}

ExtNumber Log(const ExtNumber& x) {
  if (x.FitsDouble() && x.Err() == 0.0) return NotedLogarithm(x, std::log(x.Mag()));
  if (x.IsZero() || !x.IsFinite() || (x.IsNegative() && x.FitsDouble())) {
    return NotedLogarithm(x, std::log(x.Mag()));
  }
  if (x.IsNegative()) return kNaN;
  return Counted(ExtNumber::Log10OfMagnitude(x) * kLn10);
}

ExtNumber Sqrt(const ExtNumber& x) {
  if (x.FitsDouble()) {
    const double r = std::sqrt(x.Mag());
    if (std::isnan(r) && !x.IsNaN()) NoteSquareRoot(true);
    if (x.Err() == 0.0 || std::isnan(r) || r == 0.0) return r;
    return ExtNumber(r).WithErr(x.Err() / 2 + kRound);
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
  if ((a.m_layer | b.m_layer) == 0) {
    // Doubles with errors: the absolute errors add, and a cancellation
    // makes them large against the sum.
    const double r = a.m_mag + b.m_mag;
    if (std::isfinite(r)) {
      const double absErr = std::fabs(a.m_mag) * a.m_err + std::fabs(b.m_mag) * b.m_err;
      const double err = RelativeError(r, absErr);
      return ExtNumber(r).WithErr(err == 0.0 ? 0.0 : err + kRound);
    }
  }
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
    // The errors of the two logarithms, weighted as the sum feels them.
    const double e = lb.m_mag + shift;
    const double absErr =
        (std::fabs(lb.m_mag) * lb.m_err + ratio * std::fabs(ls.m_mag) * ls.m_err) /
            std::fabs(same ? 1.0 + ratio : 1.0 - ratio) +
        2 * kRound * std::fabs(e);
    const ExtNumber r = Exp10(ExtNumber(e).WithErr(RelativeError(e, absErr)));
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
  if ((a.m_layer | b.m_layer) == 0) {
    const double r = a.m_mag * b.m_mag;
    if (std::isfinite(r) && r != 0.0) return ExtNumber(r).WithErr(a.m_err + b.m_err + kRound);
  }
  const ExtNumber r = Exp10(Counted(Log10OfMagnitude(a) + Log10OfMagnitude(b)));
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
  if ((a.m_layer | b.m_layer) == 0) {
    const double r = a.m_mag / b.m_mag;
    if (std::isfinite(r) && r != 0.0) return ExtNumber(r).WithErr(a.m_err + b.m_err + kRound);
  }
  const ExtNumber r = Exp10(Counted(Log10OfMagnitude(a) - Log10OfMagnitude(b)));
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
    if (!lost) {
      if (!std::isfinite(r) || r == 0.0 || IsExactPower(x, y, r)) {
        if (base.Err() + exponent.Err() == 0.0) return r;
      }
      // x^y = e^(y ln x): the error of y ln x is relative to the power, and
      // the power itself is within a unit of its last place. Counted even
      // for exact operands: a chain of powers (a fold) magnifies it.
      const double absErr =
          std::fabs(y * std::log(std::fabs(x))) * exponent.Err() + std::fabs(y) * base.Err();
      return ExtNumber(r).WithErr(absErr + 2 * kRound);
    }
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
  const ExtNumber r = Exp10(Counted(exponent * ExtNumber::Log10OfMagnitude(base)));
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
