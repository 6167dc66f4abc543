#include "evaluate/rank_samples.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string_view>
#include <system_error>

#include "entry/calc_core.h"
#include "entry/key_words.h"
#include "entry/model_view.h"
#include "evaluate/messages.h"

namespace vrel {

namespace {

constexpr std::string_view kEqualsMark = " = ";
constexpr std::string_view kReasonSeparator = "; ";

void Press(CalcCore& core, ModelView& view, std::string_view word) {
  if (PressWord(core, view, word) != KeyWordResult::kDone) {
    throw std::logic_error("the rank plot pressed a key the calculator does not have: " +
                           std::string(word));
  }
}

// A number term, digit by digit; the sign key comes after the digits.
void TypeNumber(CalcCore& core, ModelView& view, double value) {
  const std::string text = PlainDecimal(value);
  const bool negative = text.front() == '-';
  for (char c : std::string_view(text).substr(negative ? 1 : 0)) {
    Press(core, view, std::string_view(&c, 1));
  }
  if (negative) Press(core, view, "-");
}

// The number result: the text of the last number-style run that begins
// with " = " (the display of the rewritten expression comes before it).
std::optional<std::string> NumberResultText(const ModelView& view) {
  const std::vector<TextRun> runs = view.ExpressionModel().Runs();
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    if (it->format.height == kNumberHeight && it->text.starts_with(kEqualsMark)) {
      return it->text.substr(kEqualsMark.size());
    }
  }
  return std::nullopt;
}

// The whole text as one finite number, or nothing ("?", a pair of roots).
std::optional<double> ReadFinite(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string MessagesText(const ModelView& view) {
  std::string text;
  for (const RecordedMessage& message : view.Messages()) {
    if (!text.empty()) text += kReasonSeparator;
    text += message.text;
  }
  return text;
}

void RequireFinite(double value, const char* what) {
  if (!std::isfinite(value)) {
    throw std::invalid_argument(std::string(what) + " must be a finite number");
  }
}

std::string Number17(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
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

void WriteSamplesCsv(std::ostream& out, const std::vector<RankSample>& samples) {
  std::string text = "rank,value,reason\n";
  for (const RankSample& s : samples) {
    text += Number17(s.rank);
    text += ',';
    if (s.value) text += Number17(*s.value);
    text += ',';
    text += CsvField(s.reason);
    text += '\n';
  }
  out << text;
}

std::string PlainDecimal(double value) {
  RequireFinite(value, "a typed number");
  if (value == 0) return "0";
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (ec != std::errc()) throw std::logic_error("a double did not fit its text");
  const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  const int pointAt = exponent + 1;  // digits in front of the point
  const int count = static_cast<int>(digits.size());
  std::string text = value < 0 ? "-" : "";
  if (pointAt <= 0) {
    text += "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
  } else if (pointAt >= count) {
    text += digits + std::string(static_cast<std::size_t>(pointAt - count), '0');
  } else {
    text += digits.substr(0, static_cast<std::size_t>(pointAt)) + "." +
            digits.substr(static_cast<std::size_t>(pointAt));
  }
  return text;
}

RankValue EvaluateAtRank(double p1, double rank, double p2) {
  RequireFinite(p1, "P1");
  RequireFinite(rank, "the rank");
  RequireFinite(p2, "P2");
  ModelView view;
  CalcCore core(view);
  core.InitDialog(1);
  TypeNumber(core, view, p1);
  Press(core, view, "PA");
  TypeNumber(core, view, rank);
  Press(core, view, "PA");
  TypeNumber(core, view, p2);
  Press(core, view, "=");

  RankValue result;
  if (const auto text = NumberResultText(view)) result.value = ReadFinite(*text);
  if (!result.value) {
    result.reason = MessagesText(view);
    if (result.reason.empty()) result.reason = kUnresolved;
  }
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
  std::vector<double> ranks;
  ranks.reserve(static_cast<std::size_t>(n) + 16);
  const double step = (to - from) / (n - 1);
  // The integral ranks strictly inside the range, merged in as the even
  // spacing passes them.
  double integral = std::floor(from) + 1;
  auto addIntegralsBelow = [&](double limit) {
    for (; integral < limit && integral < to; integral += 1) {
      if (ranks.empty() || ranks.back() != integral) ranks.push_back(integral);
    }
  };
  for (int i = 0; i < n; ++i) {
    // The last rank is TO itself, not the sum of the steps.
    double rank = i == n - 1 ? to : from + step * i;
    // A sum of steps that misses an integer by rounding alone is the
    // integer (the calculator reads it as one anyway).
    if (const double whole = std::round(rank);
        whole != rank && std::fabs(rank - whole) < 1e-12 * std::fmax(1.0, std::fabs(whole))) {
      rank = whole;
    }
    addIntegralsBelow(rank);
    if (integral == rank) integral += 1;
    if (ranks.empty() || ranks.back() != rank) ranks.push_back(rank);
  }
  return ranks;
}

std::vector<RankSample> SampleRanks(double p1, double p2, double from, double to, int n,
                                    const SampleProgress& progress) {
  RequireFinite(p1, "P1");
  RequireFinite(p2, "P2");
  const std::vector<double> ranks = PlotRanks(from, to, n);

  // INTEGRAL RANK CACHE: the engine's IntegralRankCache scope opens here,
  // once per plot, so the values at integral ranks that the fractional
  // ranks need are worked out only once.

  std::vector<RankSample> samples;
  samples.reserve(ranks.size());
  for (const double rank : ranks) {
    RankValue value = EvaluateAtRank(p1, rank, p2);
    samples.push_back({rank, value.value, std::move(value.reason)});
    if (progress && !progress(samples.size(), ranks.size())) throw SamplingCancelled();
  }
  return samples;
}

}  // namespace vrel
