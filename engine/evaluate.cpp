// Evaluate: P1 [r] P2 for every rank class, and the expansion of the
// integral ranks above 4 into repeated steps of the rank below.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/engine.h"
#include "engine/integral_rank_cache.h"
#include "engine/number_ops.h"
#include "engine/progress.h"

namespace vrel {
namespace {

[[noreturn]] void NotImplemented() {
  throw Exept(EngineError::kNotImplemented);
}
[[noreturn]] void TooManySteps() {
  throw Exept(EngineError::kTooManySteps);
}

// P1 [4] P2: the tower grouped from the left, P1 ^ (P1 ^ (P2 - 1)).
template <typename T>
T Tower(const T& p1, const T& p2) {
  return GuardedPow(p1, GuardedPow(p1, p2 - 1.0));
}

// Work allowed for one expansion: each tower step, each entry into a lower
// rank and each return from one costs a step. Ten million steps take well
// under a second.
constexpr std::uint64_t kStepBudget = 10'000'000;
// Nested ranks that are all in different states need one record each; far
// fewer than this ever occur before the values overflow.
constexpr std::size_t kMaxFrames = 100'000;
// Above 2^53 not every integer is a double, so the ranks below could not be
// counted down one by one.
constexpr double kLargestRank = 9007199254740992.0;

// total mod lam for the steps a repeating fold may skip. A count beyond
// the doubles is an integer of unknown digits: only a fixed point (lam 1)
// can be skipped then, else the steps are too many to do.
std::uint64_t Remainder(double total, std::uint64_t lam) {
  return static_cast<std::uint64_t>(std::fmod(total, static_cast<double>(lam)));
}
std::uint64_t Remainder(const ExtNumber& total, std::uint64_t lam) {
  if (total.FitsDouble()) return Remainder(total.Mag(), lam);
  if (lam == 1) return 0;
  TooManySteps();
}

// One level of the expansion: the value of acc [level] right, computed as
// acc <- acc [level - 1] left, (total - 1) times, where left is the value
// acc had when the level was entered.
//
// A record may stand for several consecutive levels (top down to bottom)
// that are all in the same state: going down x [j] x -> x [j-1] x -> ...
// enters identical levels, so a deep rank costs one record. Such records
// are always fresh (no step of theirs has finished); only the bottom level
// is working, and it moves to a record of its own when its state changes.
template <typename T>
struct Frame {
  T top;
  T bottom;
  T left;
  T acc;
  T total;                 // the count m of the level: m - 1 steps
  std::uint64_t done = 0;  // steps finished
  bool fresh = true;
  // Brent's search for a repeated acc, so a long run of steps that has
  // reached a fixed point or a cycle can be cut short.
  T tortoise;
  std::uint64_t power = 1;
  std::uint64_t lam = 0;
  bool skipped = false;
};

template <typename T>
Frame<T> FreshFrame(const T& level, const T& value, const T& count) {
  Frame<T> f;
  f.top = level;
  f.bottom = level;
  f.left = value;
  f.acc = value;
  f.total = count;
  f.tortoise = value;
  return f;
}

template <typename T>
class Expansion {
 public:
  // P1 [rank] m for an integral rank of 5 or more and a count m of 2 or
  // more. Sets stopped when a step of rank 5 or more has the count one:
  // the chain ends there with the value reached so far.
  T Run(const T& rank, const T& p1, const T& m, bool& stopped) {
    if (rank - 1.0 == rank || rank > kLargestRank) TooManySteps();
    m_frames.push_back(FreshFrame(rank, p1, m));
    for (;;) {
      Frame<T>& f = m_frames.back();
      if (static_cast<double>(f.done) + 1.0 == f.total) {
        if (Finish()) return m_result;
        continue;
      }
      const T lower = f.bottom - 1.0;
      if (lower == 4.0) {
        AdvanceTowers(f);
        if (static_cast<double>(f.done) + 1.0 == f.total) continue;
        Spend();
        Record(Tower(f.acc, f.left));
        continue;
      }
      // A step of rank 5 or more: f.acc [lower] f.left, itself expanded.
      if (!IsIntegral(f.left)) NotImplemented();
      const T count = num::Trunc(f.left);
      if (count <= 0.0) NotImplemented();
      if (count == 1.0) {
        stopped = true;
        return f.acc;
      }
      Spend();
      if (f.fresh && count == f.total) {
        // The level below would be in the same state, and so would every
        // level under it: enter them all at once.
        f.bottom = 5.0;
        continue;
      }
      if (m_frames.size() >= kMaxFrames) TooManySteps();
      m_frames.push_back(FreshFrame(lower, f.acc, count));
    }
  }

 private:
  // Extended numbers from layer 3 up: a tower step acc [4] left with left
  // 2 or more and far below acc lifts acc one layer and keeps its top
  // magnitude (the factor left - 1 and the lower terms fall below its
  // digits, and each step only widens the gap), so a run of such steps is
  // taken at once: up to the end of the level, of the step
  // budget, or to the top layer. The next step then ends the run as it
  // would have ended (Finish, TooManySteps or the power's overflow), with
  // the same value: only the progress reports in between are left out.
  void AdvanceTowers(Frame<T>& f) {
    if constexpr (std::is_same_v<T, ExtNumber>) {
      const ExtNumber& acc = f.acc;
      if (acc.Layer() < kSteadyLayer || acc.IsNegative() || f.top != f.bottom) return;
      if (!(f.left >= 2.0) || !f.left.IsFinite()) return;
      std::uint64_t run =
          std::min<std::uint64_t>(kStepBudget - std::min(m_steps, kStepBudget),
                                  static_cast<std::uint64_t>(ExtNumber::kMaxLayer - acc.Layer()));
      const ExtNumber stepsLeft = f.total - 1.0 - static_cast<double>(f.done);
      if (stepsLeft < static_cast<double>(run))
        run = static_cast<std::uint64_t>(stepsLeft.ToDouble());
      if (run < 2) return;
      // The first step of the run is worked out, as a check of its shape.
      const ExtNumber first = Tower(acc, f.left);
      if (first.Layer() != acc.Layer() + 1 || first.Mag() != acc.Mag() || first.IsNegative())
        return;
      f.acc = ExtNumber::FromCanonicalParts(false, acc.Layer() + static_cast<std::int64_t>(run),
                                            acc.Mag(), first.Err());
      f.fresh = false;
      f.done += run;
      m_steps += run;
      if (m_progress != nullptr) m_progress->OnProgress(m_steps, kStepBudget);
    }
  }
  static constexpr std::int64_t kSteadyLayer = 3;

  void Spend() {
    if (++m_steps > kStepBudget) TooManySteps();
    if ((m_steps & (kProgressInterval - 1)) == 0 && m_progress != nullptr) {
      m_progress->OnProgress(m_steps, kStepBudget);
    }
  }

  // The working level has done all its steps: hand its value up. Returns
  // true when the outermost level has finished (value in m_result).
  bool Finish() {
    Spend();
    T value = m_frames.back().acc;
    m_frames.pop_back();
    // A fresh record whose levels each had one step finishes as a whole:
    // every level of it ends with the same value.
    while (!m_frames.empty() && m_frames.back().fresh && m_frames.back().total == 2.0) {
      m_frames.pop_back();
    }
    if (m_frames.empty()) {
      m_result = value;
      return true;
    }
    Record(value);
    return false;
  }

  // The working level finished a step with the value v.
  void Record(const T& v) {
    if (m_frames.back().top > m_frames.back().bottom) {
      // The bottom level leaves its fresh record.
      Frame<T> working = m_frames.back();
      working.top = working.bottom;
      m_frames.back().bottom += 1.0;
      if (m_frames.size() >= kMaxFrames) TooManySteps();
      m_frames.push_back(working);
    }
    Frame<T>& f = m_frames.back();
    f.fresh = false;
    f.acc = v;
    ++f.done;
    ++f.lam;
    if (!f.skipped && num::Identical(v, f.tortoise)) {
      // acc repeats with period lam from here on: only the remainder of the
      // steps still to do matters. total may be far beyond 2^53, so the
      // remainder is taken exactly with fmod and integers.
      const std::uint64_t lam = f.lam;
      const std::uint64_t totalMod = Remainder(f.total, lam);
      const std::uint64_t doneMod = (f.done + 1) % lam;
      const std::uint64_t left = (totalMod + lam - doneMod) % lam;
      f.total = static_cast<double>(f.done + 1 + left);
      f.skipped = true;
    } else if (f.lam == f.power) {
      f.tortoise = v;
      f.power *= 2;
      f.lam = 0;
    }
  }

  std::vector<Frame<T>> m_frames;
  IProgress* const m_progress = CurrentProgress();
  std::uint64_t m_steps = 0;
  T m_result = 0.0;
};

static_assert(std::has_single_bit(kProgressInterval), "the step count is masked");

// The extension routines of the sequence's number type.
void ExtendOneToTwoOf(OperandSequence& seq) {
  ExtendOneToTwo(seq);
}
void ExtendOneToTwoOf(ExtOperandSequence& seq) {
  extended::ExtendOneToTwo(seq);
}
void ExtendGeometricOf(OperandSequence& seq) {
  ExtendGeometric(seq);
}
void ExtendGeometricOf(ExtOperandSequence& seq) {
  extended::ExtendGeometric(seq);
}

template <typename T>
void EvaluateUncached(BasicOperandSequence<T>& seq) {
  for (;;) {
    T r = seq[1];  // fewer than two elements: index fault
    if (!num::IsFinite(r)) NotImplemented();
    // A positive rank within 1e-12 above an integer is that integer.
    if (r > 0.0 && IsIntegral(r)) r = num::Trunc(r);
    if (r == 0.0) {
      seq[0] = 0.0;
      return;
    }
    const T magnitude = num::Fabs(r);
    if (magnitude == 1.0 || magnitude == 2.0) {
      const num::Tracked<T> p2 = seq[2];
      const num::Tracked<T> p1 = r < 0.0 ? -seq[0] : seq[0];
      seq[0] = magnitude == 1.0 ? p1 + p2 : p1 * p2;
      return;
    }
    if (r == 3.0) {
      seq[0] = GuardedPow(seq[0], seq[2]);
      return;
    }
    if (r == 4.0) {
      seq[0] = Tower(seq[0], seq[2]);
      seq.Remove(2);
      seq.Remove(1);
      if (seq.size() > 2) continue;  // a chain P1 [4] P2 [4] P3 ... from the left
      return;
    }
    if (r > 0.0 && IsIntegral(r) && seq.size() >= 3) {
      // Ranks 5 and above: P1 [r] m = (...((P1 [r-1] P1) [r-1] P1) ... [r-1] P1).
      const T p2 = seq[2];
      if (!IsIntegral(p2)) NotImplemented();
      const T m = num::Trunc(p2);
      if (m <= 0.0) NotImplemented();
      if (m == 1.0) return;  // P1 [r] 1 = P1, and the chain ends here
      bool stopped = false;
      const T value = Expansion<T>().Run(r, seq[0], m, stopped);
      seq[0] = value;
      seq.Remove(2);
      seq.Remove(1);
      if (stopped || seq.size() <= 2) return;
      continue;
    }
    if (r > 0.0 && r < 0.5) NotImplemented();
    if (magnitude == 0.5) {
      const num::Tracked<T> p2 = seq[2];
      const num::Tracked<T> p1 = r < 0.0 ? -seq[0] : seq[0];
      seq[0] = p1 / p2;
      return;
    }
    if (magnitude > 1.0 && magnitude < 2.0) {
      if (r < 0.0) seq[0] = -seq[0];
      ExtendOneToTwoOf(seq);
      return;
    }
    if (r > 2.0) {
      ExtendGeometricOf(seq);
      return;
    }
    NotImplemented();
  }
}

template <typename T>
void EvaluateCached(BasicOperandSequence<T>& seq) {
  IntegralRankCache* const cache = IntegralRankCache::Current();
  if (cache == nullptr || seq.size() < 2 || !IsIntegral(seq[1])) {
    EvaluateUncached(seq);
    return;
  }
  if (cache->Find(seq)) return;
  const BasicOperandSequence<T> input = seq;
  // The cause of an infinite value is kept with it.
  const NonFiniteWatch watch;
  try {
    EvaluateUncached(seq);
  } catch (const Exept& e) {
    cache->StoreFailure(input, e);
    throw;
  }
  cache->StoreValue(input, seq, watch.First());
}

}  // namespace

void Evaluate(OperandSequence& seq) {
  EvaluateCached(seq);
}

void extended::Evaluate(ExtOperandSequence& seq) {
  EvaluateCached(seq);
}

}  // namespace vrel
