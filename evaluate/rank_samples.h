// The rank plot's samples: y(r) = P1 [r] P2 over a range of ranks, each
// worked out by the calculator's own "=" so the curve shows exactly what the
// user would get by typing the expression.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ext_number.h"
#include "entry/messages.h"
#include "evaluate/evaluation.h"

namespace vrel {

// The number result of P1 [r] P2, or the messages "=" showed instead (none
// for an unknown result). Infinities and not-a-number are never values.
// The reason is kept as messages, not text, so that it is told in whatever
// language is in effect when it is shown (ReasonText).
struct RankValue {
  std::optional<double> value;  // nothing beyond the doubles
  // In the extended range: the value wherever there is one, beyond the
  // doubles too (as FormatExtended's six digits read back). Unset in the
  // classic range.
  std::optional<ExtNumber> extValue;
  std::vector<EvalMessage> messages;  // empty when there is a value
};

struct RankSample {
  double rank = 0;
  std::optional<double> value;             // nothing beyond the doubles
  std::vector<EvalMessage> messages;       // empty when there is a value
  std::optional<ExtNumber> extValue = {};  // as RankValue::extValue
};

// Why a sample has no value, in LANGUAGE: the texts of its messages joined by
// "; ", or "?" when "=" said nothing (an unknown result).
std::string ReasonText(const std::vector<EvalMessage>& messages, Language language);
// The same as stable codes (MessageCode) joined by ";", or "unknown".
std::string ReasonCode(const std::vector<EvalMessage>& messages);

// The number result of the three-term expression P1 [rank] P2 as "=" gives
// it (to the digits it prints). Throws std::invalid_argument for a term that
// is not finite, which no key can type. In the extended range P1 and P2 may
// lie beyond the doubles and so may the value (extValue).
RankValue EvaluateAtRank(double p1, double rank, double p2);
RankValue EvaluateAtRank(const ExtNumber& p1, double rank, const ExtNumber& p2, NumberRange range);

// The same for many ranks of one P1 and P2: their texts are made once.
class RankEvaluator {
 public:
  RankEvaluator(const ExtNumber& p1, const ExtNumber& p2, NumberRange range);
  RankValue At(double rank);

 private:
  CommittedTerms m_terms;
  NumberRange m_range;
};

// N evenly spaced ranks from FROM to TO, both included, and every integral
// rank strictly between them that is not already one of them, in rank
// order. Throws std::invalid_argument unless 2 <= n, from < to are both
// finite, the ranks together (the integral ones included) are at most
// kMaxPlotSamples, and the steps (even and integral) are no finer than the
// spacing of doubles across the range.
inline constexpr int kMaxPlotSamples = 100000;
std::vector<double> PlotRanks(double from, double to, int n);

// Called after each sample with the count done and the count in all; a
// false answer cancels the sampling, which then throws SamplingCancelled
// (no partial result is returned).
using SampleProgress = std::function<bool(std::size_t done, std::size_t total)>;

struct SamplingCancelled : std::runtime_error {
  SamplingCancelled() : std::runtime_error("rank sampling cancelled") {}
};

// The samples of P1 [r] P2 at PlotRanks(from, to, n). Throws
// std::invalid_argument for a bad range or a P1 or P2 that is not finite,
// SamplingCancelled when the progress callback says stop. In the extended
// range each sample also carries extValue.
std::vector<RankSample> SampleRanks(double p1, double p2, double from, double to, int n,
                                    const SampleProgress& progress = {},
                                    NumberRange range = NumberRange::kClassic);
std::vector<RankSample> SampleRanks(const ExtNumber& p1, const ExtNumber& p2, double from,
                                    double to, int n, const SampleProgress& progress,
                                    NumberRange range);

// The samples as CSV: the header "rank,value,reason,code", one line a
// sample, numbers as "%.17g" (a value beyond the doubles as its extended text
// with 17 digits), the value empty where there is none, the reason in
// LANGUAGE quoted where RFC 4180 requires it, and its code; reason and code
// are empty where there is a value. Lines end in "\n".
void WriteSamplesCsv(std::ostream& out, const std::vector<RankSample>& samples, Language language);

}  // namespace vrel
