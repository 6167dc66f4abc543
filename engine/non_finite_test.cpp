#include "engine/non_finite.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/ext_number.h"
#include "engine/number_ops.h"

namespace vrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

template <typename T>
NonFiniteCause CauseOf(const std::function<T()>& steps) {
  const NonFiniteWatch watch;
  static_cast<void>(steps());
  return watch.First();
}

// Each step that makes an infinity or a not-a-number from finite values,
// for doubles that track their steps and for extended numbers alike; the
// first step counts, and a step on values already infinite makes none.
template <typename T>
void ExpectCauses() {
  using enum NonFiniteCause;
  using V = num::Tracked<T>;
  const struct {
    const char* name;
    std::function<T()> steps;
    NonFiniteCause cause;
  } cases[] = {
      {"7 / 0", [] { return V(7.0) / 0.0; }, kDivisionByZero},
      {"-7 / 0", [] { return V(-7.0) / 0.0; }, kDivisionByZero},
      {"0 / 0", [] { return V(0.0) / 0.0; }, kZeroByZero},
      {"log10 0", [] { return num::Log10(V(0.0)); }, kDivisionByZero},
      {"log10 -2", [] { return num::Log10(V(-2.0)); }, kNotDefined},
      {"base-1 logarithm", [] { return num::Log10(V(8.0)) / num::Log10(V(1.0)); }, kDivisionByZero},
      {"sqrt -4", [] { return num::Sqrt(V(-4.0)); }, kNotDefined},
      {"1 / 0 - 1 / 0", [] { return V(1.0) / 0.0 - V(1.0) / 0.0; }, kDivisionByZero},
      {"0 * (1 / 0)", [] { return V(0.0) * (V(1.0) / 0.0); }, kDivisionByZero},
      {"finite steps", [] { return V(3.0) * 4.0 - V(2.0) / 8.0; }, kNone},
      {"inf - inf of given infinities", [] { return V(kInf) - kInf; }, kNotDefined},
      {"inf * 2 of a given infinity", [] { return V(kInf) * 2.0; }, kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(CauseOf(c.steps), c.cause) << c.name;
}

TEST(NonFiniteTest, StepsNoteWhatTheyMade) {
  ExpectCauses<double>();
  ExpectCauses<ExtNumber>();
}

// Too large is past the largest double for doubles; for extended numbers
// 1e200 * 1e200 is a value (their powers say when they overflow).
TEST(NonFiniteTest, TooLargeIsPastTheNumberType) {
  using enum NonFiniteCause;
  using D = num::Tracked<double>;
  EXPECT_EQ(CauseOf<double>([] { return D(1e200) * 1e200; }), kTooLarge);
  EXPECT_EQ(CauseOf<double>([] { return D(1.5e308) + 1.5e308; }), kTooLarge);
  EXPECT_EQ(CauseOf<double>([] { return D(1e300) / 1e-10; }), kTooLarge);
  // Then infinity minus infinity: the overflow came first.
  EXPECT_EQ(CauseOf<double>([] { return D(1e200) * 1e200 - D(1e200) * 1e200; }), kTooLarge);
  EXPECT_EQ(CauseOf<ExtNumber>([] { return ExtNumber(1e200) * 1e200; }), kNone);
}

// A watch inside another hands its cause out, unless the outer one had one.
TEST(NonFiniteTest, InnerWatchHandsItsCauseOut) {
  using D = num::Tracked<double>;
  {
    const NonFiniteWatch outer;
    {
      const NonFiniteWatch inner;
      static_cast<void>(D(0.0) / 0.0);
      EXPECT_EQ(inner.First(), NonFiniteCause::kZeroByZero);
    }
    EXPECT_EQ(outer.First(), NonFiniteCause::kZeroByZero);
  }
  const NonFiniteWatch outer;
  static_cast<void>(D(1.0) / 0.0);
  {
    const NonFiniteWatch inner;
    static_cast<void>(D(0.0) / 0.0);
  }
  EXPECT_EQ(outer.First(), NonFiniteCause::kDivisionByZero);
}

}  // namespace
}  // namespace vrel
