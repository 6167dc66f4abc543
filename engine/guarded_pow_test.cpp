/*
 * Pins down IsIntegral's one-sided tolerance and which results GuardedPow for doubles returns. It
 * also covers which results become an Exept, checking the name, the raw result and both arguments
 * it carries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/engine.h"

namespace vrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Same double, NaN matching NaN.
bool Same(double a, double b) {
  // Plain == fails for NaN, so two NaNs are taken as equal here.
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

TEST(IsIntegral, TestIsOneSided) {
  const struct {
    double x;
    bool integral;
  } cases[] = {
      {5.0, true},           {5.0 + 1e-13, true}, {5.0 - 1e-13, false}, {-5.0 - 1e-13, true},
      {-5.0 + 1e-13, false}, {0.0, true},         {-0.0, true},         {1e-13, true},
      {0.5, false},          {-3.0, true},        {1e300, true},        {2147483648.0, true},
      {kInf, false},         {-kInf, false},      {kNaN, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsIntegral(c.x), c.integral) << c.x;
}

// Infinite or NaN arguments are never reported. An infinite exponent can give infinity or zero,
// and NaN ^ 0 and 1 ^ NaN give 1 from pow itself.
TEST(GuardedPow, ReturnsEveryResultThatIsNoFailure) {
  const struct {
    double base;
    double exponent;
    double result;
  } cases[] = {
      {2, 10, 1024},      {-2, 3, -8},
      {0, 0, 1},          {0, 3, 0},
      {-0.0, 3, -0.0},    {2, -1074, 4.9406564584124654e-324},  // subnormal, not an underflow
      {kInf, 2, kInf},                                          // infinite argument: no overflow
      {2, kInf, kInf},    {0.5, kInf, 0},                       // infinite exponent: no underflow
      {-kInf, 0.5, kInf}, {kNaN, 2, kNaN},                      // not-a-number in, not-a-number out
      {kNaN, 0, 1},       {1, kNaN, 1},
      {-8, kInf, kInf},
  };
  for (const auto& c : cases) {
    double got = 0;
    ASSERT_NO_THROW(got = GuardedPow(c.base, c.exponent)) << c.base << " ^ " << c.exponent;
    EXPECT_TRUE(Same(got, c.result)) << c.base << " ^ " << c.exponent << " = " << got;
    // A separate sign check, because == treats -0.0 and 0.0 as equal, so 0 ^ 3 and -0.0 ^ 3 would
    // otherwise pass alike.
    EXPECT_EQ(std::signbit(got), std::signbit(c.result)) << c.base << " ^ " << c.exponent;
  }
}

// -10 ^ 401 overflows to -inf and -1e-200 ^ 3 underflows to -0.0, and the Exept keeps that signed
// raw result. 0 ^ -inf counts as division by zero even though its exponent is infinite.
TEST(GuardedPow, ClassifiesFailuresAndCarriesTheArguments) {
  const struct {
    double base;
    double exponent;
    const char* message;
    double value;
  } cases[] = {
      {-8, 0.5, "not-real", kNaN},          {-2, -0.125, "not-real", kNaN},
      {0, -1, "division-by-zero", kInf},    {-0.0, -1, "division-by-zero", -kInf},
      {0, -0.5, "division-by-zero", kInf},  {0, -kInf, "division-by-zero", kInf},
      {10, 400, "overflow", kInf},          {-10, 401, "overflow", -kInf},
      {19683, 387420489, "overflow", kInf}, {10, -400, "underflow", 0},
      {0.5, 2000, "underflow", 0},          {2, -1075, "underflow", 0},
      {-1e-200, 3, "underflow", -0.0},
  };
  for (const auto& c : cases) {
    try {
      GuardedPow(c.base, c.exponent);
      ADD_FAILURE() << c.base << " ^ " << c.exponent << " did not throw";
    } catch (const Exept& e) {
      EXPECT_EQ(std::string(EngineErrorName(e.m_error)), c.message)
          << c.base << " ^ " << c.exponent;
      // Compared with Same, as the not-real rows carry NaN.
      EXPECT_TRUE(Same(e.m_value, c.value)) << c.base << " ^ " << c.exponent;
      EXPECT_EQ(e.m_firstArg, c.base);
      EXPECT_EQ(e.m_secondArg, c.exponent);
    }
  }
}

}  // namespace
}  // namespace vrel
