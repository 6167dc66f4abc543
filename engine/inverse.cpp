// Inverses: element 0 = R (the known result), element 2 = X (the known
// operand), element 3 = the rank inverted. Logarithms, roots and divisions
// are plain: a bad argument gives an infinity or not-a-number, not a message.
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/number_ops.h"

namespace vrel {
namespace {

template <typename T>
int RightHalfToOne(BasicOperandSequence<T>& seq) {
  const num::Tracked<T> r = seq[3];
  const num::Tracked<T> x = seq[2];
  const num::Tracked<T> result = seq[0];
  // (1 - c) Y^2 + ((1 - c) X - R) Y + c X = 0
  const num::Tracked<T> c = 1.0 / r - 1.0;
  const num::Tracked<T> linear = (1.0 - c) * x - result;
  const num::Tracked<T> d = linear * linear - 4.0 * c * (1.0 - c) * x;
  // Only infinite or not-a-number operands give no discriminant; no root
  // can be told then, so the equation counts as unsolved.
  if (num::IsNaN(d) || d < 0.0) return 0;
  const num::Tracked<T> twoA = 2.0 * (1.0 - c);
  if (d == 0.0) {
    const T root = (result - (1.0 - c) * x) / twoA;
    seq[0] = root;
    seq[2] = root;
    return 1;
  }
  const num::Tracked<T> s = num::Sqrt(d);
  seq[0] = (result - (1.0 - c) * x + s) / twoA;
  seq[2] = (result - (1.0 - c) * x - s) / twoA;
  return 1;
}

template <typename T>
void EqualOneToTwo(BasicOperandSequence<T>& seq) {
  const num::Tracked<T> r = seq[3];
  const num::Tracked<T> result = seq[0];
  // f Y^2 + 2 (1 - f) Y - R = 0; a negative discriminant gives not-a-number.
  const num::Tracked<T> f = r - 1.0;
  if (f == 0.0) {
    // At rank 1 the equation is linear, 2 Y = R: one root, the other has
    // gone to minus infinity (the limit of the quadratic's roots).
    seq[1] = result / 2.0;
    seq[3] = -std::numeric_limits<double>::infinity();
    return;
  }
  const num::Tracked<T> s = num::Sqrt(4.0 * (1.0 - f) * (1.0 - f) + 4.0 * f * result);
  seq[1] = (2.0 * (f - 1.0) + s) / (2.0 * f);
  seq[3] = (2.0 * (f - 1.0) - s) / (2.0 * f);
}

template <typename T>
void LeftHalfToOne(BasicOperandSequence<T>& seq) {
  const num::Tracked<T> r = seq[3];
  const num::Tracked<T> x = seq[2];
  const num::Tracked<T> result = seq[0];
  const num::Tracked<T> c = 1.0 / r - 1.0;
  seq[0] = (result - (1.0 - c) * x) / (c / x + 1.0 - c);
}

template <typename T>
void LeftOneToTwo(BasicOperandSequence<T>& seq) {
  const num::Tracked<T> r = seq[3];
  const num::Tracked<T> x = seq[2];
  const num::Tracked<T> result = seq[0];
  const num::Tracked<T> f = r - num::Trunc(r);
  seq[0] = (result - (1.0 - f) * x) / (f * x + 1.0 - f);
}

template <typename T>
void LeftTwoToThree(BasicOperandSequence<T>& seq) {
  const num::Tracked<T> r = seq[3];
  const num::Tracked<T> x = seq[2];
  const num::Tracked<T> result = seq[0];
  const num::Tracked<T> f = r - num::Trunc(r);
  seq[0] = GuardedPow(result / GuardedPow(x, 1.0 - f), 1.0 / (f * x + 1.0 - f));
}

template <typename T>
void LeftThree(BasicOperandSequence<T>& seq) {
  const num::Tracked<T> x = seq[2];
  seq[0] = GuardedPow(num::Fabs(seq[0]), 1.0 / x);
}

template <typename T>
void RightThree(BasicOperandSequence<T>& seq) {
  const num::Tracked<T> x = seq[2];
  seq[0] = num::Log10(num::Tracked<T>(seq[0])) / num::Log10(x);
}

template <typename T>
void RightFour(BasicOperandSequence<T>& seq) {
  const num::Tracked<T> x = seq[2];
  seq[0] = num::Log10(num::Log10(num::Tracked<T>(seq[0])) / num::Log10(x)) / num::Log10(x) + 1.0;
}

}  // namespace

int RightInverseHalfToOne(OperandSequence& seq) {
  return RightHalfToOne(seq);
}
int extended::RightInverseHalfToOne(ExtOperandSequence& seq) {
  return RightHalfToOne(seq);
}
void EqualOperandsOneToTwo(OperandSequence& seq) {
  EqualOneToTwo(seq);
}
void extended::EqualOperandsOneToTwo(ExtOperandSequence& seq) {
  EqualOneToTwo(seq);
}
void LeftInverseHalfToOne(OperandSequence& seq) {
  LeftHalfToOne(seq);
}
void extended::LeftInverseHalfToOne(ExtOperandSequence& seq) {
  LeftHalfToOne(seq);
}
void LeftInverseOneToTwo(OperandSequence& seq) {
  LeftOneToTwo(seq);
}
void extended::LeftInverseOneToTwo(ExtOperandSequence& seq) {
  LeftOneToTwo(seq);
}
void LeftInverseTwoToThree(OperandSequence& seq) {
  LeftTwoToThree(seq);
}
void extended::LeftInverseTwoToThree(ExtOperandSequence& seq) {
  LeftTwoToThree(seq);
}
void LeftInverseThree(OperandSequence& seq) {
  LeftThree(seq);
}
void extended::LeftInverseThree(ExtOperandSequence& seq) {
  LeftThree(seq);
}
void RightInverseThree(OperandSequence& seq) {
  RightThree(seq);
}
void extended::RightInverseThree(ExtOperandSequence& seq) {
  RightThree(seq);
}
void RightInverseFour(OperandSequence& seq) {
  RightFour(seq);
}
void extended::RightInverseFour(ExtOperandSequence& seq) {
  RightFour(seq);
}

bool extended::LeftInverseFour(ExtOperandSequence& seq) {
  const ExtNumber result = seq[0];
  const ExtNumber x2 = seq[2];
  if (!result.IsFinite() || !x2.IsFinite() || result.IsNaN() || x2.IsNaN()) return false;
  if (x2 == 1.0) return true;  // X [4] 1 = X ^ (X ^ 0) = X: R itself
  if (x2 < 1.0 || result < 1.0) return false;
  if (result == 1.0) {
    seq[0] = 1.0;
    return true;
  }
  // X ^ (X ^ k) = R with k = X2 - 1, taken twice to logarithms: u = ln X > 0
  // solves k u + ln u = m with m = ln ln R, which keeps even
  // R = (10^)^9e15 ... within reach (m is two layers lower). With w = k u
  // that is w + ln w = z, z = ln k + m: one equation for every k, whose root
  // is found as y = ln w. Near X = 1 (u tiny, k large) u comes from w and
  // m, never from X - 1, so its digits are kept.
  const ExtNumber k = x2 - 1.0;
  const ExtNumber m = Log(Log(result));
  const ExtNumber z = Log(k) + m;
  ExtNumber u;
  if (z.Layer() > 0) {
    // ln w is lost below the digits of z beyond the doubles.
    u = (z - Log(z)) / k;
  } else {
    const double zd = z.ToDouble();
    // h(y) = e^y + y - z is convex and increasing, and positive at the
    // start, so Newton's steps fall to the root without passing it.
    double y = zd > 1.0 ? std::log(zd) : zd;
    for (int step = 0; step < 100; ++step) {
      const double ey = std::exp(y);
      const double next = y - (ey + y - zd) / (ey + 1.0);
      if (!(next < y)) break;
      y = next;
    }
    // w = z - y above 1 keeps the digits e^y would lose; below, u = e^(m - w)
    // needs no division by a k that may be tiny or huge.
    u = zd > 1.0 ? (ExtNumber(zd - y) / k) : Exp(m - std::exp(y));
  }
  seq[0] = Exp(u);
  return true;
}

}  // namespace vrel
