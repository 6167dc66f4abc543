// Whatever numbers reach the engine, every routine returns a value or throws
// an Exept with one of the engine's messages: never a crash, a hang,
// unbounded growth or a failure the "=" handler cannot show. A sequence too
// short for the routine is the one program fault allowed.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/program_fault.h"

namespace vrel {
namespace {

// Every text the engine throws: Evaluate's own two and the guarded pow's four.
bool IsEngineMessage(std::string_view text) {
  for (const char* known : {"not-implemented", "too-many-steps", "not-real", "division-by-zero",
                            "overflow", "underflow"}) {
    if (text == known) return true;
  }
  return false;
}

TEST(Robustness, AnyNumbersEndInAValueOrAKnownFailure) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double pool[] = {
      0,
      -0.0,
      1,
      -1,
      2,
      -2,
      3,
      4,
      5,
      6,
      7,
      8,
      0.5,
      -0.5,
      1.5,
      -1.5,
      2.5,
      4.5,
      0.25,
      0.8,
      1e-13,
      1 + 1e-13,
      5 - 1e-13,
      1e-300,
      -1e-300,
      5e-324,
      1e15,
      -1e15,
      1e300,
      -1e300,
      1e308,
      -1e308,
      1.7976931348623157e308,
      inf,
      -inf,
      nan,
      2147483647,
      9007199254740992.0,
      1.0001,
      0.999,
      1.01,
      -8,
      1e6,
  };
  const Routine routines[] = {Evaluate,
                              ExtendHalfToOne,
                              ExtendOneToTwo,
                              ExtendGeometric,
                              LeftInverseHalfToOne,
                              LeftInverseOneToTwo,
                              LeftInverseTwoToThree,
                              LeftInverseThree,
                              RightInverseThree,
                              RightInverseFour,
                              EqualOperandsOneToTwo};
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
  std::uniform_int_distribution<std::size_t> length(0, 6);
  std::uniform_int_distribution<std::size_t> which(0, std::size(routines));
  std::uniform_int_distribution<int> coin(0, 3);
  std::uniform_real_distribution<double> small(-10.0, 10.0);
  for (int i = 0; i < 20000; ++i) {
    OperandSequence seq;
    const std::size_t n = length(random);
    std::string shown;
    for (std::size_t k = 0; k < n; ++k) {
      seq.Append(coin(random) == 0 ? small(random) : pool[pick(random)]);
      shown += std::to_string(seq[k]) + " ";
    }
    const std::size_t r = which(random);
    try {
      if (r == std::size(routines)) {
        RightInverseHalfToOne(seq);
      } else {
        routines[r](seq);
      }
      EXPECT_FALSE(seq.empty()) << "routine " << r << " on " << shown << "left no value";
    } catch (const Exept& e) {
      EXPECT_TRUE(IsEngineMessage(std::string(EngineErrorName(e.m_error))))
          << "routine " << r << " on " << shown << "threw \""
          << std::string(EngineErrorName(e.m_error)) << "\"";
    } catch (const ProgramFault&) {
      EXPECT_LT(n, 4u) << "routine " << r << " on " << shown << "read outside the sequence";
    } catch (...) {
      ADD_FAILURE() << "routine " << r << " on " << shown << "threw something else";
    }
  }
}

}  // namespace
}  // namespace vrel
