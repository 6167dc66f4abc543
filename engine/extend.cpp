// Ranks between the integers: a linear mix of the neighbouring operations
// between ranks 0.5 and 2, a weighted geometric mean from rank 2 upwards.
#include <cmath>

#include "engine/engine.h"

namespace vrel {

void ExtendHalfToOne(OperandSequence& seq) {
  const double r = seq[3];
  const double p1 = seq[0];
  const double p2 = seq[2];
  // A rank 0.g in [0.5, 1) is read as 1 / (1.b): b = 1 at division, 0 at addition.
  const double b = 1.0 / r - 1.0;
  seq[0] = (p1 + p2) * (1.0 - b) + (p1 / p2) * b;
}

void ExtendOneToTwo(OperandSequence& seq) {
  const double r = seq[3];
  const double p1 = seq[0];
  const double p2 = seq[2];
  const double f = r - std::trunc(r);  // keeps the sign of the rank
  seq[0] = (p1 + p2) * (1.0 - f) + f * p1 * p2;
}

void ExtendGeometric(OperandSequence& seq) {
  const double r = seq[3];
  const double p1 = seq[0];
  const double p2 = seq[2];
  const double n = std::trunc(seq[1]);
  const double f = r - std::trunc(r);
  OperandSequence lower{p1, n, p2, n};
  Evaluate(lower);
  const double l = GuardedPow(lower[0], 1.0 - f);
  OperandSequence upper{p1, n + 1.0, p2, n + 1.0};
  Evaluate(upper);
  seq[0] = GuardedPow(upper[0], f) * l;
}

}  // namespace vrel
