// Inverses: element 0 = R (the known result), element 2 = X (the known
// operand), element 3 = the rank inverted. Logarithms, roots and divisions
// are plain: a bad argument gives an infinity or not-a-number, not a message.
#include <cmath>
#include <limits>

#include "engine/engine.h"

namespace vrel {

int RightInverseHalfToOne(OperandSequence& seq) {
  const double r = seq[3];
  const double x = seq[2];
  const double result = seq[0];
  // (1 - c) Y^2 + ((1 - c) X - R) Y + c X = 0
  const double c = 1.0 / r - 1.0;
  const double linear = (1.0 - c) * x - result;
  const double d = linear * linear - 4.0 * c * (1.0 - c) * x;
  // Only infinite or not-a-number operands give no discriminant; no root
  // can be told then, so the equation counts as unsolved.
  if (std::isnan(d) || d < 0.0) return 0;
  const double twoA = 2.0 * (1.0 - c);
  if (d == 0.0) {
    const double root = (result - (1.0 - c) * x) / twoA;
    seq[0] = root;
    seq[2] = root;
    return 1;
  }
  const double s = std::sqrt(d);
  seq[0] = (result - (1.0 - c) * x + s) / twoA;
  seq[2] = (result - (1.0 - c) * x - s) / twoA;
  return 1;
}

void EqualOperandsOneToTwo(OperandSequence& seq) {
  const double r = seq[3];
  const double result = seq[0];
  // f Y^2 + 2 (1 - f) Y - R = 0; a negative discriminant gives not-a-number.
  const double f = r - 1.0;
  if (f == 0.0) {
    // At rank 1 the equation is linear, 2 Y = R: one root, the other has
    // gone to minus infinity (the limit of the quadratic's roots).
    seq[1] = result / 2.0;
    seq[3] = -std::numeric_limits<double>::infinity();
    return;
  }
  const double s = std::sqrt(4.0 * (1.0 - f) * (1.0 - f) + 4.0 * f * result);
  seq[1] = (2.0 * (f - 1.0) + s) / (2.0 * f);
  seq[3] = (2.0 * (f - 1.0) - s) / (2.0 * f);
}

void LeftInverseHalfToOne(OperandSequence& seq) {
  const double r = seq[3];
  const double x = seq[2];
  const double result = seq[0];
  const double c = 1.0 / r - 1.0;
  seq[0] = (result - (1.0 - c) * x) / (c / x + 1.0 - c);
}

void LeftInverseOneToTwo(OperandSequence& seq) {
  const double r = seq[3];
  const double x = seq[2];
  const double result = seq[0];
  const double f = r - std::trunc(r);
  seq[0] = (result - (1.0 - f) * x) / (f * x + 1.0 - f);
}

void LeftInverseTwoToThree(OperandSequence& seq) {
  const double r = seq[3];
  const double x = seq[2];
  const double result = seq[0];
  const double f = r - std::trunc(r);
  seq[0] = GuardedPow(result / GuardedPow(x, 1.0 - f), 1.0 / (f * x + 1.0 - f));
}

void LeftInverseThree(OperandSequence& seq) {
  const double x = seq[2];
  seq[0] = GuardedPow(std::fabs(seq[0]), 1.0 / x);
}

void RightInverseThree(OperandSequence& seq) {
  const double x = seq[2];
  seq[0] = std::log10(seq[0]) / std::log10(x);
}

void RightInverseFour(OperandSequence& seq) {
  const double x = seq[2];
  seq[0] = std::log10(std::log10(seq[0]) / std::log10(x)) / std::log10(x) + 1.0;
}

}  // namespace vrel
