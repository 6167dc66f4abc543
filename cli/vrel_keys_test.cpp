// vrel-keys run as a process: arguments, standard streams, exit codes, JSON.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/key_runner.h"
#include "vrel_version.h"

namespace {

using nlohmann::json;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;

  std::vector<std::string> OutLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

std::string ShellQuoted(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs vrel-keys with the arguments and the text on standard input; prefix
// goes before the command in the shell (a ulimit, say).
Outcome RunKeys(const std::vector<std::string>& args, const std::string& input = "",
                const std::string& prefix = "") {
  static int counter = 0;
  const std::string base = ::testing::TempDir() + "vrel_keys_" + std::to_string(getpid()) + "_" +
                           std::to_string(counter++);
  { std::ofstream(base + ".in", std::ios::binary) << input; }
  std::string command = prefix + ShellQuoted(VREL_KEYS_EXE);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  command += " < " + ShellQuoted(base + ".in") + " > " + ShellQuoted(base + ".out") + " 2> " +
             ShellQuoted(base + ".err");
  const int status = std::system(command.c_str());
  Outcome outcome;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = ReadFile(base + ".out");
  outcome.err = ReadFile(base + ".err");
  for (const char* suffix : {".in", ".out", ".err"}) std::remove((base + suffix).c_str());
  return outcome;
}

json RunArgs(const std::vector<std::string>& args) {
  const Outcome outcome = RunKeys(args);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  const auto lines = outcome.OutLines();
  EXPECT_EQ(lines.size(), 1u) << outcome.out;
  return lines.empty() ? json() : json::parse(lines.front());
}

json RunScript(const std::string& script) {
  return RunArgs(std::vector<std::string>{script});
}

json NumberRun(const std::string& text) {
  return {{"text", text}, {"height", 400}, {"color", 255}, {"bold", true}};
}
json OperationRun(const std::string& text) {
  return {{"text", text}, {"height", 300}, {"color", 16711680}, {"bold", true}};
}

TEST(VrelKeysTest, ScriptShowsLineCaretAndState) {
  const json state = RunScript("2 PA 3 PA 4");
  EXPECT_EQ(state["line"]["text"], "234");
  EXPECT_EQ(state["line"]["runs"],
            json::array({NumberRun("2"), OperationRun("3"), NumberRun("4")}));
  EXPECT_EQ(state["caret"], json({{"height", 400}, {"color", 255}, {"bold", true}}));
  EXPECT_EQ(state["history"], json::array());
  EXPECT_EQ(state["messages"], json::array());
  EXPECT_TRUE(state["picture"].is_null());
  EXPECT_EQ(state["state"]["tokens"], json::array({"2", "3"}));
  EXPECT_EQ(state["state"]["current"], "4");
  EXPECT_EQ(state["state"]["numberMode"], 1);
  EXPECT_EQ(state["state"]["resultShown"], 0);
  EXPECT_EQ(state["state"]["layout"], 1);
}

TEST(VrelKeysTest, FieldsComeInTheDocumentedOrder) {
  const Outcome outcome = RunKeys({"5"});
  ASSERT_EQ(outcome.exitCode, 0);
  std::vector<std::size_t> places;
  for (const char* key :
       {"\"line\"", "\"caret\"", "\"history\"", "\"messages\"", "\"picture\"", "\"state\""}) {
    places.push_back(outcome.out.find(key));
    ASSERT_NE(places.back(), std::string::npos) << key;
  }
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << outcome.out;
}

TEST(VrelKeysTest, EvaluationFillsHistoryAndPicture) {
  const json state = RunScript("2 PA 3 PA 4 =");
  EXPECT_EQ(state["line"]["text"], "234 = 2343 = 16? ");
  ASSERT_EQ(state["history"].size(), 1u);
  EXPECT_EQ(state["history"][0]["text"], "234 = 2343 = 16? ");
  EXPECT_EQ(state["picture"], 167);
  EXPECT_EQ(state["state"]["resultShown"], 1);
  EXPECT_EQ(state["state"]["tokens"], json::array());
  EXPECT_EQ(state["state"]["current"], "");

  // One history entry per evaluation, oldest first.
  const json twice = RunScript("2 PA 3 PA 4 = 5 PA 1 PA 2 =");
  ASSERT_EQ(twice["history"].size(), 2u);
  EXPECT_EQ(twice["history"][0]["text"], "234 = 2343 = 16? ");
  EXPECT_EQ(twice["history"][1]["text"], twice["line"]["text"]);
}

TEST(VrelKeysTest, MessageBoxesAreRecorded) {
  const json state = RunScript("2 =");
  EXPECT_EQ(state["messages"],
            json::array({{{"caption", "Error"}, {"text", "Error!"}, {"icon", "error"}}}));
  EXPECT_EQ(state["history"], json::array());
  EXPECT_EQ(state["line"]["text"], "");
}

TEST(VrelKeysTest, ScriptMayComeInSeveralArguments) {
  EXPECT_EQ(RunArgs({"2", "PA", "3", "-"}), RunScript("2 PA 3 -"));
}

TEST(VrelKeysTest, EmptyScriptShowsTheStartState) {
  const json state = RunScript("");
  EXPECT_EQ(state["line"]["text"], "");
  EXPECT_EQ(state["caret"]["height"], 400);
  EXPECT_EQ(state["state"]["numberMode"], 1);
}

TEST(VrelKeysTest, ExplainTellsTheRuleAndTheResultsAsValues) {
  struct Case {
    const char* script;
    const char* explain;  // the field, as JSON
  };
  const Case cases[] = {
      {"2 PA 3 PA 4 =",
       R"({"rule": "full counting: the operations", "mirrored": false,
           "results": [[16], [null]]})"},
      // Two alternatives, taken with numbers and operations exchanged.
      {"1 PA 5 1/X PA 1 =",
       R"({"rule": "equal operations from 1 to 2", "mirrored": true,
           "results": [[1, null], [5.2]]})"},
      // Two roots: two pairs of results.
      {"3 PA 0 . 7 o/1 PA 2 =",
       R"({"rule": "o/1 roots of a number", "mirrored": false,
           "results": [[2.6930004681646915], [null], [0.5569995318353087], [null]]})"},
      // Values JSON has no numbers for.
      {"4 PA 0 . 6 PA 0 =",
       R"({"rule": "reciprocal operations, second between 0.5 and 1", "mirrored": false,
           "results": [[null], [null]]})"},
      {"2 PA 0 PA 2 oX =",
       R"({"rule": "operations 2 and 0.5", "mirrored": true, "results": [[0], [null]]})"},
      // No result of "=" on the line.
      {"2 PA 3 PA 4", "null"},
      {"2 PA 3 PA 4 = 5", "null"},
      {"2 PA 3 PA 4 = =", "null"},
      {"2 PA 3 =", "null"},
  };
  for (const Case& c : cases) {
    const json state = RunArgs({"--explain", c.script});
    EXPECT_EQ(state["explain"], json::parse(c.explain)) << c.script;
    // Every other field is as without the option.
    json plain = state;
    plain.erase("explain");
    EXPECT_EQ(plain, RunScript(c.script)) << c.script;
  }
}

TEST(VrelKeysTest, ExplainComesLastAndWithTraceAndBatch) {
  const Outcome one = RunKeys({"--explain", "2 PA 3 PA 4 ="});
  ASSERT_EQ(one.exitCode, 0);
  EXPECT_GT(one.out.find("\"explain\""), one.out.find("\"state\""));

  const Outcome trace = RunKeys({"--explain", "--trace", "2 PA 3 PA 4 = 5"});
  ASSERT_EQ(trace.exitCode, 0) << trace.err;
  const auto states = trace.OutLines();
  ASSERT_EQ(states.size(), 7u);
  for (std::size_t i = 0; i < states.size(); ++i) {
    const json state = json::parse(states[i]);
    ASSERT_TRUE(state.contains("explain")) << i;
    EXPECT_EQ(state["explain"].is_null(), i != 5) << i;
  }

  const Outcome batch = RunKeys({"--explain", "--batch"}, "2 PA 3 PA 4 =\n\n5\n");
  ASSERT_EQ(batch.exitCode, 0) << batch.err;
  const auto lines = batch.OutLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(json::parse(lines[0])["explain"]["rule"], "full counting: the operations");
  EXPECT_EQ(lines[1], "{}");
  EXPECT_TRUE(json::parse(lines[2])["explain"].is_null());
  // Without the option there is no such field.
  EXPECT_FALSE(RunScript("2 PA 3 PA 4 =").contains("explain"));
}

TEST(VrelKeysTest, ExplainOfAnEvaluationWithoutRuleOrResultValues) {
  vrel::Evaluation evaluation;
  evaluation.results.push_back({"5", {}});  // a term passed through
  evaluation.results.push_back({"-inf", {-std::numeric_limits<double>::infinity()}});
  EXPECT_EQ(json::parse(vrel::ExplainJson(evaluation).dump()),
            json::parse(R"({"rule": null, "mirrored": false, "results": ["5", ["-inf"]]})"));
  EXPECT_TRUE(vrel::ExplainJson(std::nullopt).is_null());
}

TEST(VrelKeysTest, UnknownWordIsAnErrorWithItsPosition) {
  const Outcome outcome = RunKeys({"2 PA xyz 4"});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("\"xyz\""), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("position 3"), std::string::npos) << outcome.err;
}

TEST(VrelKeysTest, BatchRunsEveryLineFromAFreshCalculator) {
  const Outcome outcome = RunKeys({"--batch"}, "2 PA 3 PA 4 =\n\n2 PA qq\r\n4 .\r\n   \n");
  EXPECT_EQ(outcome.exitCode, 2);  // one script failed
  const auto lines = outcome.OutLines();
  ASSERT_EQ(lines.size(), 5u) << outcome.out;
  EXPECT_EQ(json::parse(lines[0])["state"]["resultShown"], 1);
  EXPECT_EQ(lines[1], "{}");
  const json error = json::parse(lines[2]);
  ASSERT_EQ(error.size(), 1u);
  const std::string text = error["error"];
  EXPECT_NE(text.find("\"qq\""), std::string::npos) << text;
  EXPECT_NE(text.find("position 3"), std::string::npos) << text;
  // Fresh: no history from the first line.
  const json fourth = json::parse(lines[3]);
  EXPECT_EQ(fourth["state"]["current"], "4.");
  EXPECT_EQ(fourth["history"], json::array());
  EXPECT_EQ(lines[4], "{}");
  EXPECT_NE(outcome.err.find("line 3"), std::string::npos) << outcome.err;
}

TEST(VrelKeysTest, BatchOfGoodScriptsSucceeds) {
  const Outcome outcome = RunKeys({"--batch", "--layout", "2"}, "4n 3o\n5\n");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
  const auto lines = outcome.OutLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[0])["state"]["tokens"], json::array({"4"}));
  EXPECT_EQ(json::parse(lines[1])["state"]["layout"], 2);
}

TEST(VrelKeysTest, TracePrintsTheStateAfterEveryKey) {
  const Outcome outcome = RunKeys({"--trace", "2 PA 3 BkSp"});
  EXPECT_EQ(outcome.exitCode, 0);
  const auto lines = outcome.OutLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(json::parse(lines[0])["state"]["current"], "2");
  EXPECT_EQ(json::parse(lines[1])["state"]["tokens"], json::array({"2"}));
  EXPECT_EQ(json::parse(lines[2])["line"]["text"], "23");
  EXPECT_EQ(json::parse(lines[3]), RunScript("2 PA 3 BkSp"));
}

TEST(VrelKeysTest, SplitLayout) {
  const json state = RunArgs({"--layout", "2", "4n 3o 2n"});
  EXPECT_EQ(state["line"]["runs"],
            json::array({NumberRun("4"), OperationRun("3"), NumberRun("2")}));
  EXPECT_EQ(state["state"]["tokens"], json::array({"4", "3"}));
  EXPECT_EQ(state["state"]["layout"], 2);
  EXPECT_EQ(RunArgs({"--layout=2", "layout"})["state"]["layout"], 1);

  const Outcome hidden = RunKeys({"--layout", "2", "4 PA"});
  EXPECT_EQ(hidden.exitCode, 2);
  EXPECT_EQ(hidden.out, "");
  EXPECT_NE(hidden.err.find("\"PA\""), std::string::npos) << hidden.err;
  EXPECT_NE(hidden.err.find("position 2"), std::string::npos) << hidden.err;
}

// The messages are Russian unless --lang en asks for English; the rest of
// the output does not depend on the language.
TEST(VrelKeysTest, LanguageChoosesTheMessageTexts) {
  const std::string script = "2 PA 1 PA 3 PA 2 =";
  const json byDefault = RunArgs({script});
  ASSERT_EQ(byDefault["messages"].size(), 1u);
  EXPECT_EQ(byDefault["messages"][0]["text"], "Неизвестный результат!");
  EXPECT_EQ(RunArgs({"--lang", "ru", script}), byDefault);
  EXPECT_EQ(RunArgs({"--lang=ru", script}), byDefault);

  json english = RunArgs({"--lang", "en", script});
  ASSERT_EQ(english["messages"].size(), 1u);
  EXPECT_EQ(english["messages"][0]["text"], "Unknown result!");
  EXPECT_EQ(english["messages"][0]["caption"], byDefault["messages"][0]["caption"]);
  english["messages"][0]["text"] = byDefault["messages"][0]["text"];
  EXPECT_EQ(english, byDefault);
  EXPECT_EQ(RunArgs({"--lang=en", script})["messages"][0]["text"], "Unknown result!");

  // Every line of a batch speaks the chosen language.
  const Outcome batch = RunKeys({"--batch", "--lang", "en"}, script + "\n2 =\n");
  EXPECT_EQ(batch.exitCode, 0) << batch.err;
  const auto lines = batch.OutLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[0])["messages"][0]["text"], "Unknown result!");
  EXPECT_EQ(json::parse(lines[1])["messages"][0]["text"], "Error!");
}

// Full digits change the written results only: the line, the history and
// nothing else; classic is the default.
TEST(VrelKeysTest, DigitsChooseHowResultsAreWritten) {
  const struct {
    std::string script;
    std::string classic;
    std::string full;
  } cases[] = {
      {"1 2 3 4 5 6 7 PA 2 PA 1 0 0 0 =", "1234570000", "1234567000"},
      {"2 PA 3 PA 6 4 =", "1.84467e+019", "1.8446744073709552e+19"},
      {"2 PA 3 PA 0 . 5 =", "1.41421", "1.4142135623730951"},
  };
  for (const auto& c : cases) {
    const json classic = RunArgs({c.script});
    EXPECT_EQ(RunArgs({"--digits", "classic", c.script}), classic) << c.script;
    const json full = RunArgs({"--digits", "full", c.script});
    EXPECT_EQ(RunArgs({"--digits=full", c.script}), full) << c.script;
    const std::string classicLine = classic["line"]["text"];
    const std::string fullLine = full["line"]["text"];
    EXPECT_NE(classicLine.find(" = " + c.classic), std::string::npos) << classicLine;
    EXPECT_NE(fullLine.find(" = " + c.full), std::string::npos) << fullLine;
    EXPECT_EQ(full["history"][0]["text"], fullLine);
    EXPECT_EQ(full["state"], classic["state"]);
    EXPECT_EQ(full["messages"], classic["messages"]);
  }
  // Every line of a batch writes its results in full.
  const Outcome batch = RunKeys({"--batch", "--digits", "full"}, cases[0].script + "\n");
  EXPECT_EQ(batch.exitCode, 0) << batch.err;
  EXPECT_NE(batch.out.find(" = 1234567000"), std::string::npos) << batch.out;
}

// 0 / 0 and 1 / 0 say what happened, in either language and with either
// digits, and show "?" where nan and inf stood.
TEST(VrelKeysTest, ResultsThatAreNotNumbersAreSaidPlainly) {
  const struct {
    std::string script;
    std::string ending;
    std::string english;
  } cases[] = {
      {"0 PA 0 . 5 PA 0 =", " = ?0", "The result is not defined: 0 divided by 0"},
      {"1 PA 0 . 5 PA 0 =", " = ?? ", "Division by zero: the result is infinite"},
  };
  for (const auto& c : cases) {
    for (const char* digits : {"classic", "full"}) {
      const json state = RunArgs({"--lang", "en", "--digits", digits, c.script});
      const std::string line = state["line"]["text"];
      ASSERT_GE(line.size(), c.ending.size());
      EXPECT_EQ(line.substr(line.size() - c.ending.size()), c.ending) << line;
      ASSERT_EQ(state["messages"].size(), 1u) << c.script;
      EXPECT_EQ(state["messages"][0]["text"], c.english);
    }
  }
}

// A 400-digit operand is refused at "=" with its message; nothing is
// computed and the line stays as typed.
TEST(VrelKeysTest, ANumberTooLargeForADoubleIsRefused) {
  std::string digits;
  for (int i = 0; i < 400; ++i) digits += "9 ";
  const json typed = RunArgs({"--lang", "en", digits + "PA 2 PA 3"});
  const json state = RunArgs({"--lang", "en", digits + "PA 2 PA 3 ="});
  ASSERT_EQ(state["messages"].size(), 1u);
  EXPECT_EQ(state["messages"][0]["text"], "The number 999999\u2026999 is too large");
  EXPECT_EQ(state["messages"][0]["icon"], "error");
  EXPECT_EQ(state["line"], typed["line"]);
  EXPECT_EQ(state["state"], typed["state"]);
  EXPECT_EQ(state["history"], json::array());
}

// The extended range takes the same digits and computes past the doubles;
// the classic range (the default) stays as it was.
TEST(VrelKeysTest, RangeChoosesTheNumbersOfEquals) {
  std::string digits;
  for (int i = 0; i < 400; ++i) digits += "9 ";
  const std::string huge = digits + "PA 3 PA 3 =";
  EXPECT_EQ(RunArgs({"--range", "classic", huge}), RunArgs({huge}));
  const json state = RunArgs({"--range", "extended", "--explain", huge});
  EXPECT_EQ(state["messages"], json::array());
  EXPECT_EQ(state["explain"]["results"][0][0], "1e+1200");
  EXPECT_EQ(RunArgs({"--range=extended", "--explain", huge}), state);

  const json tower = RunArgs({"--range", "extended", "--digits", "full", "2 PA 5 PA 4 ="});
  // The mantissa keeps the twelve digits its exponent leaves it.
  EXPECT_EQ(tower["line"]["text"], "254 = 2545 = 3.23170060713e+616? ");
  EXPECT_EQ(tower["history"][0]["text"], tower["line"]["text"]);
  // Within the doubles the two ranges write the same state.
  for (const char* script : {"2 PA 3 PA 4 =", "1 . 5 PA 4 . 5 PA 3 =", "8 PA 3 oX PA 2 ="}) {
    EXPECT_EQ(RunArgs({"--range", "extended", script}), RunArgs({script})) << script;
  }
  // A curve through the layer boundary: 10 [r] 400 passes 1.8e308 at r = 3.
  const Outcome curve = RunKeys({"--range", "extended", "--curve", "10 400 2 3 2"});
  EXPECT_EQ(curve.exitCode, 0) << curve.err;
  EXPECT_EQ(curve.out, "rank,value,reason,code\n2,4000,,\n3,1e+400,,\n");
}

TEST(VrelKeysTest, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--layout", "3", "2"},
      {"--layout"},
      {"--bogus", "2"},
      {"--batch", "2 PA 3"},
      {"--lang", "de", "2"},
      {"--lang=RU", "2"},
      {"--lang="},
      {"--lang"},
      {"--digits", "6", "2"},
      {"--digits=Full", "2"},
      {"--digits"},
      {"--range", "huge", "2"},
      {"--range=Extended", "2"},
      {"--range"},
  };
  for (const auto& args : cases) {
    const Outcome outcome = RunKeys(args);
    EXPECT_EQ(outcome.exitCode, 2) << (args.empty() ? "" : args.front());
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("usage"), std::string::npos);
  }
}

TEST(VrelKeysTest, HelpListsEveryOptionAndVersionTellsTheVersion) {
  const Outcome help = RunKeys({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option :
       {"--layout 1|2", "--lang ru|en", "--digits classic|full", "--range classic|extended",
        "--trace", "--explain", "--batch", "--version", "--help"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // Options come first: a script after --help is not run.
  EXPECT_EQ(RunKeys({"--help", "2 PA 3"}).out, help.out);

  const Outcome version = RunKeys({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("vrel-keys ") + VREL_VERSION + "\n");
  EXPECT_EQ(version.err, "");
}

TEST(VrelKeysTest, UnknownWordIsShownCutAndEscaped) {
  const std::string forty(40, 'a');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\x1b[31mred", "\"\\x1b[31mred\""},
      {"a\x01\x7f", "\"a\\x01\\x7f\""},
      {forty, "\"" + forty + "\""},
      {forty + "b", "\"" + forty + "...\""},
      // Characters, not bytes, are counted, and none is cut in half.
      {std::string(39, 'a') + "\xd0\xb6\xd0\xb6", "\"" + std::string(39, 'a') + "\xd0\xb6...\""},
      {"\xc2\x9b"
       "1m",
       "\"\\u009b1m\""},               // a C1 control
      {"\xff\xd0", "\"\\xff\\xd0\""},  // broken UTF-8
      {"q\"\\", "\"q\\\"\\\\\""},
  };
  for (const auto& [word, shown] : cases) {
    const Outcome outcome = RunKeys({"2 " + word});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err, "vrel-keys: unknown key word " + shown + " at position 2\n") << shown;
  }
  // In --batch the same text, as JSON.
  const Outcome batch = RunKeys({"--batch"}, "\x1b" + forty + "\n");
  ASSERT_EQ(batch.OutLines().size(), 1u);
  EXPECT_EQ(json::parse(batch.OutLines()[0])["error"],
            "unknown key word \"\\x1b" + forty.substr(1) + "...\" at position 1");
}

// Accepts limit bytes, then fails every write: a full disk or a closed pipe.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::size_t limit) : m_limit(limit) {}
  std::string written;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (written.size() >= m_limit) return traits_type::eof();
    written += traits_type::to_char_type(c);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::size_t room = std::min(static_cast<std::size_t>(n), m_limit - written.size());
    written.append(s, room);
    return static_cast<std::streamsize>(room);
  }

 private:
  std::size_t m_limit;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(VrelKeysTest, OutputThatCannotBeWrittenStopsTheBatchWithStatusOne) {
  std::string input;
  for (int i = 0; i < 3000; ++i) {
    const char* kinds[] = {"2 PA 3 PA 4 =\n", "\n", "2 PA zz\n", "5 . 1 PA 2 PA 7 =\n"};
    input += kinds[i % 4];
  }
  const char* argv[] = {"vrel-keys", "--batch"};
  std::istringstream fullIn(input);
  std::ostringstream fullOut;
  std::ostringstream fullErr;
  EXPECT_EQ(vrel::RunKeysMain(2, argv, fullIn, fullOut, fullErr), 2);
  const std::vector<std::string> all = Lines(fullOut.str());
  ASSERT_EQ(all.size(), 3000u);

  for (const std::size_t limit : {std::size_t{0}, std::size_t{1000}, std::size_t{300000}}) {
    FailingBuffer buffer(limit);
    std::ostream out(&buffer);
    std::istringstream in(input);
    std::ostringstream err;
    EXPECT_EQ(vrel::RunKeysMain(2, argv, in, out, err), 1) << limit;
    EXPECT_NE(err.str().find("vrel-keys: cannot write the output (stopped at line"),
              std::string::npos)
        << err.str();
    // What got out is the first lines of the whole output, one a script,
    // and at most a part of the next.
    const std::string& written = buffer.written;
    EXPECT_EQ(written.size(), limit);
    const std::size_t complete =
        static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n'));
    const std::vector<std::string> lines = Lines(written.substr(0, written.rfind('\n') + 1));
    ASSERT_EQ(lines.size(), complete);
    ASSERT_LT(complete, all.size());
    for (std::size_t i = 0; i < complete; ++i) EXPECT_EQ(lines[i], all[i]) << i;
    EXPECT_EQ(all[complete].rfind(written.substr(written.rfind('\n') + 1), 0), 0u);
  }
}

TEST(VrelKeysTest, FullDiskIsAFailure) {
  const std::string errPath = ::testing::TempDir() + "vrel_keys_full_" + std::to_string(getpid());
  for (const std::string arg : {"2 PA 3", "--batch", "--version", "--help", "--trace"}) {
    const std::string command = ShellQuoted(VREL_KEYS_EXE) + " " + ShellQuoted(arg) +
                                (arg == "--trace" ? " '2 PA 3'" : "") +
                                " < /dev/null > /dev/full 2> " + ShellQuoted(errPath);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // An empty batch has nothing to write.
    EXPECT_EQ(WEXITSTATUS(status), arg == "--batch" ? 0 : 1) << arg;
    EXPECT_EQ(ReadFile(errPath), arg == "--batch" ? "" : "vrel-keys: cannot write the output\n")
        << arg;
  }
  std::remove(errPath.c_str());
  const Outcome batch = RunKeys({"--batch"}, "2\n3\n");
  EXPECT_EQ(batch.exitCode, 0);
}

TEST(VrelKeysTest, LineThatRunsOutOfMemoryGivesAnErrorLineAndTheRunGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
  // A million ones make a line that does not fit in 25 MB of address space;
  // the short lines around it do.
  std::string huge;
  for (std::size_t i = 0; i < vrel::kMaxScriptWords; ++i) huge += "1 ";
  const Outcome outcome = RunKeys({"--batch"}, "2 PA 3\n" + huge + "\n\n4\n", "ulimit -v 25000; ");
  EXPECT_EQ(outcome.exitCode, 2);
  const auto lines = outcome.OutLines();
  ASSERT_EQ(lines.size(), 4u) << outcome.err;
  EXPECT_EQ(json::parse(lines[0])["state"]["current"], "3");
  EXPECT_NE(lines[1].find("out of memory"), std::string::npos) << lines[1];
  EXPECT_EQ(json::parse(lines[1]).size(), 1u);
  EXPECT_EQ(lines[2], "{}");
  EXPECT_EQ(json::parse(lines[3])["state"]["current"], "4");
  EXPECT_EQ(outcome.err.rfind("vrel-keys: line 2: ", 0), 0u) << outcome.err;
  EXPECT_NE(outcome.err.find("out of memory"), std::string::npos) << outcome.err;
#endif
}

// A trace is written as it is made: 30,000 keys on one line give 30,000
// states (over a gigabyte) within 200 MB of address space.
TEST(VrelKeysTest, TraceOfALongLineStaysWithinMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
  const std::string base = ::testing::TempDir() + "vrel_keys_trace_" + std::to_string(getpid());
  // Runs under the limit; keeps the status, the first and the last line and
  // the count of lines (or only the last: a gigabyte through awk is slow).
  auto run = [&](const std::string& args, bool onlyLast) {
    const std::string command = "(ulimit -v 200000; " + ShellQuoted(VREL_KEYS_EXE) + " " + args +
                                " 2> /dev/null; echo $? > " + ShellQuoted(base + ".status") +
                                ") | " +
                                (onlyLast ? std::string("tail -n 1")
                                          : "awk 'NR == 1 { print } { last = $0 } END { print "
                                            "last; print NR }'") +
                                " > " + ShellQuoted(base + ".out");
    EXPECT_EQ(std::system(command.c_str()), 0);
    return Lines(ReadFile(base + ".status") + ReadFile(base + ".out"));
  };
  std::string script;
  for (int i = 0; i < 30000; ++i) script += "1 ";
  std::vector<std::string> lines = run("--trace " + ShellQuoted(script) + " < /dev/null", true);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "0");
  EXPECT_EQ(json::parse(lines[1])["state"]["current"], std::string(30000, '1'));

  // In a batch the states come between the lines before and after, and a
  // failed line still gives its one error line.
  script.resize(2 * 3000);
  { std::ofstream(base + ".in") << "2 PA 3\n" << script << "\nzz\n"; }
  lines = run("--trace --batch < " + ShellQuoted(base + ".in"), false);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "2");
  EXPECT_EQ(json::parse(lines[1])["state"]["current"], "2");
  EXPECT_EQ(json::parse(lines[2]).at("error"), R"(unknown key word "zz" at position 1)");
  EXPECT_EQ(lines[3], "3004");  // 3 + 3,000 states + the error line
  for (const char* suffix : {".in", ".status", ".out"}) std::remove((base + suffix).c_str());
#endif
}

// A trace state but the last gives only the history lines and messages its
// key added (with the counts before them); put together they are the final
// state's, and the trace grows with its keys, not with their square.
TEST(VrelKeysTest, TraceGivesWhatEachKeyAddedAndGrowsLinearly) {
  std::string script = "2 PA 3 PA 4 = 5 PA 1 PA 7 - =";
  constexpr int kEquals = 3000;
  for (int i = 0; i < kEquals; ++i) script += " =";
  const Outcome outcome = RunKeys({"--trace", script});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto lines = outcome.OutLines();
  ASSERT_EQ(lines.size(), 13u + kEquals);
  json history = json::array();
  json messages = json::array();
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const json state = json::parse(lines[i]);
    ASSERT_EQ(state.at("historyFrom"), history.size()) << i;
    ASSERT_EQ(state.at("messagesFrom"), messages.size()) << i;
    for (const json& line : state["history"]) history.push_back(line);
    for (const json& message : state["messages"]) messages.push_back(message);
  }
  const json last = json::parse(lines.back());
  EXPECT_FALSE(last.contains("historyFrom"));
  EXPECT_EQ(last, RunScript(script));
  EXPECT_EQ(last["history"], history);
  // The last key's messages come after those of the keys before it.
  ASSERT_GE(last["messages"].size(), messages.size());
  ASSERT_GT(messages.size(), 1000u);
  EXPECT_EQ(json(std::vector<json>(last["messages"].begin(),
                                   last["messages"].begin() + static_cast<long>(messages.size()))),
            messages);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[1]["text"], "51-7 = 51-71 = -2? ");
  // Each state is of the line's size: the final state holds the whole log.
  EXPECT_LT(outcome.out.size(), 2 * lines.back().size() + 400 * lines.size());
}

// A batch line keeps what it prints and no more: 200,000 messages of one
// line fit in 100 MB of address space, and the next line runs as usual.
TEST(VrelKeysTest, ABatchLineOfManyMessagesStaysWithinMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
  std::string line = "2 PA 3 PA 4 =";
  for (int i = 0; i < 200000; ++i) line += " =";
  const Outcome outcome = RunKeys({"--batch"}, line + "\n4 -\n", "ulimit -v 100000; ");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto lines = outcome.OutLines();
  ASSERT_EQ(lines.size(), 2u);
  const json state = json::parse(lines[0]);
  EXPECT_EQ(state["messages"].size(), 199999u);  // the first "=" after 16 only clears
  EXPECT_EQ(state["history"].size(), 1u);
  EXPECT_EQ(json::parse(lines[1])["state"]["current"], "-4");
#endif
}

// A line far longer than any script is refused as soon as it passes the
// limits, not read in whole: a 64 MB word and a million and one words
// of a 40 MB line each give their error within 60 MB of address space.
TEST(VrelKeysTest, AHugeLineIsRefusedWithoutBeingReadWhole) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
  std::string input = "2 PA " + std::string(64 << 20, 'x') + " 4\n";
  std::string words;
  for (std::size_t i = 0; i <= vrel::kMaxScriptWords; ++i) words += "1" + std::string(39, ' ');
  input += words + "\n3 - PA 5\n";
  const Outcome outcome = RunKeys({"--batch"}, input, "ulimit -v 60000; ");
  EXPECT_EQ(outcome.exitCode, 2) << outcome.err;
  const auto lines = outcome.OutLines();
  ASSERT_EQ(lines.size(), 3u) << outcome.err;
  EXPECT_EQ(json::parse(lines[0])["error"],
            "unknown key word \"" + std::string(40, 'x') + "...\" at position 3");
  EXPECT_EQ(json::parse(lines[1])["error"], "the script has more than 1000000 key words");
  EXPECT_EQ(json::parse(lines[2])["state"]["tokens"], json::array({"-3"}));
#endif
}

// What a batch line is read as: blanks between words become one, and a
// line is cut where more of it could not change its outcome.
TEST(VrelKeysTest, ABatchLineIsReadAsFarAsItMatters) {
  const std::string longWord(300, 'y');
  std::string tooMany;
  for (std::size_t i = 0; i <= vrel::kMaxScriptWords + 5; ++i) tooMany += "1 ";
  const struct {
    std::string input;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"  2 \t PA\r\n-5 =", {"2 PA ", "-5 ="}},
      {" \t \r\n\n", {"", ""}},
      {"2 " + longWord + " 3\n4\n", {"2 " + longWord.substr(0, 164), "4"}},
      {tooMany + "\n7", {tooMany.substr(0, 2 * vrel::kMaxScriptWords) + "x", "7"}},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    std::vector<std::string> lines;
    for (std::string line; vrel::ReadScriptLine(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.input.substr(0, 40);
    EXPECT_TRUE(in.eof());
  }
}

TEST(VrelKeysTest, ScriptOfMoreThanAMillionWordsIsRefused) {
  std::string script;
  for (std::size_t i = 0; i <= vrel::kMaxScriptWords; ++i) script += "1 ";
  const Outcome outcome = RunKeys({"--batch"}, script + "\n4\n");
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(outcome.err, "vrel-keys: line 1: the script has more than 1000000 key words\n");
  const auto lines = outcome.OutLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"error":"the script has more than 1000000 key words"})");

  // A million words exactly are run.
  script.resize(script.size() - 2);
  vrel::KeyRunner runner({});
  std::string out, error;
  EXPECT_TRUE(runner.Run(script, out, error)) << error;
}

}  // namespace
