// The readable table of "=" (testdata/equals_table.txt): each row's keys
// give its line and its rule, and the rows reach every rule row of "=",
// each rule with a mirror also mirrored.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "evaluate/calculator.h"
#include "evaluate/evaluation.h"
#include "evaluate/notation.h"
#include "evaluate/presentation.h"

namespace vrel {
namespace {

constexpr std::string_view kMirroredMark = " (mirrored)";
constexpr std::string_view kTermsMark = "terms:";
constexpr std::string_view kExtendedMark = "extended:";

struct Row {
  int number = 0;  // line of the file, from 1
  std::string keys;
  std::string line;
  std::string rule;
};

std::string Trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r");
  return std::string(text.substr(begin, end - begin + 1));
}

// The rows of the file; a line that is no comment and has no three fields
// fails the test and is left out.
std::vector<Row> ReadTable(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::vector<Row> rows;
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    ++number;
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    std::vector<std::string> fields;
    std::istringstream parts(trimmed);
    for (std::string field; std::getline(parts, field, '|');) fields.push_back(Trimmed(field));
    if (fields.size() != 3) {
      ADD_FAILURE() << "equals_table.txt:" << number << ": not keys | line | rule: " << trimmed;
      continue;
    }
    rows.push_back(Row{number, fields[0], fields[1], fields[2]});
  }
  return rows;
}

// "2 [-o3] 4 [5]" as committed terms: bracketed ones are operations.
std::optional<CommittedTerms> ReadTerms(std::string_view text) {
  CommittedTerms terms;
  bool lastIsOperation = false;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = 0;
    if (text[i] == '[') {
      end = text.find(']', i);
      if (end == std::string_view::npos) return std::nullopt;
      terms.tokens.emplace_back(text.substr(i + 1, end - i - 1));
      lastIsOperation = true;
      ++end;
    } else {
      end = std::min(text.find(' ', i), text.size());
      terms.tokens.emplace_back(text.substr(i, end - i));
      lastIsOperation = false;
    }
    i = end;
  }
  terms.lastIsNumber = !lastIsOperation;
  return terms;
}

// The line and the evaluation a row's keys (or terms) give.
struct Outcome {
  std::string line;
  std::optional<Evaluation> evaluation;
};

Outcome RunRow(const Row& row) {
  std::string_view keys = row.keys;
  const bool extended = keys.starts_with(kExtendedMark);
  if (extended) keys.remove_prefix(kExtendedMark.size());
  const NumberRange range = extended ? NumberRange::kExtended : NumberRange::kClassic;
  if (keys.starts_with(kTermsMark)) {
    const auto terms = ReadTerms(keys.substr(kTermsMark.size()));
    if (!terms) return {};
    Evaluation evaluation = EvaluateEquals(*terms, range);
    return {EvaluationNotation(evaluation, Digits::kClassic), std::move(evaluation)};
  }
  HeadlessCalculator calc;
  calc.Calc().SetRange(range);
  std::istringstream words{std::string(keys)};
  for (std::string word; words >> word;) {
    if (calc.Calc().PressWord(word) != KeyWordResult::kDone) {
      ADD_FAILURE() << "equals_table.txt:" << row.number << ": no key \"" << word
                    << "\" in: " << row.keys;
      return {};
    }
  }
  return {ReadableNotation(calc.State().Expression().Runs()), calc.Calc().LastEvaluation()};
}

std::string RuleOf(const Evaluation& evaluation) {
  return evaluation.rule + (evaluation.mirrored ? std::string(kMirroredMark) : "");
}

TEST(EqualsTable, EveryRowGivesItsLineAndRule) {
  const std::vector<Row> rows = ReadTable(VREL_EQUALS_TABLE);
  ASSERT_FALSE(rows.empty());
  for (const Row& row : rows) {
    const Outcome outcome = RunRow(row);
    const std::string where = "equals_table.txt:" + std::to_string(row.number) + ": " + row.keys;
    EXPECT_EQ(outcome.line, row.line) << where;
    if (!outcome.evaluation) {
      ADD_FAILURE() << where << "\nno result of \"=\" on the line";
      continue;
    }
    EXPECT_EQ(RuleOf(*outcome.evaluation), row.rule) << where;
  }
}

TEST(EqualsTable, ReachesEveryRuleAndEveryMirror) {
  std::set<std::string> named;
  for (const Row& row : ReadTable(VREL_EQUALS_TABLE)) named.insert(row.rule);
  const std::vector<std::string> rules = RuleNames();
  // Two rows of the rules with one name could not be told apart here.
  EXPECT_EQ(std::set<std::string>(rules.begin(), rules.end()).size(), rules.size());
  for (const std::string& rule : rules) {
    EXPECT_TRUE(named.contains(rule)) << "no row reaches the rule \"" << rule << "\"";
  }
  const std::vector<std::string> mirrored = MirroredRuleNames();
  EXPECT_FALSE(mirrored.empty());
  for (const std::string& rule : mirrored) {
    EXPECT_TRUE(named.contains(rule + std::string(kMirroredMark)))
        << "no row reaches the rule \"" << rule << "\" mirrored";
  }
  // A row's rule is a rule of "=" (the first test checks it is the one that fired).
  for (const std::string& name : named) {
    std::string base = name;
    if (base.ends_with(kMirroredMark)) base.resize(base.size() - kMirroredMark.size());
    EXPECT_NE(std::find(rules.begin(), rules.end(), base), rules.end()) << name;
  }
}

}  // namespace
}  // namespace vrel
