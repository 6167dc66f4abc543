// vrel-keys --curve: the CSV of the rank plot's samples, its quoting, and
// the refusal of malformed arguments.
#include "cli/curve.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/key_runner.h"
#include "entry/ext_number_text.h"
#include "evaluate/rank_samples.h"
#include "test_support/message_texts.h"

namespace vrel {
namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result Curve(std::string_view argument) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCurve(argument, out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Curve, PrintsOneCsvLineASample) {
  const Result r = Curve("2 3 0.5 3 6");  // 0.5 1 1.5 2 2.5 3
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "rank,value,reason,code");
  EXPECT_EQ(lines[1], "0.5,0.66666700000000001,,");  // "=" printed 0.666667
  EXPECT_EQ(lines[2], "1,5,,");
  EXPECT_EQ(lines[4], "2,6,,");
  EXPECT_EQ(lines[6], "3,8,,");
  // The same samples as the sampler gives, in the same order.
  const std::vector<RankSample> samples = SampleRanks(2, 3, 0.5, 3, 6);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    char rank[40];
    std::snprintf(rank, sizeof rank, "%.17g,", samples[i].rank);
    EXPECT_EQ(lines[i + 1].rfind(rank, 0), 0u) << lines[i + 1];
  }
}

// In the extended range P1 and P2 are any extended text, a tall tower with
// its blank included; the classic range refuses them.
TEST(Curve, ExtendedTextsForPOneAndPTwo) {
  const struct {
    std::string_view argument;
    std::string_view p1;
    std::string_view p2;
  } cases[] = {
      {"1e+400 2 0.5 3 6", "1e+400", "2"},
      {"2 1e+400 0.5 3 6", "2", "1e+400"},
      {"10^10^1.5e+56 2 0.5 3 6", "10^10^1.5e+56", "2"},
      {"(10^)^7 1.2345e+56 2 0.5 3 6", "(10^)^7 1.2345e+56", "2"},
      {"3 (10^)^7 1.2345e+56 0.5 3 6", "3", "(10^)^7 1.2345e+56"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunCurve(c.argument, out, err, NumberRange::kExtended), 0) << err.str();
    std::ostringstream expected;
    WriteSamplesCsv(expected,
                    SampleRanks(*ParseExtended(c.p1), *ParseExtended(c.p2), 0.5, 3, 6, {},
                                NumberRange::kExtended),
                    Language::kRussian);
    EXPECT_EQ(out.str(), expected.str()) << c.argument;
    EXPECT_EQ(Curve(c.argument).status, 2) << c.argument;
  }
}

TEST(Curve, ValueEmptyAndTheReasonWhereThereIsNone) {
  const Result r = Curve("2 3 -3 -2.5 2");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], std::string("-3,,") + kMsgUnknownOperation + ",unknown-operation");
  EXPECT_EQ(lines[2], std::string("-2.5,,") + kMsgUnknownOperation + ",unknown-operation");
}

// Reason and code come from the message table, in the language asked for;
// a reason is quoted where CSV requires it (a subject may hold anything).
TEST(Curve, ReasonsInTheLanguageWithTheirCodesQuotedWhereCsvRequires) {
  const std::vector<RankSample> samples = {
      {1, 2.5, {}},
      {2, std::nullopt, {{MessageId::kPowOverflow}}},
      {3, std::nullopt, {{MessageId::kNumberTooLarge, 0, "1,5"}}},
      {4, std::nullopt, {{MessageId::kNumberTooLarge, 0, "say \"no\""}}},
      {5, std::nullopt, {}},
      {6, std::nullopt, {{MessageId::kPowOverflow}, {MessageId::kInfinite}}},
      {1e-7, 1e300, {}},
  };
  std::ostringstream russian;
  WriteSamplesCsv(russian, samples, Language::kRussian);
  EXPECT_EQ(russian.str(),
            "rank,value,reason,code\n"
            "1,2.5,,\n"
            "2,,pow overflow,overflow\n"
            "3,,\"Число 1,5 слишком велико\",number-too-large\n"
            "4,,\"Число say \"\"no\"\" слишком велико\",number-too-large\n"
            "5,,?,unknown\n"
            "6,,pow overflow; Результат бесконечен: он слишком велик для числа,"
            "overflow;infinite\n"
            "9.9999999999999995e-08,1.0000000000000001e+300,,\n");
  std::ostringstream english;
  WriteSamplesCsv(english, samples, Language::kEnglish);
  const std::vector<std::string> lines = Lines(english.str());
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], "2,,Power: the result is too large (overflow),overflow");
  EXPECT_EQ(lines[3], "3,,\"The number 1,5 is too large\",number-too-large");
  EXPECT_EQ(lines[5], "5,,?,unknown");
}

// --lang before --curve tells the reasons in that language; the codes stay.
TEST(Curve, LangChoosesTheLanguageOfTheReasons) {
  std::ostringstream out, err;
  const char* const english[] = {"vrel-keys", "--lang", "en", "--curve", "2 3 -3 -2.5 2"};
  ASSERT_EQ(RunKeysMain(5, english, std::cin, out, err), 0) << err.str();
  EXPECT_EQ(out.str(),
            "rank,value,reason,code\n"
            "-3,,Unknown operation!,unknown-operation\n"
            "-2.5,,Unknown operation!,unknown-operation\n");
}

TEST(Curve, MalformedArgumentsAreErrors) {
  const char* const bad[] = {
      "",                   // nothing
      "2 3 0.5 5",          // four values
      "2 3 0.5 5 10 7",     // six values
      "two 3 0.5 5 10",     // not a number
      "2 3 0.5 5 ten",      // count not a number
      "2 3 0.5 5 2.5",      // count not whole
      "2 3x 0.5 5 10",      // trailing letters
      "2 3 0.5 5 1",        // too few samples
      "2 3 5 0.5 10",       // range the wrong way round
      "2 3 1 1 10",         // empty range
      "2 inf 0.5 5 10",     // not finite
      "nan 3 0.5 5 10",     // not finite
      "2 3 0.5 5 1000001",  // too many samples
  };
  for (const char* argument : bad) {
    const Result r = Curve(argument);
    EXPECT_EQ(r.status, 2) << argument;
    EXPECT_EQ(r.out, "") << argument;
    EXPECT_NE(r.err.find("--curve"), std::string::npos) << argument << ": " << r.err;
  }
  // Blanks around and between the values do not matter.
  EXPECT_EQ(Curve("  2\t3  0.5 5   10 ").status, 0);
}

// The refusal says what is wrong: a count too large is not called "not a
// whole number", and ranks the calculator cannot tell apart are refused
// instead of collapsing into fewer rows.
TEST(Curve, RefusalsNameTheirReason) {
  const struct {
    const char* argument;
    const char* reason;
  } cases[] = {
      {"2 3 0.5 5 1000000000000", "N is too large: a plot takes at most 100000 ranks"},
      {"2 3 0.5 5 +99999999999999999999", "N is too large"},
      {"2 3 0.5 5 2.5", "N is not a whole number"},
      {"2 3 0.5 5 -1e3", "N is not a whole number"},
      {"2 3 1 1.0000000000004 5", "too close together to be told apart"},
      {"-2 3 1 1.0000000000000002 3", "below the spacing of doubles"},
  };
  for (const auto& c : cases) {
    const Result r = Curve(c.argument);
    EXPECT_EQ(r.status, 2) << c.argument;
    EXPECT_EQ(r.out, "") << c.argument;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.argument << ": " << r.err;
  }
}

// Through the vrel-keys process: standard output, standard error, exit code.
TEST(Curve, RunsInTheProgram) {
  const std::string base = ::testing::TempDir() + "vrel_curve_" + std::to_string(getpid());
  auto run = [&](const std::string& args, const std::string& prefix = "") {
    const std::string command =
        prefix + "'" + VREL_KEYS_EXE + "' " + args + " > '" + base + ".out' 2> '" + base + ".err'";
    const int status = std::system(command.c_str());
    auto read = [](const std::string& path) {
      std::ifstream in(path);
      std::ostringstream text;
      text << in.rdbuf();
      std::remove(path.c_str());
      return text.str();
    };
    return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(base + ".out"),
                  read(base + ".err")};
  };
  const Result good = run("--curve '2 4 0.5 5 10'");
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(good.out, Curve("2 4 0.5 5 10").out);
  EXPECT_EQ(Lines(good.out).size(), 11u);

  const Result bad = run("--curve '2 4 5 0.5 10'");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("--curve"), std::string::npos);

  const Result missing = run("--curve");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("--curve"), std::string::npos);

  // Ranges that once looped at full speed or grew to gigabytes: refused at once.
  for (const char* range :
       {"2 3 9007199254740992 9007199254740994 2", "2 3 1e16 1.0000000000000002e16 2",
        "2 3 -1e308 1e308 100", "2 3 0 1e15 100", "2 3 0 1000000 2"}) {
    const auto start = std::chrono::steady_clock::now();
    // The timeout only keeps a regression from stalling the run.
    const Result refused = run(std::string("--curve '") + range + "'", "timeout 20 ");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(refused.status, 2) << range;
    EXPECT_EQ(refused.out, "") << range;
    EXPECT_NE(refused.err.find("vrel-keys: --curve: "), std::string::npos) << refused.err;
    EXPECT_LT(took, std::chrono::seconds(1)) << range;
  }
}

TEST(Curve, OutputThatCannotBeWrittenIsStatusOne) {
  const std::string command =
      std::string("'") + VREL_KEYS_EXE + "' --curve '2 4 0.5 5 10' > /dev/full 2> /dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);

  std::ostringstream err;
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(RunCurve("2 4 0.5 5 10", out, err), 1);
  EXPECT_EQ(err.str(), "vrel-keys: cannot write the output\n");
}

TEST(Curve, ControlCharactersInErrorsAreEscaped) {
  const Result r = Curve("2 3 \x1b[31m\x07 5 10");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\x07'), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(R"(FROM is not a finite number: "\x1b[31m\x07")"), std::string::npos)
      << r.err;
}

// Twenty curves recorded before the samples took their values from the
// evaluation of "=" instead of its printed text: the same CSV, byte for byte.
TEST(Curve, RecordedCurvesStayTheSame) {
  std::ifstream file(std::string(VREL_GOLDEN_DIR) + "/curves.txt");
  ASSERT_TRUE(file) << "cli/golden/curves.txt";
  std::vector<std::pair<std::string, std::string>> curves;
  std::string line;
  while (std::getline(file, line)) {
    if (line.starts_with("#")) continue;
    if (line.starts_with("> ")) {
      curves.emplace_back(line.substr(2), "");
    } else if (!curves.empty()) {
      curves.back().second += line + "\n";
    }
  }
  ASSERT_EQ(curves.size(), 20u);
  for (const auto& [argument, csv] : curves) {
    const Result r = Curve(argument);
    EXPECT_EQ(r.status, 0) << argument;
    EXPECT_EQ(r.out, csv) << argument;
  }
}

}  // namespace
}  // namespace vrel
