/*
 * Links nested NonFiniteWatch objects per thread through m_outer, with g_watch pointing at the
 * innermost; the Note functions turn what a non-finite step saw into a cause, kept only as that
 * watch's first.
 */
#include "engine/non_finite.h"

namespace vrel {

namespace {
thread_local NonFiniteWatch* g_watch = nullptr;
}  // namespace

NonFiniteWatch::NonFiniteWatch() : m_outer(g_watch) {
  g_watch = this;
}

NonFiniteWatch::~NonFiniteWatch() {
  g_watch = m_outer;
  // g_watch is restored first, so this call reaches the outer watch, which keeps the cause only if
  // it had none.
  NoteNonFinite(m_first);
}

void NoteNonFinite(NonFiniteCause cause) {
  if (g_watch != nullptr && g_watch->m_first == NonFiniteCause::kNone) g_watch->m_first = cause;
}

void NoteStep(Step step, StepOperand a, StepOperand b, bool resultNaN) {
  if (a.nan || b.nan) return;  // made before this step
  if (a.finite && b.finite) {
    // From finite operands, only a zero divisor gives a division cause; any other non-finite
    // result is an overflow.
    if (step == Step::kDivide && b.zero) {
      NoteNonFinite(a.zero ? NonFiniteCause::kZeroByZero : NonFiniteCause::kDivisionByZero);
    } else {
      NoteNonFinite(NonFiniteCause::kTooLarge);
    }
  } else if (resultNaN) {
    // Infinity minus infinity, 0 times infinity, infinity over infinity.
    NoteNonFinite(NonFiniteCause::kNotDefined);
  }
}

void NoteLogarithm(bool zero, bool negative) {
  if (zero) {
    NoteNonFinite(NonFiniteCause::kDivisionByZero);
  } else if (negative) {
    NoteNonFinite(NonFiniteCause::kNotDefined);
  }
}

void NoteSquareRoot(bool negative) {
  if (negative) NoteNonFinite(NonFiniteCause::kNotDefined);
}

}  // namespace vrel
