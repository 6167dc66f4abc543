#include "evaluate/rank_samples.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string_view>
#include <system_error>

#include "engine/integral_rank_cache.h"
#include "entry/ext_number_text.h"
#include "entry/messages.h"
#include "entry/number_text.h"
#include "evaluate/case_rules.h"
#include "evaluate/evaluation.h"

namespace vrel {

namespace {

constexpr std::string_view kReasonSeparator = "; ";

void RequireFinite(const ExtNumber& value, const char* what) {
  if (!value.IsFinite()) {
    throw std::invalid_argument(std::string(what) + " must be a finite number");
  }
}

// A field in quotes when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

std::string ReasonText(const std::vector<EvalMessage>& messages, Language language) {
  if (messages.empty()) return kUnresolved;
  std::string reason;
  for (const EvalMessage& m : messages) {
    if (!reason.empty()) reason += kReasonSeparator;
    reason += MessageText(m.id, language, m.subject);
  }
  return reason;
}

std::string ReasonCode(const std::vector<EvalMessage>& messages) {
  if (messages.empty()) return "unknown";
  std::string code;
  for (const EvalMessage& m : messages) {
    if (!code.empty()) code += ';';
    code += MessageCode(m.id);
  }
  return code;
}

void WriteSamplesCsv(std::ostream& out, const std::vector<RankSample>& samples, Language language) {
  std::string text = "rank,value,reason,code\n";
  for (const RankSample& s : samples) {
    text += FormatRoundTrip17(s.rank);
    text += ',';
    if (s.value) {
      text += FormatRoundTrip17(*s.value);
    } else if (s.extValue) {
      text += FormatExtended(*s.extValue, 17);
    }
    text += ',';
    if (!s.value && !s.extValue) {
      text += CsvField(ReasonText(s.messages, language));
      text += ',';
      text += ReasonCode(s.messages);
    } else {
      text += ',';
    }
    text += '\n';
  }
  out << text;
}

RankValue EvaluateAtRank(double p1, double rank, double p2) {
  return EvaluateAtRank(p1, rank, p2, NumberRange::kClassic);
}

RankValue EvaluateAtRank(const ExtNumber& p1, double rank, const ExtNumber& p2, NumberRange range) {
  return RankEvaluator(p1, p2, range).At(rank);
}

RankEvaluator::RankEvaluator(const ExtNumber& p1, const ExtNumber& p2, NumberRange range)
    : m_range(range) {
  RequireFinite(p1, "P1");
  RequireFinite(p2, "P2");
  m_terms = CommittedTerms{{TypedNumber(p1), std::string(), TypedNumber(p2)}, true};
}

RankValue RankEvaluator::At(double rank) {
  RequireFinite(rank, "the rank");
  // "=" on the three terms as the keys would type them.
  m_terms.tokens[1] = PlainDecimal(rank);
  const Evaluation e = EvaluateEquals(m_terms, m_range);

  RankValue result;
  if (e.kind == EvaluationKind::kResults && !e.results.empty()) {
    // The value "=" shows: its classic digits.
    const std::optional<ExtNumber> v = e.results.front().Value();
    if (v && v->FitsDouble() && std::isfinite(v->ToDouble())) {
      result.value = ClassicDigits(v->ToDouble());
      if (!std::isfinite(*result.value)) result.value.reset();
    }
    if (m_range == NumberRange::kExtended) {
      if (result.value) {
        result.extValue = *result.value;
      } else if (v && !v->FitsDouble()) {
        result.extValue = ParseExtended(FormatExtended(*v, 6));
      }
    }
  }
  if (!result.value && !result.extValue) result.messages = e.messages;
  return result;
}

std::vector<double> PlotRanks(double from, double to, int n) {
  if (!std::isfinite(from) || !std::isfinite(to)) {
    throw std::invalid_argument("the rank range must be finite");
  }
  if (!(from < to)) throw std::invalid_argument("the first rank must be below the last");
  if (n < 2) throw std::invalid_argument("a plot needs at least 2 samples");
  if (n > kMaxPlotSamples) {
    throw std::invalid_argument("a plot takes at most " + std::to_string(kMaxPlotSamples) +
                                " samples");
  }
  const double step = (to - from) / (n - 1);
  if (!std::isfinite(step))
    throw std::invalid_argument("the rank range is wider than doubles span");
  // Beyond 2^53 neighbouring doubles are further apart than 1, so neither
  // the even steps nor the integral ranks could be told apart.
  const double widest = std::fmax(std::fabs(from), std::fabs(to));
  const double spacing = std::nextafter(widest, INFINITY) - widest;
  if (step < spacing || spacing > 1) {
    throw std::invalid_argument("the steps of the rank range are below the spacing of doubles");
  }
  // The integral ranks strictly inside count against the cap as well.
  const double firstIntegral = std::floor(from) + 1;
  const double lastIntegral = std::ceil(to) - 1;
  const double integrals = lastIntegral >= firstIntegral ? lastIntegral - firstIntegral + 1 : 0;
  const auto tooMany = [] {
    return std::invalid_argument("a plot takes at most " + std::to_string(kMaxPlotSamples) +
                                 " samples, the whole ranks in the range included");
  };
  if (integrals > kMaxPlotSamples) throw tooMany();
  std::vector<double> ranks;
  ranks.reserve(static_cast<std::size_t>(n) + static_cast<std::size_t>(integrals));
  // The integral ranks strictly inside the range, merged in as the even
  // spacing passes them.
  double integral = std::floor(from) + 1;
  auto addIntegralsBelow = [&](double limit) {
    for (; integral < limit && integral < to; integral += 1) {
      if (ranks.empty() || ranks.back() != integral) ranks.push_back(integral);
    }
  };
  double previous = from;
  for (int i = 0; i < n; ++i) {
    // The last rank is TO itself, not the sum of the steps.
    double rank = i == n - 1 ? to : from + step * i;
    // A sum of steps that misses an integer by rounding alone is the
    // integer (the calculator reads it as one anyway).
    if (const double whole = std::round(rank);
        whole != rank && std::fabs(rank - whole) < 1e-12 * std::fmax(1.0, std::fabs(whole))) {
      rank = whole;
    }
    // Ranks that become one (the calculator reads a rank this near an
    // integer as the integer) would give fewer rows than asked for.
    if (i > 0 && rank == previous) {
      throw std::invalid_argument(
          "the ranks are too close together to be told apart: the calculator reads ranks this "
          "near an integer as the integer");
    }
    previous = rank;
    addIntegralsBelow(rank);
    if (integral == rank) integral += 1;
    if (ranks.empty() || ranks.back() != rank) ranks.push_back(rank);
  }
  if (ranks.size() > static_cast<std::size_t>(kMaxPlotSamples)) throw tooMany();
  return ranks;
}

std::vector<RankSample> SampleRanks(double p1, double p2, double from, double to, int n,
                                    const SampleProgress& progress, NumberRange range) {
  return SampleRanks(ExtNumber(p1), ExtNumber(p2), from, to, n, progress, range);
}

std::vector<RankSample> SampleRanks(const ExtNumber& p1, const ExtNumber& p2, double from,
                                    double to, int n, const SampleProgress& progress,
                                    NumberRange range) {
  RequireFinite(p1, "P1");
  RequireFinite(p2, "P2");
  const std::vector<double> ranks = PlotRanks(from, to, n);

  // The values at integral ranks that the fractional ranks need are worked
  // out once per plot.
  IntegralRankCache cache;

  std::vector<RankSample> samples;
  samples.reserve(ranks.size());
  RankEvaluator evaluator(p1, p2, range);
  for (const double rank : ranks) {
    RankValue value = evaluator.At(rank);
    samples.push_back({rank, value.value, std::move(value.messages), value.extValue});
    if (progress && !progress(samples.size(), ranks.size())) throw SamplingCancelled();
  }
  return samples;
}

}  // namespace vrel
