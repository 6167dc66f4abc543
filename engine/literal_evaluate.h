// The evaluator with its expansion done the plain way: the m - 1 pairs
// (k, P1) are inserted into the sequence and the evaluation starts again,
// so the sequence grows by 2 (m - 1) elements per expansion. Quadratic in
// time and linear in memory; kept only to check and to measure the fold of
// Evaluate, which must give the same values and the same failures.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/engine.h"

namespace vrel::literal {

// Thrown when the plain run would outgrow the limits below.
struct TooBig {};

struct Limits {
  std::size_t maxLength = 2'000'000;
  std::uint64_t maxRestarts = 20'000'000;
};

struct Report {
  // A count of 0 or less was met: the plain run inserts nothing there and
  // goes on, where Evaluate refuses the operation.
  bool nonPositiveCount = false;
};

inline void Evaluate(OperandSequence& seq, Report& report, const Limits& limits = {}) {
  const auto notImplemented = [] { throw Exept(EngineError::kNotImplemented); };
  std::uint64_t restarts = 0;
  for (;;) {
    if (++restarts > limits.maxRestarts) throw TooBig{};
    double r = seq[1];
    if (!std::isfinite(r)) notImplemented();
    if (r > 0.0 && IsIntegral(r)) r = std::trunc(r);
    if (r == 0.0) {
      seq[0] = 0.0;
      return;
    }
    const double magnitude = std::fabs(r);
    if (magnitude == 1.0 || magnitude == 2.0) {
      if (r < 0.0) seq[0] = -seq[0];
      seq[0] = magnitude == 1.0 ? seq[0] + seq[2] : seq[0] * seq[2];
      return;
    }
    if (r == 3.0) {
      seq[0] = GuardedPow(seq[0], seq[2]);
      return;
    }
    if (r == 4.0) {
      seq[0] = GuardedPow(seq[0], GuardedPow(seq[0], seq[2] - 1.0));
      seq.Remove(1);
      seq.Remove(1);
      if (seq.size() > 2) continue;
      return;
    }
    if (r > 0.0 && IsIntegral(r) && seq.size() >= 3) {
      if (!IsIntegral(seq[2])) notImplemented();
      const double m = std::trunc(seq[2]);
      if (m == 1.0) return;
      const double k = std::trunc(std::fabs(r)) - 1.0;
      seq.Remove(1);
      seq.Remove(1);
      if (m <= 0.0) {
        report.nonPositiveCount = true;
      } else {
        if (seq.size() + 2.0 * (m - 1.0) > static_cast<double>(limits.maxLength)) throw TooBig{};
        const double p1 = seq[0];
        const auto pairs = static_cast<std::size_t>(m - 1.0);
        for (std::size_t i = 0; i < pairs; ++i) {
          seq.Insert(1 + 2 * i, k);
          seq.Insert(2 + 2 * i, p1);
        }
      }
      continue;
    }
    if (r > 0.0 && r < 0.5) notImplemented();
    if (magnitude == 0.5) {
      if (r < 0.0) seq[0] = -seq[0];
      seq[0] = seq[0] / seq[2];
      return;
    }
    if (magnitude > 1.0 && magnitude < 2.0) {
      if (r < 0.0) seq[0] = -seq[0];
      ExtendOneToTwo(seq);
      return;
    }
    if (r > 2.0) {
      ExtendGeometric(seq);
      return;
    }
    notImplemented();
  }
}

}  // namespace vrel::literal
