#include "cli/key_runner.h"

#include <exception>
#include <istream>
#include <ostream>

#include "cli/curve.h"
#include "engine/exept.h"
#include "entry/key_words.h"

namespace vrel {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: vrel-keys [--layout 1|2] [--trace] 'KEY KEY KEY ...'\n"
    "       vrel-keys [--layout 1|2] [--trace] --batch < scripts.txt\n"
    "       vrel-keys --curve \"P1 P2 FROM TO N\"\n";

// Output is handed to the stream in large pieces.
constexpr std::size_t kFlushSize = 1 << 16;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

void SplitWords(std::string_view script, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < script.size()) {
    while (i < script.size() && IsBlank(script[i])) ++i;
    const std::size_t begin = i;
    while (i < script.size() && !IsBlank(script[i])) ++i;
    if (i > begin) words.push_back(script.substr(begin, i - begin));
  }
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

std::string Quoted(std::string_view word) {
  return "\"" + std::string(word) + "\"";
}

std::string WordAt(std::string_view word, std::size_t index) {
  return "key word " + Quoted(word) + " at position " + std::to_string(index + 1);
}

// A message text may come from anywhere: a broken byte must not stop the output.
std::string Dump(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void Flush(std::string& buffer, std::ostream& out) {
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  buffer.clear();
}

}  // namespace

Json StateJson(const CalcCore& core, const ModelView& view) {
  const TextBoxModel& line = view.ExpressionModel();

  Json history = Json::array();
  for (const auto& runs : view.HistoryModel().Lines()) history.push_back(LineJson(runs));

  Json messages = Json::array();
  for (const RecordedMessage& message : view.Messages()) {
    Json json = Json::object();
    json["caption"] = message.caption;
    json["text"] = message.text;
    json["icon"] = message.icon == MsgIcon::Error ? "error" : "none";
    messages.push_back(std::move(json));
  }

  Json state = Json::object();
  state["tokens"] = core.m_tokenList;
  state["current"] = core.m_curToken;
  state["numberMode"] = core.m_bNumberMode;
  state["resultShown"] = core.m_bResultShown;
  state["layout"] = core.Layout();

  Json json = Json::object();
  json["line"] = LineJson(line.Runs());
  json["caret"] = FormatJson(line.CaretFormat());
  json["history"] = std::move(history);
  json["messages"] = std::move(messages);
  if (const auto picture = view.Picture()) {
    json["picture"] = *picture;
  } else {
    json["picture"] = nullptr;
  }
  json["state"] = std::move(state);
  return json;
}

void KeyRunner::AppendState(const CalcCore& core, const ModelView& view, std::string& out) const {
  out += Dump(StateJson(core, view));
  out += '\n';
}

bool KeyRunner::Run(std::string_view script, std::string& out, std::string& error) {
  SplitWords(script, m_words);
  // Every word is checked before the first key, so a misspelt script
  // fails the same way wherever the misspelling stands.
  for (std::size_t i = 0; i < m_words.size(); ++i) {
    if (!IsKeyWord(m_words[i])) {
      error = "unknown " + WordAt(m_words[i], i);
      return false;
    }
  }

  ModelView view;
  CalcCore core(view);
  core.InitDialog(m_options.layout);

  const std::size_t mark = out.size();
  auto fail = [&](std::string text) {
    out.resize(mark);
    error = std::move(text);
    return false;
  };
  for (std::size_t i = 0; i < m_words.size(); ++i) {
    KeyWordResult result = KeyWordResult::kDone;
    try {
      result = PressWord(core, view, m_words[i]);
    } catch (const Exept& e) {
      return fail(WordAt(m_words[i], i) + " failed: " + e.m_message);
    } catch (const std::exception& e) {
      return fail(WordAt(m_words[i], i) + " failed: " + e.what());
    } catch (...) {
      return fail(WordAt(m_words[i], i) + " failed with an unknown fault");
    }
    if (result == KeyWordResult::kHidden) {
      return fail(WordAt(m_words[i], i) + ": the key is hidden in the split layout");
    }
    if (result == KeyWordResult::kUnknown) return fail("unknown " + WordAt(m_words[i], i));
    if (m_options.trace) AppendState(core, view, out);
  }
  // A script without keys still shows the state it starts in.
  if (!m_options.trace || m_words.empty()) AppendState(core, view, out);
  return true;
}

bool KeyRunner::RunBatchLine(std::string_view line, std::string& out, std::string& error) {
  bool blank = true;
  for (char c : line) blank = blank && IsBlank(c);
  if (blank) {
    out += "{}\n";
    return true;
  }
  if (Run(line, out, error)) return true;
  Json json = Json::object();
  json["error"] = error;
  out += Dump(json);
  out += '\n';
  return false;
}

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

  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && arg.substr(0, 2) == "--") {
      if (arg == "--") {
        optionsEnded = true;
      } else if (arg == "--help") {
        out << kUsage;
        return 0;
      } else if (arg == "--curve") {
        if (i + 1 >= argc) return usageError("--curve takes \"P1 P2 FROM TO N\"");
        return RunCurve(argv[i + 1], out, err);
      } else if (arg == "--batch") {
        batch = true;
      } else if (arg == "--trace") {
        options.trace = true;
      } else if (arg == "--layout") {
        if (i + 1 >= argc || !setLayout(argv[i + 1])) return usageError("--layout takes 1 or 2");
        ++i;
      } else if (arg.substr(0, 9) == "--layout=") {
        if (!setLayout(arg.substr(9))) return usageError("--layout takes 1 or 2");
      } else {
        return usageError("unknown option " + Quoted(arg));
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
  std::string error;
  if (!batch) {
    if (!runner.Run(script, buffer, error)) {
      err << "vrel-keys: " << error << '\n';
      return 2;
    }
    Flush(buffer, out);
    out.flush();
    return 0;
  }

  buffer.reserve(2 * kFlushSize);
  bool allPassed = true;
  std::string line;
  for (long number = 1; std::getline(in, line); ++number) {
    if (!runner.RunBatchLine(line, buffer, error)) {
      allPassed = false;
      err << "vrel-keys: line " << number << ": " << error << '\n';
    }
    if (buffer.size() >= kFlushSize) Flush(buffer, out);
  }
  Flush(buffer, out);
  out.flush();
  return allPassed ? 0 : 2;
}

}  // namespace vrel
