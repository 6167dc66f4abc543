// vrel-keys run as a process: arguments, standard streams, exit codes, JSON.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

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

// Runs vrel-keys with the arguments and the text on standard input.
Outcome RunKeys(const std::vector<std::string>& args, const std::string& input = "") {
  static int counter = 0;
  const std::string base = ::testing::TempDir() + "vrel_keys_" + std::to_string(getpid()) + "_" +
                           std::to_string(counter++);
  { std::ofstream(base + ".in", std::ios::binary) << input; }
  std::string command = ShellQuoted(VREL_KEYS_EXE);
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

TEST(VrelKeysTest, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--layout", "3", "2"}, {"--layout"}, {"--bogus", "2"}, {"--batch", "2 PA 3"},
  };
  for (const auto& args : cases) {
    const Outcome outcome = RunKeys(args);
    EXPECT_EQ(outcome.exitCode, 2) << (args.empty() ? "" : args.front());
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("usage"), std::string::npos);
  }
  const Outcome help = RunKeys({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--batch"), std::string::npos);
}

}  // namespace
