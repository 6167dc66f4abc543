// vrel-keys: key scripts run on a fresh calculator without a window, and
// the visible state written as JSON.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "evaluate/calculator.h"

namespace vrel {

struct KeyRunOptions {
  int layout = 1;                          // 1 classic, 2 split, as if it were the stored setting
  bool trace = false;                      // the state after every key, not only at the end
  Language language = Language::kRussian;  // of the message texts
  bool explain = false;                    // each state also tells the rule of "=" that fired
  Digits digits = Digits::kClassic;        // how "=" writes its results
  NumberRange range = NumberRange::kClassic;  // which numbers "=" computes with
};

// Longest script, in key words: more is refused before it is stored.
inline constexpr std::size_t kMaxScriptWords = 1000000;

// A word from the user as it may be shown on a terminal and in JSON: cut to
// 40 characters, control characters, broken UTF-8 bytes, backslashes and
// quotes escaped, in quotes.
std::string QuotedWord(std::string_view word);

// The whole visible state: line, caret, history, messages, picture, state;
// with explain also the field "explain" (ExplainJson).
nlohmann::ordered_json StateJson(const HeadlessCalculator& calc, bool explain = false);

// The "=" on show: {"rule", "mirrored", "results"}, each result a list of
// its values (one, or two alternatives; "?" as null, a non-finite value as
// "inf", "-inf" or "nan", a term passed through as its text); null when
// the line shows no result of "=".
nlohmann::ordered_json ExplainJson(const std::optional<Evaluation>& evaluation);

// Reads one line of a batch into line, without its end, as far as it can
// matter: blanks between words become one, and once the line has a word
// longer than any key (kept as far as it is shown) or more than
// kMaxScriptWords words, the rest is skipped unread. A line of any length
// costs memory in proportion to the script it can be. False at the end of
// the input.
bool ReadScriptLine(std::istream& in, std::string& line);

class KeyRunner {
 public:
  explicit KeyRunner(KeyRunOptions options) : m_options(options) {}

  // Runs one script from a fresh calculator. On success appends the JSON
  // line(s), each ending in '\n', to out and returns true. Otherwise out is
  // left as it was, error says what went wrong (naming the word and its
  // position from 1), and the result is false.
  bool Run(std::string_view script, std::string& out, std::string& error);

  // As Run, but writes to out as the states come: memory stays in
  // proportion to the line, not to the trace. Nothing is written when the
  // script fails.
  bool Stream(std::string_view script, std::ostream& out, std::string& error);

  // One line of --batch: a blank line gives "{}", a failed script
  // {"error": "..."}. Returns false when the script failed.
  bool RunBatchLine(std::string_view line, std::string& out, std::string& error);

 private:
  // Each state to be shown, and whether it is the script's last.
  using StateSink = std::function<void(const HeadlessCalculator&, bool last)>;
  // Runs the script, handing each state to be shown to sink (none: the run
  // only checks that the script succeeds).
  bool Play(std::string_view script, std::string& error, const StateSink& sink);
  // What earlier states of a trace showed already.
  struct Shown {
    std::size_t historyBytes = 0;  // of the history's text, whole lines
    std::size_t historyLines = 0;
    std::uint64_t historyRewrites = 0;
    std::size_t messages = 0;
    std::size_t messageBytes = 0;  // of m_messageJson
  };
  // The state as one JSON line; in a trace, a state but the last lists only
  // the history lines and messages added since the states before it.
  void AppendState(const HeadlessCalculator& calc, bool last, Shown& shown, std::string& out) const;

  KeyRunOptions m_options;
  std::vector<std::string_view> m_words;  // reused from script to script
  std::string m_messageJson;              // the script's messages so far, as JSON
  std::size_t m_messageCount = 0;
};

// The whole program: arguments, standard streams, exit code: 0, 2 for a
// script or usage error, 1 when the output could not be made or written (a
// batch stops at the first line it cannot write).
int RunKeysMain(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace vrel
