#include "cli/key_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <istream>
#include <new>
#include <ostream>
#include <span>
#include <stdexcept>
#include <utility>

#include "cli/curve.h"
#include "engine/exept.h"
#include "entry/ext_number_text.h"
#include "vrel_version.h"

namespace vrel {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: vrel-keys [--layout 1|2] [--lang ru|en] [--digits classic|full] [--trace]\n"
    "                 [--range classic|extended] [--explain] 'KEY KEY KEY ...'\n"
    "       vrel-keys [--layout 1|2] [--lang ru|en] [--digits classic|full] [--trace]\n"
    "                 [--range classic|extended] [--explain] --batch < scripts.txt\n"
    "       vrel-keys [--lang ru|en] [--range classic|extended] --curve \"P1 P2 FROM TO N\"\n"
    "       vrel-keys --help | --version\n";

constexpr const char* kHelp =
    "\n"
    "Runs the calculator's keys without a window, each script from a fresh\n"
    "calculator, and prints the visible state as one JSON object a line.\n"
    "\n"
    "options:\n"
    "  --layout 1|2  start in the classic (1, the default) or the split layout (2)\n"
    "  --lang ru|en  the language of the messages: Russian (the default) or English\n"
    "  --digits classic|full\n"
    "                how results are written: 6 significant digits (classic, the\n"
    "                default) or the shortest digits that read back to the same\n"
    "                number (full); the computed values are the same\n"
    "  --range classic|extended\n"
    "                which numbers \"=\" computes with: doubles up to about 1.8e308\n"
    "                (classic, the default) or numbers up to about 10^^9e15\n"
    "                written as 1.2345e+3638334640024, 10^10^1.5e+56 or\n"
    "                (10^)^7 1.5e+56 (extended); before --curve it applies to\n"
    "                the curve too\n"
    "  --trace       print the state after every key, not only at the end; each\n"
    "                but the last lists only the history lines and messages its\n"
    "                key added, after historyFrom and messagesFrom earlier ones\n"
    "  --explain     add the field \"explain\": the rule of \"=\" that fired (its\n"
    "                table row, and whether mirrored) and the results as values\n"
    "                (\"?\" as null, two alternatives as a list), null while no\n"
    "                result of \"=\" is on the line\n"
    "  --batch       read one script a line from standard input; each line gives\n"
    "                its state (its states with --trace), {} when blank, or\n"
    "                {\"error\": \"...\"} when it fails, and the run goes on\n"
    "  --curve \"P1 P2 FROM TO N\"\n"
    "                print P1 [r] P2 as CSV (rank,value,reason,code) for N ranks\n"
    "                from FROM to TO and the whole ranks between them (100,000 at\n"
    "                most); the reason in the --lang language, the code a stable\n"
    "                name of it (overflow, too-many-steps, unknown, ...)\n"
    "  --version     print the version and exit\n"
    "  --help        print this text and exit\n"
    "\n"
    "keys: 0-9 . (3n, 3o: a half of a split key) - PA AC BkSp 1/X oX o/1 = layout\n"
    "      (at most 1,000,000 a script; a batch line is refused as soon as it has\n"
    "      more, or a word longer than any key, and the rest of it is skipped)\n"
    "\n"
    "exit status: 0 done, 2 a script or usage error, 1 the output could not be\n"
    "produced or written (out of memory, a full disk, a closed pipe)\n";

// A line whose result could not be made: written without allocating.
constexpr const char kOutOfMemoryLine[] = "{\"error\":\"out of memory\"}\n";
constexpr const char* kOutOfMemory = "out of memory";

// An unknown word is shown cut to this many characters.
constexpr std::size_t kShownWordLength = 40;

// Output is handed to the stream in large pieces.
constexpr std::size_t kFlushSize = 1 << 16;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// False when the script has more than kMaxScriptWords words (words then
// holds the first of them only).
bool SplitWords(std::string_view script, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < script.size()) {
    while (i < script.size() && IsBlank(script[i])) ++i;
    const std::size_t begin = i;
    while (i < script.size() && !IsBlank(script[i])) ++i;
    if (i > begin) {
      if (words.size() == kMaxScriptWords) return false;
      words.push_back(script.substr(begin, i - begin));
    }
  }
  return true;
}

Json FormatJson(const CharFormat& format) {
  Json json = Json::object();
  json["height"] = format.height;
  json["color"] = format.color;
  json["bold"] = format.bold;
  return json;
}

// {"text": ..., "runs": [...]} of a line of runs.
Json LineJson(const std::vector<TextRun>& runs) {
  std::string text;
  Json runsJson = Json::array();
  for (const TextRun& run : runs) {
    text += run.text;
    Json runJson = Json::object();
    runJson["text"] = run.text;
    runJson["height"] = run.format.height;
    runJson["color"] = run.format.color;
    runJson["bold"] = run.format.bold;
    runsJson.push_back(std::move(runJson));
  }
  Json json = Json::object();
  json["text"] = std::move(text);
  json["runs"] = std::move(runsJson);
  return json;
}

// The length of the UTF-8 sequence that starts at text[i], or 0 when it is
// not a well-formed one.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

std::string WordAt(std::string_view word, std::size_t index) {
  return "key word " + QuotedWord(word) + " at position " + std::to_string(index + 1);
}

// A message text may come from anywhere: a broken byte must not stop the output.
std::string Dump(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool IsBlankLine(std::string_view line) {
  for (char c : line) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

void AppendJsonError(const std::string& error, std::string& out) {
  Json json = Json::object();
  json["error"] = error;
  out += Dump(json);
  out += '\n';
}

// A word longer than this is no key (the longest is "layout"): it is kept as
// far as it is shown, and the rest of its line is not read in.
constexpr std::size_t kShownWordBytes = 4 * kShownWordLength + 4;

}  // namespace

bool ReadScriptLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr) {
    in.setstate(std::ios::badbit);
    return false;
  }
  using Traits = std::char_traits<char>;
  std::size_t words = 0;
  std::size_t wordBytes = 0;  // of the word being read
  bool full = false;          // the rest of the line cannot change its outcome
  bool any = false;
  for (;;) {
    const Traits::int_type next = buffer->sbumpc();
    if (Traits::eq_int_type(next, Traits::eof())) {
      in.setstate(std::ios::eofbit);
      if (!any) in.setstate(std::ios::failbit);
      return any;
    }
    any = true;
    const char c = Traits::to_char_type(next);
    if (c == '\n') return true;
    if (full) continue;
    if (IsBlank(c)) {
      // One blank between words: a line of blanks costs nothing.
      if (wordBytes > 0 && words <= kMaxScriptWords) line += ' ';
      wordBytes = 0;
      continue;
    }
    if (wordBytes == 0 && ++words > kMaxScriptWords) {
      // One word past the limit is enough to refuse the line.
      line += 'x';
      full = true;
      continue;
    }
    if (++wordBytes > kShownWordBytes) {
      // No key is this long: its beginning tells it, the rest is not read in.
      full = true;
      continue;
    }
    line += c;
  }
}

namespace {

void Flush(std::string& buffer, std::ostream& out) {
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  buffer.clear();
}

// A batch line failed while it was made (out of memory, most likely): its
// partial output goes, its error line comes in its place. Out of memory, the
// lines so far go out first and the error line is written from static text,
// as making room for it might fail again.
void AppendErrorLine(const std::exception& failure, std::size_t mark, std::string& buffer,
                     std::ostream& out, std::string& error) {
  buffer.resize(mark);
  if (dynamic_cast<const std::bad_alloc*>(&failure) == nullptr) {
    try {
      error = failure.what();
      Json json = Json::object();
      json["error"] = error;
      buffer += Dump(json);
      buffer += '\n';
      return;
    } catch (const std::bad_alloc&) {
      buffer.resize(mark);
    }
  }
  Flush(buffer, out);
  out.write(kOutOfMemoryLine, sizeof kOutOfMemoryLine - 1);
  error = kOutOfMemory;
}

}  // namespace

std::string QuotedWord(std::string_view word) {
  std::string shown = "\"";
  std::size_t characters = 0;
  std::size_t i = 0;
  for (; i < word.size() && characters < kShownWordLength; ++characters) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    char escaped[8];
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\\' || c == '"') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    } else if (c < 0x80) {
      shown += static_cast<char>(c);
    } else if (const std::size_t length = Utf8Length(word, i); length == 0) {
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    } else if (c == 0xC2 && static_cast<unsigned char>(word[i + 1]) < 0xA0) {
      // C1 controls (U+0080 to U+009F) act on terminals like ESC [.
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(word[i + 1]));
      shown += escaped;
      i += 1;
    } else {
      shown.append(word.substr(i, length));
      i += length - 1;
    }
    ++i;
  }
  if (i < word.size()) shown += "...";
  return shown + "\"";
}

Json ExplainJson(const std::optional<Evaluation>& evaluation) {
  if (!evaluation) return nullptr;
  const auto valueJson = [](const std::optional<ExtNumber>& extValue) -> Json {
    if (!extValue) return nullptr;
    // Beyond the doubles no JSON number holds it: the extended text, every digit.
    if (!extValue->FitsDouble()) return FormatExtended(*extValue, 17);
    const std::optional<double> value = extValue->ToDouble();
    // JSON has no infinities: they are named, as the readers of C print them.
    if (std::isnan(*value)) return "nan";
    if (std::isinf(*value)) return *value > 0 ? "inf" : "-inf";
    // Whole values read as written ("16", not "16.0") while a double holds them exactly.
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (std::trunc(*value) == *value && std::fabs(*value) <= kExact) {
      return static_cast<std::int64_t>(*value);
    }
    return *value;
  };
  Json results = Json::array();
  for (const ResultValue& result : evaluation->results) {
    if (result.values.empty()) {
      results.push_back(result.token);
      continue;
    }
    Json values = Json::array();
    for (const std::optional<ExtNumber>& value : result.values) {
      values.push_back(valueJson(value));
    }
    results.push_back(std::move(values));
  }
  Json json = Json::object();
  if (evaluation->rule.empty()) {
    json["rule"] = nullptr;
  } else {
    json["rule"] = evaluation->rule;
  }
  json["mirrored"] = evaluation->mirrored;
  json["results"] = std::move(results);
  return json;
}

namespace {

Json MessageJson(const CalcMessage& message) {
  Json json = Json::object();
  json["caption"] = message.caption;
  json["text"] = message.text;
  json["icon"] = message.icon == MsgIcon::kError ? "error" : "none";
  return json;
}

// Adds the fields after the messages: picture, state and, with explain,
// explain.
void AddTail(Json& json, const HeadlessCalculator& calc, bool explain) {
  const CalcCore& core = calc.State();
  if (const auto picture = core.Picture()) {
    json["picture"] = *picture;
  } else {
    json["picture"] = nullptr;
  }
  Json state = Json::object();
  state["tokens"] = core.Tokens();
  state["current"] = core.CurrentToken();
  state["numberMode"] = core.NumberMode() ? 1 : 0;
  state["resultShown"] = core.ResultShown() ? 1 : 0;
  state["layout"] = core.Layout();
  json["state"] = std::move(state);
  if (explain) json["explain"] = ExplainJson(calc.Calc().LastEvaluation());
}

}  // namespace

Json StateJson(const HeadlessCalculator& calc, bool explain) {
  const CalcCore& core = calc.State();
  const TextBoxModel& line = core.Expression();
  Json history = Json::array();
  for (const auto& runs : core.History().Lines()) history.push_back(LineJson(runs));
  Json messages = Json::array();
  for (const CalcMessage& message : calc.Messages()) messages.push_back(MessageJson(message));
  Json json = Json::object();
  json["line"] = LineJson(line.Runs());
  json["caret"] = FormatJson(line.CaretFormat());
  json["history"] = std::move(history);
  json["messages"] = std::move(messages);
  AddTail(json, calc, explain);
  return json;
}

void KeyRunner::AppendState(const HeadlessCalculator& calc, bool last, Shown& shown,
                            std::string& out) const {
  // Written piece by piece: no tree of the whole state is built, so a line
  // costs memory in proportion to what it prints.
  const CalcCore& core = calc.State();
  const TextBoxModel& line = core.Expression();
  const std::string& historyText = core.History().Text();
  // A trace state but the last gives only the history lines and messages
  // its key added, so a trace grows with its keys, not with their square.
  const bool added = m_options.trace && !last;
  if (!added || historyText.size() < shown.historyBytes ||
      core.History().RewriteCount() != shown.historyRewrites) {
    shown = Shown{};
    shown.historyRewrites = core.History().RewriteCount();
  }
  out += "{\"line\":";
  out += Dump(LineJson(line.Runs()));
  out += ",\"caret\":";
  out += Dump(FormatJson(line.CaretFormat()));
  if (added) out += ",\"historyFrom\":" + std::to_string(shown.historyLines);
  out += ",\"history\":[";
  bool first = true;
  for (const auto& runs : core.History().Lines(shown.historyBytes)) {
    if (!std::exchange(first, false)) out += ',';
    out += Dump(LineJson(runs));
  }
  out += "]";
  if (added) out += ",\"messagesFrom\":" + std::to_string(shown.messages);
  out += ",\"messages\":[";
  // The messages are kept as their JSON, each followed by a comma.
  if (m_messageJson.size() > shown.messageBytes) {
    out.append(m_messageJson, shown.messageBytes, m_messageJson.size() - shown.messageBytes - 1);
  }
  out += "]";
  Json rest = Json::object();
  AddTail(rest, calc, m_options.explain);
  std::string tail = Dump(rest);
  tail.front() = ',';  // the rest's fields continue this object
  out += tail;
  out += '\n';
  // Only whole lines count as shown: a last line without its end may grow.
  const std::size_t settled = historyText.rfind('\n');
  if (settled != std::string::npos && settled + 1 > shown.historyBytes) {
    shown.historyLines += static_cast<std::size_t>(
        std::count(historyText.begin() + static_cast<std::ptrdiff_t>(shown.historyBytes),
                   historyText.begin() + static_cast<std::ptrdiff_t>(settled + 1), '\n'));
    shown.historyBytes = settled + 1;
  }
  shown.messages = m_messageCount;
  shown.messageBytes = m_messageJson.size();
}

bool KeyRunner::Play(std::string_view script, std::string& error, const StateSink& sink) {
  if (!SplitWords(script, m_words)) {
    error = "the script has more than " + std::to_string(kMaxScriptWords) + " key words";
    return false;
  }
  // Every word is checked before the first key, so a misspelt script
  // fails the same way wherever the misspelling stands.
  for (std::size_t i = 0; i < m_words.size(); ++i) {
    if (!ParseKeyWord(m_words[i])) {
      error = "unknown " + WordAt(m_words[i], i);
      return false;
    }
  }

  HeadlessCalculator calc(m_options.layout, m_options.language, m_options.digits, m_options.range);
  // The messages are kept only as the JSON they print as (and not at all
  // when nothing is shown).
  m_messageJson.clear();
  m_messageCount = 0;
  calc.SetMessageSink([this, keep = static_cast<bool>(sink)](const CalcMessage& message) {
    if (!keep) return;
    m_messageJson += Dump(MessageJson(message));
    m_messageJson += ',';
    ++m_messageCount;
  });
  auto fail = [&](std::string text) {
    error = std::move(text);
    return false;
  };
  for (std::size_t i = 0; i < m_words.size(); ++i) {
    KeyWordResult result = KeyWordResult::kDone;
    try {
      result = calc.Calc().PressWord(m_words[i]);
    } catch (const Exept& e) {
      return fail(WordAt(m_words[i], i) + " failed: " + std::string(EngineErrorName(e.m_error)));
    } catch (const std::bad_alloc&) {
      return fail(WordAt(m_words[i], i) + " failed: " + kOutOfMemory);
    } catch (const std::exception& e) {
      return fail(WordAt(m_words[i], i) + " failed: " + e.what());
    } catch (...) {
      return fail(WordAt(m_words[i], i) + " failed with an unknown fault");
    }
    if (result == KeyWordResult::kHidden) {
      return fail(WordAt(m_words[i], i) + ": the key is hidden in the split layout");
    }
    if (result == KeyWordResult::kUnknown) return fail("unknown " + WordAt(m_words[i], i));
    if (m_options.trace && sink) sink(calc, i + 1 == m_words.size());
  }
  // A script without keys still shows the state it starts in.
  if ((!m_options.trace || m_words.empty()) && sink) sink(calc, true);
  return true;
}

bool KeyRunner::Run(std::string_view script, std::string& out, std::string& error) {
  const std::size_t mark = out.size();
  Shown shown;
  if (Play(script, error, [&](const HeadlessCalculator& calc, bool last) {
        AppendState(calc, last, shown, out);
      })) {
    return true;
  }
  out.resize(mark);
  return false;
}

bool KeyRunner::Stream(std::string_view script, std::ostream& out, std::string& error) {
  if (!m_options.trace) {
    std::string states;
    if (!Run(script, states, error)) return false;
    Flush(states, out);
    return true;
  }
  // A trace of a long line is far larger than the line: the script is played
  // once to see that it succeeds (nothing may be written when it fails), then
  // again with each state written as it comes.
  if (!Play(script, error, {})) return false;
  struct OutputFailed {};
  std::string state;
  Shown shown;
  try {
    const bool played = Play(script, error, [&](const HeadlessCalculator& calc, bool last) {
      state.clear();
      AppendState(calc, last, shown, state);
      Flush(state, out);
      if (!out) throw OutputFailed();  // the caller reads the stream's state
    });
    if (!played) throw std::logic_error("a script played twice gave two outcomes: " + error);
  } catch (const OutputFailed&) {
  }
  return true;
}

bool KeyRunner::RunBatchLine(std::string_view line, std::string& out, std::string& error) {
  if (IsBlankLine(line)) {
    out += "{}\n";
    return true;
  }
  if (Run(line, out, error)) return true;
  AppendJsonError(error, out);
  return false;
}

namespace {

// An option with a value, "--name value" or "--name=value".
struct ValuedOption {
  std::string_view name;
  const char* takes;  // the usage error
  std::function<bool(std::string_view)> set;
};

// Takes argv[i] (and its value) when it is one of the options; false with
// the usage error in error otherwise.
bool TakeValuedOption(std::span<const ValuedOption> options, int argc, const char* const* argv,
                      int& i, std::string& error) {
  const std::string_view arg = argv[i];
  for (const ValuedOption& option : options) {
    const bool separate = arg == option.name;
    const bool joined = arg.size() > option.name.size() && arg.starts_with(option.name) &&
                        arg[option.name.size()] == '=';
    if (!separate && !joined) continue;
    const bool hasValue = !separate || i + 1 < argc;
    if (hasValue &&
        option.set(separate ? std::string_view(argv[++i]) : arg.substr(option.name.size() + 1))) {
      return true;
    }
    error = option.takes;
    return false;
  }
  error = "unknown option " + QuotedWord(arg);
  return false;
}

}  // namespace

int RunKeysMain(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                std::ostream& err) {
  KeyRunOptions options;
  bool batch = false;
  bool haveScript = false;
  std::string script;
  auto usageError = [&](const std::string& text) {
    err << "vrel-keys: " << text << '\n' << kUsage;
    return 2;
  };
  auto setLayout = [&](std::string_view value) {
    if (value != "1" && value != "2") return false;
    options.layout = value == "1" ? 1 : 2;
    return true;
  };
  auto setLanguage = [&](std::string_view value) {
    if (value != "ru" && value != "en") return false;
    options.language = value == "ru" ? Language::kRussian : Language::kEnglish;
    return true;
  };
  auto setRange = [&](std::string_view value) {
    if (value != "classic" && value != "extended") return false;
    options.range = value == "classic" ? NumberRange::kClassic : NumberRange::kExtended;
    return true;
  };
  auto setDigits = [&](std::string_view value) {
    if (value != "classic" && value != "full") return false;
    options.digits = value == "classic" ? Digits::kClassic : Digits::kFull;
    return true;
  };

  const ValuedOption valued[] = {
      {"--layout", "--layout takes 1 or 2", setLayout},
      {"--lang", "--lang takes ru or en", setLanguage},
      {"--range", "--range takes classic or extended", setRange},
      {"--digits", "--digits takes classic or full", setDigits},
  };
  std::string error;

  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && arg.substr(0, 2) == "--") {
      if (arg == "--") {
        optionsEnded = true;
      } else if (arg == "--help") {
        out << kUsage << kHelp;
        out.flush();
        if (out) return 0;
        err << "vrel-keys: cannot write the output\n";
        return 1;
      } else if (arg == "--version") {
        out << "vrel-keys " VREL_VERSION "\n";
        out.flush();
        if (out) return 0;
        err << "vrel-keys: cannot write the output\n";
        return 1;
      } else if (arg == "--curve") {
        if (i + 1 >= argc) return usageError("--curve takes \"P1 P2 FROM TO N\"");
        return RunCurve(argv[i + 1], out, err, options.range, options.language);
      } else if (arg == "--batch") {
        batch = true;
      } else if (arg == "--trace") {
        options.trace = true;
      } else if (arg == "--explain") {
        options.explain = true;
      } else if (!TakeValuedOption(valued, argc, argv, i, error)) {
        return usageError(error);
      }
      continue;
    }
    // Several arguments make one script, as if quoted together.
    if (haveScript) script += ' ';
    script += arg;
    haveScript = true;
  }
  if (batch && haveScript) return usageError("--batch reads its scripts from standard input");
  if (!batch && !haveScript) return usageError("no script given");

  KeyRunner runner(options);
  std::string buffer;
  auto writeFailed = [&](const std::string& where) {
    err << "vrel-keys: cannot write the output" << where << '\n';
    return 1;
  };
  if (!batch) {
    bool done = false;
    try {
      done = runner.Stream(script, out, error);
    } catch (const std::bad_alloc&) {
      err << "vrel-keys: " << kOutOfMemory << '\n';
      return 1;
    } catch (const std::exception& e) {
      err << "vrel-keys: " << e.what() << '\n';
      return 1;
    }
    if (!done) {
      err << "vrel-keys: " << error << '\n';
      return 2;
    }
    out.flush();
    return out ? 0 : writeFailed("");
  }

  // Every line gives its output or one error line, whatever fails while it
  // is made; what earlier lines gave is kept. When the output itself cannot
  // be written the run stops: later lines would be lost without a trace.
  buffer.reserve(2 * kFlushSize);
  bool allPassed = true;
  std::string line;
  long number = 1;
  for (; ReadScriptLine(in, line); ++number) {
    // A trace goes out as it is made, so what came before it goes first.
    const bool streamed = options.trace && !IsBlankLine(line);
    if (streamed) Flush(buffer, out);
    const std::size_t mark = buffer.size();
    bool passed = false;
    try {
      if (streamed) {
        passed = runner.Stream(line, out, error);
        if (!passed) AppendJsonError(error, buffer);
      } else {
        passed = runner.RunBatchLine(line, buffer, error);
      }
    } catch (const std::exception& e) {
      AppendErrorLine(e, mark, buffer, out, error);
    }
    if (!passed) {
      allPassed = false;
      err << "vrel-keys: line " << number << ": " << error << '\n';
    }
    if (buffer.size() >= kFlushSize) Flush(buffer, out);
    if (!out) return writeFailed(" (stopped at line " + std::to_string(number) + ")");
  }
  Flush(buffer, out);
  out.flush();
  if (!out) return writeFailed(" (stopped after line " + std::to_string(number - 1) + ")");
  if (in.bad()) {
    err << "vrel-keys: cannot read line " << number << " of the input\n";
    return 1;
  }
  return allPassed ? 0 : 2;
}

}  // namespace vrel
