// Ranks between the integers: a linear mix of the neighbouring operations
// between ranks 0.5 and 2, a weighted geometric mean from rank 2 upwards.
#include "engine/engine.h"
#include "engine/number_ops.h"

namespace vrel {
namespace {

void EvaluateAny(OperandSequence& seq) {
  Evaluate(seq);
}
void EvaluateAny(ExtOperandSequence& seq) {
  extended::Evaluate(seq);
}

template <typename T>
void HalfToOne(BasicOperandSequence<T>& seq) {
  const num::Tracked<T> r = seq[3];
  const num::Tracked<T> p1 = seq[0];
  const num::Tracked<T> p2 = seq[2];
  // A rank 0.g in [0.5, 1) is read as 1 / (1.b): b = 1 at division, 0 at addition.
  const num::Tracked<T> b = 1.0 / r - 1.0;
  seq[0] = (p1 + p2) * (1.0 - b) + (p1 / p2) * b;
}

template <typename T>
void OneToTwo(BasicOperandSequence<T>& seq) {
  const num::Tracked<T> r = seq[3];
  const num::Tracked<T> p1 = seq[0];
  const num::Tracked<T> p2 = seq[2];
  const num::Tracked<T> f = r - num::Trunc(r);  // keeps the sign of the rank
  seq[0] = (p1 + p2) * (1.0 - f) + f * p1 * p2;
}

template <typename T>
void Geometric(BasicOperandSequence<T>& seq) {
  const num::Tracked<T> r = seq[3];
  const num::Tracked<T> p1 = seq[0];
  const num::Tracked<T> p2 = seq[2];
  const num::Tracked<T> n = num::Trunc(seq[1]);
  const num::Tracked<T> f = r - num::Trunc(r);
  BasicOperandSequence<T> lower{p1, n, p2, n};
  EvaluateAny(lower);
  const num::Tracked<T> l = GuardedPow(lower[0], 1.0 - f);
  BasicOperandSequence<T> upper{p1, n + 1.0, p2, n + 1.0};
  EvaluateAny(upper);
  seq[0] = GuardedPow(upper[0], f) * l;
}

}  // namespace

void ExtendHalfToOne(OperandSequence& seq) {
  HalfToOne(seq);
}
void extended::ExtendHalfToOne(ExtOperandSequence& seq) {
  HalfToOne(seq);
}
void ExtendOneToTwo(OperandSequence& seq) {
  OneToTwo(seq);
}
void extended::ExtendOneToTwo(ExtOperandSequence& seq) {
  OneToTwo(seq);
}
void ExtendGeometric(OperandSequence& seq) {
  Geometric(seq);
}
void extended::ExtendGeometric(ExtOperandSequence& seq) {
  Geometric(seq);
}

}  // namespace vrel
