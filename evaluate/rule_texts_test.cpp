// Every rule row of "=" has its text in both languages.
#include "evaluate/rule_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "evaluate/evaluation.h"

namespace vrel {
namespace {

bool HasCyrillic(std::string_view text) {
  // Cyrillic letters are 0xD0 or 0xD1 followed by a continuation byte in UTF-8.
  return text.find('\xD0') != std::string_view::npos || text.find('\xD1') != std::string_view::npos;
}

TEST(RuleTexts, EveryRuleHasItsOwnTextInBothLanguages) {
  std::set<std::string_view> english;
  std::set<std::string_view> russian;
  for (const std::string& rule : RuleNames()) {
    const std::string_view en = RuleText(rule, Language::kEnglish);
    const std::string_view ru = RuleText(rule, Language::kRussian);
    EXPECT_FALSE(en.empty()) << rule;
    EXPECT_TRUE(HasCyrillic(ru)) << rule << ": " << ru;
    EXPECT_FALSE(HasCyrillic(en)) << rule << ": " << en;
    // Two rules with one text could not be told apart in the window.
    EXPECT_TRUE(english.insert(en).second) << rule << ": " << en;
    EXPECT_TRUE(russian.insert(ru).second) << rule << ": " << ru;
  }
}

TEST(RuleTexts, SentenceNamesTheRuleAndTheMirror) {
  EXPECT_EQ(RuleSentence("full counting: the operations", false, Language::kEnglish),
            "Rule: full counting: the operations equal.");
  EXPECT_EQ(RuleSentence("full counting: the operations", false, Language::kRussian),
            "Правило: полный счёт: равны операции.");
  EXPECT_EQ(RuleSentence("operations 2 and 0.5", true, Language::kEnglish),
            "Rule: operations 2 and 0.5, numbers and operations exchanged.");
  EXPECT_EQ(RuleSentence("operations 2 and 0.5", true, Language::kRussian),
            "Правило: операции 2 и 0.5, числа и операции поменяны местами.");
  // No rule, no sentence.
  EXPECT_EQ(RuleSentence("", false, Language::kEnglish), "");
  EXPECT_EQ(RuleSentence("no such rule", true, Language::kRussian), "");
  EXPECT_EQ(RuleText("no such rule", Language::kEnglish), "");
}

}  // namespace
}  // namespace vrel
