/*
 * Tests for ExtNumber. They check that every double passes through layer 0 bit for bit, and that
 * the arithmetic operators step into layers ±1 and beyond when a result leaves the double range
 * and come back when it returns. They also check that Pow, the logarithms, comparison and
 * integrality follow the rules the header states. Tower builds values through FromParts, so a test
 * can name a layer and a mag and still get the canonical form. IsNear then checks that layer
 * exactly and the mag within a relative tolerance. The tests share no state and can run in any
 * order.
 */
#include "engine/ext_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

namespace vrel {

// googletest finds this PrintTo in the type's namespace and uses it in failure messages. At layer
// 0, Mag is the signed double, so -1 prints as "-[layer 0] -1".
void PrintTo(const ExtNumber& x, std::ostream* os) {
  *os << (x.IsNegative() ? "-" : "+") << "[layer " << x.Layer() << "] " << x.Mag();
}

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = DBL_MAX;
// The exclusive lower bound of a layer 1 mag, about 308.25; many expected mags below are this plus
// a decade count.
const double kLog10Max = std::log10(DBL_MAX);

// Goes through FromParts, so the result is canonical: Tower(1, 2.0) is 100 on layer 0, not layer
// 1.
ExtNumber Tower(std::int64_t layer, double mag, bool negative = false) {
  return ExtNumber::FromParts(negative, layer, mag);
}

// Comparing bit patterns tells -0.0 from 0.0, which == does not, and lets a not-a-number match
// itself.
std::uint64_t Bits(double x) {
  return std::bit_cast<std::uint64_t>(x);
}

// The value has the layer given and its mag within rel of the one given.
::testing::AssertionResult IsNear(const ExtNumber& x, std::int64_t layer, double mag,
                                  double rel = 1e-13) {
  // The layer must match exactly, because mags on different layers are on different scales. A mag
  // of 0 allows no difference at all.
  if (x.Layer() == layer && std::fabs(x.Mag() - mag) <= rel * std::fabs(mag)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "layer " << x.Layer() << " mag " << x.Mag()
                                       << ", expected layer " << layer << " mag " << mag;
}

// Covers signed zeros, subnormals, the extremes, the infinities and a not-a-number. The literal
// 9007199254740993 is not representable, so the test checks whichever double it rounds to.
TEST(ExtNumberTest, EveryKindOfDoubleRoundTripsBitForBit) {
  const double cases[] = {0.0,
                          -0.0,
                          1.0,
                          -1.0,
                          1.0 / 3.0,
                          std::numeric_limits<double>::denorm_min(),
                          -std::numeric_limits<double>::denorm_min(),
                          DBL_MIN,
                          DBL_MIN / 3.0,
                          kMax,
                          -kMax,
                          9007199254740992.0,
                          9007199254740993.0,
                          -123456789.0,
                          1e-300,
                          kInf,
                          -kInf,
                          std::numeric_limits<double>::quiet_NaN()};
  for (double d : cases) {
    const ExtNumber x(d);
    EXPECT_TRUE(x.FitsDouble()) << d;
    EXPECT_EQ(Bits(x.ToDouble()), Bits(d)) << d;
    EXPECT_EQ(x.IsNegative(), std::signbit(d)) << d;
  }
}

// The four skips follow the fast paths of Sum, Product and Quotient. A finite product that
// overflows (1e300 * 1e300) or a non-zero product that underflows (3e-310 * 1e-300) leaves layer
// 0, and so do the matching quotients. Sums are not filtered: the largest finite sum here, 1e300 +
// 1e300, stays finite.
TEST(ExtNumberTest, OperationsWithinTheDoublesAreTheDoubleOperations) {
  const double values[] = {0.0, -0.0, 1.5, -2.25, 1e-300, 3e-310, 1e300, -7.0, kInf, -kInf};
  for (double a : values) {
    for (double b : values) {
      const double sum = a + b, product = a * b, quotient = a / b;
      // Only results that stay doubles: overflows and underflows go wider.
      if (std::isfinite(a) && std::isfinite(b) && std::isinf(product)) continue;
      if (product == 0.0 && a != 0.0 && b != 0.0) continue;
      if (std::isfinite(a) && b != 0.0 && std::isinf(quotient)) continue;
      if (quotient == 0.0 && a != 0.0 && std::isfinite(b)) continue;
      EXPECT_EQ(Bits((ExtNumber(a) + ExtNumber(b)).ToDouble()), Bits(sum)) << a << " + " << b;
      EXPECT_EQ(Bits((ExtNumber(a) - ExtNumber(b)).ToDouble()), Bits(a - b)) << a << " - " << b;
      EXPECT_EQ(Bits((ExtNumber(a) * ExtNumber(b)).ToDouble()), Bits(product)) << a << " * " << b;
      EXPECT_EQ(Bits((ExtNumber(a) / ExtNumber(b)).ToDouble()), Bits(quotient)) << a << " / " << b;
    }
  }
  // Division by zero stays on layer 0 as in doubles: Quotient keeps an infinite result whenever b
  // is 0.
  EXPECT_TRUE((ExtNumber(0.0) / ExtNumber(0.0)).IsNaN());
  EXPECT_EQ((ExtNumber(1.0) / ExtNumber(0.0)).ToDouble(), kInf);
  EXPECT_EQ((ExtNumber(-1.0) / ExtNumber(0.0)).ToDouble(), -kInf);
}

// Tower(1, 2) is 10^2, Tower(2, 1) is 10^10^1 and Tower(-1, 2) is 1/10^2, so all three fit a
// double and come down to layer 0.
TEST(ExtNumberTest, CanonicalFormKeepsDoublesOnLayerZero) {
  EXPECT_EQ(Tower(1, 2.0).Layer(), 0);
  EXPECT_EQ(Tower(1, 2.0).ToDouble(), 100.0);
  EXPECT_EQ(Tower(2, 1.0).ToDouble(), 1e10);
  EXPECT_EQ(Tower(-1, 2.0).ToDouble(), 0.01);
  // 10^10^10^0.5: 10^0.5, 10^3.16 = 1453, then 10^1453 stays on layer 1.
  EXPECT_TRUE(IsNear(Tower(3, 0.5), 1, std::pow(10.0, std::sqrt(10.0))));
  // The same value written two ways has one form.
  EXPECT_TRUE(Tower(3, 2.0).IsIdentical(Tower(2, 100.0)));
  // The reciprocal tower follows the same rule downwards: 1/10^10^10^2 and 1/10^10^100 share one
  // form.
  EXPECT_TRUE(Tower(-3, 2.0).IsIdentical(Tower(-2, 100.0)));
  // A layer past kMaxLayer saturates. Even the extreme int64 layers with an infinite mag give an
  // infinity upwards and a zero downwards.
  EXPECT_EQ(Tower(ExtNumber::kMaxLayer + 1, 400.0).ToDouble(), kInf);
  EXPECT_EQ(Tower(std::numeric_limits<std::int64_t>::max(), kInf).ToDouble(), kInf);
  EXPECT_EQ(Tower(std::numeric_limits<std::int64_t>::min(), kInf).ToDouble(), 0.0);
  // Underflow keeps the sign: a negative value below the bottom gives -0.0.
  EXPECT_EQ(Bits(Tower(-ExtNumber::kMaxLayer - 1, 400.0, true).ToDouble()), Bits(-0.0));
}

TEST(ExtNumberTest, ArithmeticAcrossTheTopOfTheDoubles) {
  const ExtNumber max(kMax);
  // Just above: one more decade or a doubling moves to layer 1.
  const ExtNumber tenMax = max * 10.0;
  // 10 * DBL_MAX is 10^(kLog10Max + 1), so the mag is one decade above the layer 1 bound.
  EXPECT_TRUE(IsNear(tenMax, 1, kLog10Max + 1.0));
  EXPECT_TRUE(IsNear(max + max, 1, kLog10Max + std::log10(2.0)));
  EXPECT_TRUE(IsNear(-max - max, 1, kLog10Max + std::log10(2.0)));
  EXPECT_TRUE((-max - max).IsNegative());
  // And back down, to within the digits the exponent took.
  const double back = (tenMax / 10.0).ToDouble();
  // The tolerance of 3e-13 allows for the digits the exponent of about 309 takes from mag's
  // roughly 16.
  EXPECT_NEAR(back / kMax, 1.0, 3e-13);
  EXPECT_NEAR(((max + max) - max).ToDouble() / kMax, 1.0, 3e-13);
  // Zeros, infinities and not-a-number combine with layer 1 values by the double rules.
  EXPECT_EQ((tenMax - tenMax).ToDouble(), 0.0);
  EXPECT_EQ((tenMax * 0.0).ToDouble(), 0.0);
  EXPECT_TRUE((tenMax * kInf).IsInf());
  EXPECT_TRUE((tenMax * 0.0 * kInf).IsNaN());
  EXPECT_TRUE((kInf - tenMax).IsInf());
  EXPECT_EQ((tenMax / kInf).ToDouble(), 0.0);
  // A small term against a huge one is lost, as in doubles.
  EXPECT_TRUE((tenMax + 1e292).IsIdentical(tenMax));
  // tenMax + 1e307 = tenMax * (1 + 1e307 / (10 * DBL_MAX)), so log10(1 + 1e306 / DBL_MAX) is added
  // to the mag.
  EXPECT_TRUE(IsNear(tenMax + 1e307, 1, std::log10(1.0 + 1e306 / kMax) + kLog10Max + 1.0, 1e-14));
  // Products and quotients of huge values.
  EXPECT_TRUE(IsNear(tenMax * tenMax, 1, 2.0 * (kLog10Max + 1.0)));
  EXPECT_TRUE(IsNear(tenMax / 1e-300, 1, kLog10Max + 301.0));
  EXPECT_NEAR((tenMax / tenMax).ToDouble(), 1.0, 1e-15);
  EXPECT_NEAR((tenMax / (max * 100.0)).ToDouble(), 0.1, 1e-13);
}

TEST(ExtNumberTest, ArithmeticAcrossTheBottomOfTheDoubles) {
  // 1e-300 * 1e-300 = 10^-600: layer -1 with mag 600, since a negative layer stores the
  // reciprocal's exponent.
  const ExtNumber tiny = ExtNumber(1e-300) * 1e-300;
  EXPECT_TRUE(IsNear(tiny, -1, 600.0));
  EXPECT_FALSE(tiny.IsZero());
  EXPECT_GT(tiny, 0.0);
  EXPECT_LT(tiny, std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(tiny.ToDouble(), 0.0);
  EXPECT_NEAR((tiny * 1e300).ToDouble(), 1e-300, 1e-312);
  EXPECT_NEAR((tiny / 1e-300).ToDouble(), 1e-300, 1e-312);
  EXPECT_TRUE(IsNear(ExtNumber(1e-300) / 1e300, -1, 600.0));
  // 2e-600 = 1/10^(600 - log10 2): within a negative layer, a larger value has a smaller mag.
  EXPECT_TRUE(IsNear(tiny + tiny, -1, 600.0 - std::log10(2.0)));
  EXPECT_EQ((tiny - tiny).ToDouble(), 0.0);
  // Against a double a value below the doubles is lost, even a subnormal.
  const double sub = std::numeric_limits<double>::denorm_min();
  // The subnormal is returned with its exact bits, because the layer -1 term is far below its last
  // place.
  EXPECT_EQ(Bits((ExtNumber(sub) + tiny).ToDouble()), Bits(sub));
  EXPECT_EQ((ExtNumber(1.0) - tiny).ToDouble(), 1.0);
  // A subnormal product of doubles stays the double's subnormal.
  EXPECT_EQ(Bits((ExtNumber(1e-300) * 1e-20).ToDouble()), Bits(1e-300 * 1e-20));
  EXPECT_TRUE((ExtNumber(-1e-300) * 1e-300).IsNegative());
  // The product is negative on layer -1, and saturating it gives -0.0, not +0.0.
  EXPECT_EQ(Bits((ExtNumber(-1e-300) * 1e-300).ToDouble()), Bits(-0.0));
}

TEST(ExtNumberTest, LayersTwoAndAbove) {
  // Exp10(100) is 1e100 on layer 0, and the next Exp10 lifts it to layer 1 with mag 1e100.
  const ExtNumber googolplex = Exp10(Exp10(100.0));
  EXPECT_TRUE(IsNear(googolplex, 1, 1e100));
  // Each Exp10 adds a layer: 10^400 is layer 1, mag 400, so the third Exp10 reaches layer 3, mag
  // 400.
  const ExtNumber high = Exp10(Exp10(Exp10(400.0)));  // 10^10^10^400
  EXPECT_TRUE(IsNear(high, 3, 400.0));
  // 10^300 fits a double, so this tower stops one layer lower: layer 2, mag 1e300.
  EXPECT_TRUE(IsNear(Exp10(Exp10(Exp10(300.0))), 2, 1e300));
  // Sums and products: the smaller operand vanishes, equal ones cancel.
  EXPECT_TRUE((high + googolplex).IsIdentical(high));
  EXPECT_TRUE((high * googolplex).IsIdentical(high));
  // Squaring doubles the top exponent 10^10^400. That moves the layer 3 mag by about 0.3/10^400,
  // far below its last place.
  EXPECT_TRUE((high * high).IsIdentical(high));
  EXPECT_EQ((high - high).ToDouble(), 0.0);
  EXPECT_TRUE((googolplex / high).ToDouble() == 0.0);
  // The quotient is about 1/high, so it lands on the mirror layer -3 and saturates to 0.
  EXPECT_EQ((googolplex / high).Layer(), -3);
  // Across layers 1 and 2: (10^DBL_MAX)^10 = 10^10^(log10 DBL_MAX + 1).
  const ExtNumber topOfOne = Exp10(kMax);
  EXPECT_TRUE(IsNear(topOfOne, 1, kMax));
  // (10^DBL_MAX)^10 = 10^(10 * DBL_MAX), and 10 * DBL_MAX is itself 10^(kLog10Max + 1), giving
  // layer 2.
  const ExtNumber pastOne = Pow(topOfOne, 10.0);
  EXPECT_TRUE(IsNear(pastOne, 2, kLog10Max + 1.0));
  // The looser 1e-12 allows for the digits lost crossing from layer 2 back to layer 1.
  EXPECT_TRUE(IsNear(Pow(pastOne, 0.1), 1, kMax, 1e-12));
  // Each Log10 drops one layer: first to 10 * DBL_MAX on layer 1, then to kLog10Max + 1 on layer
  // 0.
  EXPECT_TRUE(IsNear(Log10(pastOne), 1, kLog10Max + 1.0));
  EXPECT_NEAR(Log10(Log10(pastOne)).ToDouble(), kLog10Max + 1.0, 1e-12);
}

TEST(ExtNumberTest, TheTopAndPastIt) {
  const ExtNumber top = ExtNumber::Largest();
  EXPECT_EQ(top.Layer(), ExtNumber::kMaxLayer);
  EXPECT_TRUE(top.IsFinite());
  // Multiplying the largest value by 10, or squaring it, changes its top mag by less than its last
  // place, so the fields stay the same.
  EXPECT_TRUE((top * 10.0).IsIdentical(top));
  EXPECT_TRUE((top * top).IsIdentical(top));
  EXPECT_TRUE(Pow(top, 2.0).IsIdentical(top));
  // One more ten is past the top: overflow.
  EXPECT_TRUE(Exp10(top).IsInf());
  EXPECT_TRUE(Pow(10.0, top).IsInf());
  EXPECT_EQ(ClassifyPow(10.0, top, Pow(10.0, top)), PowFailure::kOverflow);
  EXPECT_TRUE(Pow(top, top).IsInf());
  EXPECT_TRUE(Exp(top).IsInf());
  // A layer below the top is still fine.
  const ExtNumber below = Tower(ExtNumber::kMaxLayer - 1, 1e10);
  EXPECT_EQ(Exp10(below).Layer(), ExtNumber::kMaxLayer);
  EXPECT_EQ(ClassifyPow(10.0, below, Pow(10.0, below)), PowFailure::kNone);
  // The reciprocal: the bottom, and past it underflow.
  const ExtNumber bottom = ExtNumber::SmallestPositive();
  EXPECT_GT(bottom, 0.0);
  EXPECT_EQ(bottom.Layer(), -ExtNumber::kMaxLayer);
  // The product of the two reciprocal extremes is close to 1 within 1e-12.
  EXPECT_NEAR((bottom * top).ToDouble(), 1.0, 1e-12);
  EXPECT_TRUE((1.0 / top).IsIdentical(bottom));
  // 10^-top would need layer -(kMaxLayer + 1), so the result underflows to zero.
  const ExtNumber under = Pow(10.0, -top);
  EXPECT_TRUE(under.IsZero());
  EXPECT_EQ(ClassifyPow(10.0, -top, under), PowFailure::kUnderflow);
}

TEST(ExtNumberTest, PowOfHugeBasesAndExponents) {
  // 2^1000000 = 10^301029.995663981...
  EXPECT_TRUE(IsNear(Pow(2.0, 1e6), 1, 1e6 * std::log10(2.0)));
  // For a negative base, an odd exponent gives a negative result and an even one a positive
  // result.
  EXPECT_TRUE(Pow(-2.0, 1e6 + 1.0).IsNegative());
  EXPECT_FALSE(Pow(-2.0, 1e6).IsNegative());
  EXPECT_TRUE(IsNear(Pow(0.5, 1e6), -1, 1e6 * std::log10(2.0)));
  // 10^10^10 and its tower grouped from the left.
  const ExtNumber tenTen = Pow(10.0, Pow(10.0, 10.0));
  EXPECT_TRUE(IsNear(tenTen, 1, 1e10));
  EXPECT_TRUE(IsNear(Pow(10.0, tenTen), 2, 1e10));
  // A huge base to a fraction: roots come back to the doubles.
  EXPECT_NEAR(Pow(Pow(2.0, 1e6), 1e-6).ToDouble(), 2.0, 1e-12);
  EXPECT_NEAR(Pow(Pow(7.0, 5000.0), 1.0 / 5000.0).ToDouble(), 7.0, 1e-12);
  // A huge base to a huge exponent.
  const ExtNumber huge = Pow(2.0, 1e6);
  // With L = log10 of huge, huge^huge = 10^(L * huge), and L * huge = 10^(log10 L + L). That gives
  // layer 2 with mag L + log10 L.
  EXPECT_TRUE(
      IsNear(Pow(huge, huge), 2, 301029.995663981195 + std::log10(301029.995663981195), 1e-13));
  // Negative exponents and bases.
  EXPECT_TRUE(IsNear(Pow(huge, -1.0), -1, 1e6 * std::log10(2.0)));
  EXPECT_TRUE(IsNear(Pow(-huge, 3.0), 1, 3e6 * std::log10(2.0)));
  EXPECT_TRUE(Pow(-huge, 3.0).IsNegative());
  EXPECT_FALSE(Pow(-2.0, huge).IsNegative());  // every huge exponent is even
  // huge * 1.5 still exceeds 2^53, so it counts as an even integer and the result is a number, not
  // not-a-number.
  EXPECT_TRUE(Pow(-2.0, huge * 1.5).IsFinite());
}

// The table extends the std::pow special cases to layered operands. x^0 and 1^y give 1 even for a
// not-a-number. A negative base with a non-integer exponent, however tiny, gives not-a-number. A
// zero base with a negative exponent gives an infinity, signed for -0 with an odd exponent.
// -inf^huge is +inf because huge is even.
TEST(ExtNumberTest, PowSpecialCasesAndFailureClasses) {
  const ExtNumber huge = Pow(10.0, 1000.0);
  const ExtNumber tiny = 1.0 / huge;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    ExtNumber base, exponent;
    double expected;  // a double result or a marker below
    PowFailure failure;
  };
  const Case cases[] = {
      {huge, 0.0, 1.0, PowFailure::kNone},
      {1.0, huge, 1.0, PowFailure::kNone},
      {1.0, nan, 1.0, PowFailure::kNone},
      {nan, 0.0, 1.0, PowFailure::kNone},
      {-huge, 0.5, nan, PowFailure::kIllegalArgument},
      {-2.0, 0.5, nan, PowFailure::kIllegalArgument},
      {-2.0, tiny, nan, PowFailure::kIllegalArgument},
      {0.0, -huge, kInf, PowFailure::kDivisionByZero},
      {0.0, -1.0, kInf, PowFailure::kDivisionByZero},
      {-0.0, -3.0, -kInf, PowFailure::kDivisionByZero},
      {0.0, huge, 0.0, PowFailure::kNone},
      {0.0, tiny, 0.0, PowFailure::kNone},
      {huge, kInf, kInf, PowFailure::kNone},
      {tiny, kInf, 0.0, PowFailure::kNone},
      {huge, -kInf, 0.0, PowFailure::kNone},
      {kInf, tiny, kInf, PowFailure::kNone},
      {kInf, -huge, 0.0, PowFailure::kNone},
      {-kInf, huge, kInf, PowFailure::kNone},
      {huge, nan, nan, PowFailure::kNone},
      {nan, huge, nan, PowFailure::kNone},
      {10.0, -huge, 0.0, PowFailure::kNone},  // not zero: checked below
      {huge, huge, kInf, PowFailure::kNone},  // not infinite: checked below
  };
  for (const Case& c : cases) {
    const ExtNumber r = Pow(c.base, c.exponent);
    if (c.failure != PowFailure::kNone) {
      EXPECT_EQ(ClassifyPow(c.base, c.exponent, r), c.failure);
    }
    // Only layer 0 results are compared with the table. The last two rows land off layer 0 and are
    // checked by layer below.
    if (!r.FitsDouble()) continue;
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(r.IsNaN());
    } else {
      EXPECT_EQ(r.ToDouble(), c.expected);
      EXPECT_EQ(std::signbit(r.ToDouble()), std::signbit(c.expected));
    }
  }
  // 10^-10^1000 is layer -2, and huge^huge = 10^(1000 * 10^1000) is layer 2.
  EXPECT_EQ(Pow(10.0, -huge).Layer(), -2);
  EXPECT_EQ(Pow(huge, huge).Layer(), 2);
  // Within the doubles the classes are the double pow's.
  EXPECT_EQ(ClassifyPow(10.0, 400.0, kInf), PowFailure::kOverflow);
  EXPECT_EQ(ClassifyPow(10.0, -400.0, 0.0), PowFailure::kUnderflow);
  EXPECT_EQ(ClassifyPow(10.0, 400.0, Pow(10.0, 400.0)), PowFailure::kNone);
  EXPECT_EQ(ClassifyPow(10.0, -400.0, Pow(10.0, -400.0)), PowFailure::kNone);
  EXPECT_EQ(ClassifyPow(kInf, 2.0, Pow(kInf, 2.0)), PowFailure::kNone);
}

TEST(ExtNumberTest, LogarithmsOfHugeAndTinyValues) {
  const ExtNumber a = Pow(10.0, 1e6);
  // Log10 of 10^1e6 drops to layer 0 and gives exactly 1e6.
  EXPECT_EQ(Log10(a).ToDouble(), 1e6);
  EXPECT_NEAR(Log(a).ToDouble(), 1e6 * std::log(10.0), 1e-9);
  EXPECT_EQ(Log10(1.0 / a).ToDouble(), -1e6);
  const ExtNumber b = Exp10(Exp10(1e6));
  EXPECT_TRUE(Log10(b).IsIdentical(Exp10(1e6)));
  // ln b = ln 10 * 10^1e6 = 10^(1e6 + log10 ln 10), which is still on layer 1. The log of the
  // reciprocal has the same magnitude, negated.
  EXPECT_TRUE(IsNear(Log(b), 1, 1e6 + std::log10(std::log(10.0))));
  EXPECT_TRUE(IsNear(Log(1.0 / b), 1, 1e6 + std::log10(std::log(10.0))));
  EXPECT_TRUE(Log(1.0 / b).IsNegative());
  EXPECT_TRUE(Log(-a).IsNaN());
  EXPECT_EQ(Log(0.0).ToDouble(), -kInf);
  EXPECT_EQ(Log(2.0).ToDouble(), std::log(2.0));
  // e^1000 = 10^(1000/ln 10), about 10^434.3, on layer 1. e^-1000 is its reciprocal on layer -1.
  EXPECT_TRUE(IsNear(Exp(1000.0), 1, 1000.0 / std::log(10.0)));
  EXPECT_NEAR(Log(Exp(1000.0)).ToDouble(), 1000.0, 1e-11);
  EXPECT_TRUE(IsNear(Exp(-1000.0), -1, 1000.0 / std::log(10.0)));
  EXPECT_EQ(Exp(2.0).ToDouble(), std::exp(2.0));
  // The square root halves the exponent: 10^1e6 becomes 10^5e5.
  EXPECT_TRUE(IsNear(Sqrt(a), 1, 5e5));
  EXPECT_EQ(Sqrt(2.0).ToDouble(), std::sqrt(2.0));
  EXPECT_TRUE(Sqrt(-a).IsNaN());
}

TEST(ExtNumberTest, ComparisonAcrossLayersAndSigns) {
  const ExtNumber layer1 = Pow(10.0, 400.0);
  const ExtNumber layer1b = Pow(10.0, 401.0);
  const ExtNumber layer2 = Exp10(layer1);
  const ExtNumber layerMinus1 = 1.0 / layer1;
  const ExtNumber layerMinus1b = 1.0 / layer1b;
  const ExtNumber layerMinus2 = 1.0 / layer2;
  // Ascending.
  const std::vector<ExtNumber> order = {-kInf,        -ExtNumber::Largest(),
                                        -layer2,      -layer1b,
                                        -layer1,      -kMax,
                                        -1.0,         -std::numeric_limits<double>::denorm_min(),
                                        -layerMinus1, -layerMinus1b,
                                        -layerMinus2, -ExtNumber::SmallestPositive(),
                                        0.0,          ExtNumber::SmallestPositive(),
                                        layerMinus2,  layerMinus1b,
                                        layerMinus1,  std::numeric_limits<double>::denorm_min(),
                                        1.0,          kMax,
                                        layer1,       layer1b,
                                        layer2,       ExtNumber::Largest(),
                                        kInf};
  // Every pair is checked against the index order, so <, == and >= agree across signs, layers and
  // the two infinities.
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::size_t j = 0; j < order.size(); ++j) {
      EXPECT_EQ(order[i] < order[j], i < j) << i << " " << j;
      EXPECT_EQ(order[i] == order[j], i == j) << i << " " << j;
      EXPECT_EQ(order[i] >= order[j], i >= j) << i << " " << j;
    }
  }
  EXPECT_TRUE(ExtNumber(-0.0) == ExtNumber(0.0));
  const ExtNumber nan = std::numeric_limits<double>::quiet_NaN();
  // A not-a-number is unordered against every value in the list.
  for (const ExtNumber& x : order) {
    EXPECT_FALSE(nan < x);
    EXPECT_FALSE(nan == x);
    EXPECT_FALSE(x >= nan);
  }
}

TEST(ExtNumberTest, IntegralityFollowsTheEngineRule) {
  struct Case {
    ExtNumber x;
    bool integral;
  };
  // 5 + 1e-13 has a fractional part below 1e-12, but 5 - 1e-13 has one near 1. For an infinity the
  // difference is not-a-number, so the test fails. Values off layer 0 count as integral whether
  // huge or tiny.
  const Case cases[] = {
      {5.0, true},
      {5.0 + 1e-13, true},
      {5.0 - 1e-13, false},
      {-5.0, true},
      {0.5, false},
      {1e-13, true},
      {kInf, false},
      {Pow(10.0, 400.0), true},
      {-Pow(10.0, 400.0), true},
      {Pow(10.0, -400.0), true},
      {9007199254740993.0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsIntegral(c.x), c.integral) << c.x.ToDouble();
  // Trunc leaves a layer 1 value unchanged, and gives a tiny negative value a zero with its sign.
  EXPECT_TRUE(Trunc(Pow(10.0, 400.0)).IsIdentical(Pow(10.0, 400.0)));
  EXPECT_EQ(Bits(Trunc(-Pow(10.0, -400.0)).ToDouble()), Bits(-0.0));
  EXPECT_EQ(Trunc(2.5).ToDouble(), 2.0);
}

}  // namespace
}  // namespace vrel
