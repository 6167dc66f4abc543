// Where an infinity or a not-a-number first came from. "=" shows a "?" in
// place of such a result with a message naming the first step that made
// it; the steps note themselves here as they compute (the arithmetic of the
// extended numbers and of TrackedDouble), so the cause is never guessed
// from the operands afterwards.
#pragma once

#include <cmath>
#include <cstdint>

namespace vrel {

enum class NonFiniteCause : std::uint8_t {
  kNone,
  kDivisionByZero,  // x / 0 with x not 0, the logarithm of 0
  kTooLarge,        // a finite value beyond the number type
  kZeroByZero,      // 0 / 0
  kNotDefined,      // infinity minus infinity, 0 times infinity, a root of a negative number
};

enum class Step : std::uint8_t { kAdd, kMultiply, kDivide };

// What a step needs to know of an operand.
struct StepOperand {
  bool finite;
  bool nan;
  bool zero;
};

// Keeps the first cause noted while it lives on this thread. A watch inside
// another hands its cause on when it ends, unless the outer one had one.
class NonFiniteWatch {
 public:
  NonFiniteWatch();
  ~NonFiniteWatch();
  NonFiniteWatch(const NonFiniteWatch&) = delete;
  NonFiniteWatch& operator=(const NonFiniteWatch&) = delete;

  NonFiniteCause First() const { return m_first; }

 private:
  friend void NoteNonFinite(NonFiniteCause cause);
  NonFiniteCause m_first = NonFiniteCause::kNone;
  NonFiniteWatch* m_outer;
};

// A cause, kept when the watch of this thread has none yet.
void NoteNonFinite(NonFiniteCause cause);
// A step whose result is not finite: notes what it made from its operands
// (nothing when an operand was already the infinity or not-a-number).
void NoteStep(Step step, StepOperand a, StepOperand b, bool resultNaN);
// A logarithm or square root of x whose result is not finite.
void NoteLogarithm(bool zero, bool negative);
void NoteSquareRoot(bool negative);

inline StepOperand OperandOf(double x) {
  return {std::isfinite(x), std::isnan(x), x == 0.0};
}

// A double whose arithmetic notes the step that first makes an infinity or
// a not-a-number. The engine's routines compute with it in the classic
// range; it converts back to double wherever a double is stored.
class TrackedDouble {
 public:
  constexpr TrackedDouble(double value = 0.0) : m_value(value) {}  // NOLINT
  constexpr operator double() const { return m_value; }            // NOLINT

  TrackedDouble operator-() const { return -m_value; }

  friend TrackedDouble operator+(TrackedDouble a, TrackedDouble b) {
    return Checked(Step::kAdd, a.m_value, b.m_value, a.m_value + b.m_value);
  }
  friend TrackedDouble operator-(TrackedDouble a, TrackedDouble b) {
    return Checked(Step::kAdd, a.m_value, -b.m_value, a.m_value - b.m_value);
  }
  friend TrackedDouble operator*(TrackedDouble a, TrackedDouble b) {
    return Checked(Step::kMultiply, a.m_value, b.m_value, a.m_value * b.m_value);
  }
  friend TrackedDouble operator/(TrackedDouble a, TrackedDouble b) {
    return Checked(Step::kDivide, a.m_value, b.m_value, a.m_value / b.m_value);
  }
  // Mixed with plain doubles (literals), so that no built-in operator competes.
#define VREL_TRACKED_MIXED(op)                                  \
  friend TrackedDouble operator op(TrackedDouble a, double b) { \
    return a op TrackedDouble(b);                               \
  }                                                             \
  friend TrackedDouble operator op(double a, TrackedDouble b) { \
    return TrackedDouble(a) op b;                               \
  }
  VREL_TRACKED_MIXED(+)
  VREL_TRACKED_MIXED(-)
  VREL_TRACKED_MIXED(*)
  VREL_TRACKED_MIXED(/)
#undef VREL_TRACKED_MIXED

 private:
  static double Checked(Step step, double a, double b, double r) {
    if (!std::isfinite(r)) NoteStep(step, OperandOf(a), OperandOf(b), std::isnan(r));
    return r;
  }

  double m_value;
};

}  // namespace vrel
