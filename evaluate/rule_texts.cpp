/*
 * Turns the rule names that the cases of "=" record into display text in English or Russian, from
 * one constant table. RuleText searches the table for an exact match on the rule column and
 * returns a view into its string literals, so the view stays valid for the whole run. An unknown
 * or empty name gives an empty view. RuleSentence builds on RuleText: it adds a "Rule: " prefix,
 * adds the exchanged clause when mirrored, and ends with a full stop, returning empty whenever
 * RuleText finds nothing.
 */
#include "evaluate/rule_texts.h"

#include <algorithm>
#include <iterator>

namespace vrel {

namespace {

// find_if stops at the first row whose name matches, so if a name were repeated its later rows
// would never be read.
struct RuleTextRow {
  // Must match the name a case passes byte for byte; the English text may word it differently, as
  // "full counting: zero operation" reads "full counting: both operations 0".
  std::string_view rule;  // the name the cases give it
  std::string_view english;
  std::string_view russian;
};

// Russian words as the help pages use them ("полный счёт", "левая
// обратная", the decimal point as the calculator shows it).
constexpr RuleTextRow kRuleTexts[] = {
    {"left inverse as the first number or operation",
     "left inverse as the first number or operation",
     "левая обратная на первом числе или первой операции"},
    {"full counting: zero operation", "full counting: both operations 0",
     "полный счёт: обе операции 0"},
    {"full counting: both numbers and both operations",
     "full counting: both numbers and both operations equal",
     "полный счёт: равны оба числа и обе операции"},
    {"full counting: the operations", "full counting: the operations equal",
     "полный счёт: равны операции"},
    {"full counting: the numbers", "full counting: the numbers equal", "полный счёт: равны числа"},
    {"full counting: nothing equal", "full counting: nothing equal",
     "полный счёт: ничего не равно"},
    {"full counting: negative rank outside -2 to -0.5",
     "full counting: a negative rank outside -2 to -0.5",
     "полный счёт: отрицательный ранг вне промежутка от -2 до -0.5"},
    {"reciprocal operations, second between 0.5 and 1",
     "reciprocal operations, the second between 0.5 and 1",
     "взаимно обратные операции, вторая между 0.5 и 1"},
    {"equal operations from 1 to 2", "equal operations from 1 to 2", "равные операции от 1 до 2"},
    {"operations 2 and 0.5", "operations 2 and 0.5", "операции 2 и 0.5"},
    {"operations 3 and 1/3", "operations 3 and 1/3", "операции 3 и 1/3"},
    {"operations 4 and 1/4", "operations 4 and 1/4", "операции 4 и 1/4"},
    {"both pairs equal", "both pairs equal", "обе пары равны"},
    {"equal operations, any rank", "equal operations, any rank", "равные операции, любой ранг"},
    {"no extension rule", "no extension rule for these terms",
     "нет правила расширения для этих членов"},
    {"extension: negative rank outside -2 to -0.5", "extension: a negative rank outside -2 to -0.5",
     "расширение: отрицательный ранг вне промежутка от -2 до -0.5"},
    {"left inverse of the half rank", "left inverse of rank 0.5", "левая обратная ранга 0.5"},
    {"left inverse of the third rank", "left inverse of rank 1/3", "левая обратная ранга 1/3"},
    {"left inverse of the quarter rank", "left inverse of rank 1/4", "левая обратная ранга 1/4"},
    {"left inverse from 0.5 to 1", "left inverse of a rank from 0.5 to 1",
     "левая обратная ранга от 0.5 до 1"},
    {"left inverse from 1 to 2", "left inverse of a rank from 1 to 2",
     "левая обратная ранга от 1 до 2"},
    {"left inverse from 2 to 3", "left inverse of a rank from 2 to 3",
     "левая обратная ранга от 2 до 3"},
    {"left inverse of the power", "left inverse of the power", "левая обратная степени"},
    {"super-root", "super-root: left inverse of rank 4", "суперкорень: левая обратная ранга 4"},
    {"left inverse: no range rule", "left inverse: no rule for this rank",
     "левая обратная: нет правила для этого ранга"},
    {"o/1 roots of an operation", "o/1: the two roots, operations", "o/1: два корня, операции"},
    {"o/1 roots of a number", "o/1: the two roots, numbers", "o/1: два корня, числа"},
    {"left inverse of a number and an operation",
     "left inverse on the middle number and the last operation",
     "левая обратная на среднем числе и последней операции"},
    {"left inverse in the first operation", "left inverse inside the first operation",
     "левая обратная внутри первой операции"},
    {"left inverse: negative rank outside -2 to -0.5",
     "left inverse: a negative rank outside -2 to -0.5",
     "левая обратная: отрицательный ранг вне промежутка от -2 до -0.5"},
};

}  // namespace

std::string_view RuleText(std::string_view rule, Language language) {
  // A linear scan over about thirty rows, run once for each sentence.
  const auto* found = std::find_if(std::begin(kRuleTexts), std::end(kRuleTexts),
                                   [rule](const RuleTextRow& row) { return row.rule == rule; });
  // No row for this name, so the caller gets an empty view, which RuleSentence turns into no
  // sentence.
  if (found == std::end(kRuleTexts)) return {};
  // Every language but kRussian falls back to the English column.
  return language == Language::kRussian ? found->russian : found->english;
}

std::string RuleSentence(std::string_view rule, bool mirrored, Language language) {
  const std::string_view text = RuleText(rule, language);
  // An empty text means the name matched no row, so no prefix or full stop is written either.
  if (text.empty()) return {};
  const bool russian = language == Language::kRussian;
  std::string sentence(russian ? "Правило: " : "Rule: ");
  sentence += text;
  // The clause goes before the full stop: "operations 2 and 0.5" mirrored in English gives "Rule:
  // operations 2 and 0.5, numbers and operations exchanged."
  if (mirrored) {
    sentence +=
        russian ? ", числа и операции поменяны местами" : ", numbers and operations exchanged";
  }
  sentence += '.';
  return sentence;
}

}  // namespace vrel
