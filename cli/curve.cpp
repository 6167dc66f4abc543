#include "cli/curve.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/key_runner.h"
#include "entry/ext_number_text.h"
#include "evaluate/rank_samples.h"

namespace vrel {

namespace {

constexpr const char* kCurveUsage = "--curve takes \"P1 P2 FROM TO N\"";

// The blank-separated words; in the extended range a tall tower,
// "(10^)^7 1.2e+56", is one word with its blank.
std::vector<std::string_view> Words(std::string_view text, NumberRange range) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t begin = i;
    if (range == NumberRange::kExtended) i += WholeNumberTextLength(text.substr(i));
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > begin) words.push_back(text.substr(begin, i - begin));
  }
  return words;
}

// The whole word as a number of type T, or false.
template <typename T>
bool Read(std::string_view word, T& value) {
  // from_chars takes no plus sign; a leading one is harmless to allow.
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size();
}

}  // namespace

int RunCurve(std::string_view argument, std::ostream& out, std::ostream& err, NumberRange range,
             Language language) {
  auto fail = [&](const std::string& text) {
    err << "vrel-keys: --curve: " << text << '\n' << "vrel-keys: " << kCurveUsage << '\n';
    return 2;
  };
  const std::vector<std::string_view> words = Words(argument, range);
  if (words.size() != 5) {
    return fail("expected 5 values, got " + std::to_string(words.size()));
  }
  static constexpr const char* kNames[] = {"P1", "P2", "FROM", "TO"};
  double numbers[4];
  ExtNumber operands[2];
  for (int i = 0; i < 4; ++i) {
    const std::string_view word = words[static_cast<std::size_t>(i)];
    if (range == NumberRange::kExtended && i < 2) {
      // P1 and P2 may lie beyond the doubles: any extended text.
      const std::optional<ExtNumber> x = ParseExtended(word);
      if (x && x->IsFinite()) {
        operands[i] = *x;
        continue;
      }
    }
    if (!Read(word, numbers[i]) || !std::isfinite(numbers[i])) {
      return fail(std::string(kNames[i]) + " is not a finite number: " + QuotedWord(word));
    }
    if (i < 2) operands[i] = numbers[i];
  }
  int count = 0;
  if (!Read(words[4], count)) {
    // A whole number past what int holds is too many samples, not "not whole".
    std::string_view digits = words[4];
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const bool whole =
        !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (whole) {
      return fail("N is too large: a plot takes at most " + std::to_string(kMaxPlotSamples) +
                  " ranks, got " + QuotedWord(words[4]));
    }
    return fail("N is not a whole number: " + QuotedWord(words[4]));
  }
  std::vector<RankSample> samples;
  try {
    samples = SampleRanks(operands[0], operands[1], numbers[2], numbers[3], count, {}, range);
  } catch (const std::invalid_argument& e) {
    return fail(e.what());
  }
  WriteSamplesCsv(out, samples, language);
  out.flush();
  if (!out) {
    err << "vrel-keys: cannot write the output\n";
    return 1;
  }
  return 0;
}

}  // namespace vrel
