// Every example of the help pages, in both languages, typed as the page
// shows it and answered as the page says: the "EXPR = RESULTS" lines are
// found in the pages, the examples in the prose ("... gives 5") are listed
// here with the words the page uses, and every "gives" of a page must be one
// of them or one of the few sentences that use the word for no example.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "evaluate/calculator.h"
#include "evaluate/operator_text.h"
#include "evaluate/presentation.h"

namespace vrel {
namespace {

std::string ReadPage(const std::string& language, const std::string& page) {
  std::ifstream file(std::string(VREL_HELP_DIR) + "/" + language + "/" + page);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// What "=" answers for text typed as on the keyboard (or pasted): the
// results of the line as it is written, after " = ".
std::string Answer(const std::string& text, Digits digits = Digits::kClassic,
                   NumberRange range = NumberRange::kClassic) {
  HeadlessCalculator calc(1, Language::kEnglish, digits, range);
  // "keys: ..." is typed with the calculator's key words.
  if (text.starts_with("keys: ")) {
    std::istringstream words(text.substr(6) + " =");
    for (std::string word; words >> word;) calc.Calc().PressWord(word);
  }
  const TextWords typed =
      text.starts_with("keys: ") ? TextWords{} : WordsForText(text + "=", calc.State(), range);
  if (typed.refusal) return "refused: " + TypingNoteText(*typed.refusal, Language::kEnglish);
  for (const std::string& word : typed.words) calc.Calc().PressWord(word);
  if (calc.Calc().HistoryEntries().empty()) return "no evaluation";
  const std::string line = EvaluationNotation(calc.Calc().HistoryEntries().back(), digits);
  const std::size_t equals = line.find(" = ");
  return equals == std::string::npos ? line : line.substr(equals + 3);
}

struct Page {
  const char* language;
  const char* file;
};
constexpr Page kPages[] = {
    {"en", "help.html"}, {"ru", "help.html"}, {"en", "annotation.html"}, {"ru", "annotation.html"}};

TEST(HelpExamples, EveryWrittenLineGivesItsResults) {
  // Numbers, ranks and prefixes only: "X [r] P2 = P1" is a formula, not a line.
  const std::regex written(R"(<code>([-0-9. \[\]o/]+) = ([^<]+)</code>)");
  int count = 0;
  for (const Page& page : kPages) {
    const std::string html = ReadPage(page.language, page.file);
    ASSERT_FALSE(html.empty()) << page.language << "/" << page.file;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), written);
         it != std::sregex_iterator(); ++it) {
      const std::string expression = (*it)[1];
      const std::string results = (*it)[2];
      EXPECT_EQ(Answer(expression), results)
          << page.language << "/" << page.file << ": " << it->str();
      ++count;
    }
  }
  EXPECT_GE(count, 60);  // both pages of both languages were read
}

// The page with every run of blanks and line breaks as one blank, so that
// a sentence is found wherever the page breaks its lines.
std::string Flat(const std::string& text) {
  std::string flat;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (!blank) {
      flat += c;
    } else if (!flat.empty() && flat.back() != ' ') {
      flat += ' ';
    }
  }
  return flat;
}

// The results of a line, one field a result ("7 ; 1.88504; ?" gives 7,
// 1.88504 and ?).
std::vector<std::string> Fields(const std::string& results) {
  std::vector<std::string> fields;
  std::string field;
  for (const char c : results + ";") {
    if (c != ';') {
      field += c;
      continue;
    }
    const std::size_t b = field.find_first_not_of(' ');
    const std::size_t e = field.find_last_not_of(' ');
    fields.push_back(b == std::string::npos ? "" : field.substr(b, e - b + 1));
    field.clear();
  }
  return fields;
}

// An example of the prose: the words of the page around it (which hold its
// answer) in each language, what is typed, and the answers the page names:
// the number result, the operation result, or both answers of a pair.
enum class Names { kNumber, kOperation, kPair };
struct ProseExample {
  const char* english;
  const char* russian;
  const char* typed;
  std::vector<std::string> answers;
  Names names = Names::kNumber;
  Digits digits = Digits::kClassic;
  NumberRange range = NumberRange::kClassic;
};

std::vector<ProseExample> ProseExamples() {
  // Longer than a paste takes: typed on the keys, as the page says.
  std::string thousandZeros = "keys: 1";
  for (int i = 0; i < 1000; ++i) thousandZeros += " 0";
  thousandZeros += " PA 4 1/X PA 1 0";
  static const std::string kThousandZeros = thousandZeros;
  const NumberRange extended = NumberRange::kExtended;
  return {
      {"<kbd>3</kbd> <kbd>Return</kbd> gives 5",
       "<kbd>3</kbd> <kbd>Return</kbd> даёт 5",
       "2+3",
       {"5"}},
      {"<code>6/3</code> gives 2", "<code>6/3</code> даёт 2", "6/3", {"2"}},
      {"<code>7-2</code> gives 5", "<code>7-2</code> даёт 5", "7-2", {"5"}},
      {"<code>10 [1.25] 4 [o/1 0.8]</code> gives 9.18822 and 0.145113",
       "<code>10 [1.25] 4 [o/1 0.8]</code> даёт 9.18822 и 0.145113",
       "10 [1.25] 4 [o/1 0.8]",
       {"9.18822", "0.145113"},
       Names::kPair},
      {"<code>[2] o3 [5]</code> gives 2<sup>1/5</sup> = 1.1487",
       "<code>[2] o3 [5]</code> даёт 2<sup>1/5</sup> = 1.1487",
       "[2] o3 [5]",
       {"1.1487"},
       Names::kOperation},
      {"<code>[2] o0.5 [5]</code> gives 5 [2] 2 = 10",
       "<code>[2] o0.5 [5]</code> даёт 5 [2] 2 = 10",
       "[2] o0.5 [5]",
       {"10"},
       Names::kOperation},
      {"<code>[12] o/1 0.8 [4]</code> gives 11.8878 and 0.112159",
       "<code>[12] o/1 0.8 [4]</code> даёт 11.8878 и 0.112159",
       "[12] o/1 0.8 [4]",
       {"11.8878", "0.112159"},
       Names::kPair},
      {"10 [2] 1000000000 gives 1.e+010",
       "10 [2] 1000000000 даёт 1.e+010",
       "10 [2] 1000000000",
       {"1.e+010"}},
      {"1234567 [1] 0 gives 1234570", "1234567 [1] 0 даёт 1234570", "1234567 [1] 0", {"1234570"}},
      {"1234567 [2] 1000 gives 1234567000",
       "1234567 [2] 1000 даёт 1234567000",
       "1234567 [2] 1000",
       {"1234567000"},
       Names::kNumber,
       Digits::kFull},
      {"2 [3] 64 gives 1.8446744073709552e+19",
       "2 [3] 64 даёт 1.8446744073709552e+19",
       "2 [3] 64",
       {"1.8446744073709552e+19"},
       Names::kNumber,
       Digits::kFull},
      {"2 [3] 0.5 gives 1.4142135623730951",
       "2 [3] 0.5 даёт 1.4142135623730951",
       "2 [3] 0.5",
       {"1.4142135623730951"},
       Names::kNumber,
       Digits::kFull},
      {"10 [4] 4 gives <code>1e+1000</code>",
       "10 [4] 4 даёт <code>1e+1000</code>",
       "10 [4] 4",
       {"1e+1000"},
       Names::kNumber,
       Digits::kClassic,
       extended},
      {"2 [5] 4 gives <code>3.2317e+616</code>",
       "2 [5] 4 — <code>3.2317e+616</code>",
       "2 [5] 4",
       {"3.2317e+616"},
       Names::kNumber,
       Digits::kClassic,
       extended},
      {"3 [5] 3 gives <code>2.1982e+1663618948</code>",
       "3 [5] 3 — <code>2.1982e+1663618948</code>",
       "3 [5] 3",
       {"2.1982e+1663618948"},
       Names::kNumber,
       Digits::kClassic,
       extended},
      {"<code>1.5e+400 [2] 2=</code> gives <code>3e+400</code>",
       "<code>1.5e+400 [2] 2=</code> даёт <code>3e+400</code>",
       "1.5e+400 [2] 2",
       {"3e+400"},
       Names::kNumber,
       Digits::kClassic,
       extended},
      {"<code>(10^)^7 1.2345e+56 [2] 1=</code> gives the tower itself",
       "<code>(10^)^7 1.2345e+56 [2] 1=</code> — саму башню",
       "(10^)^7 1.2345e+56 [2] 1",
       {"(10^)^7 1.2345e+56"},
       Names::kNumber,
       Digits::kClassic,
       extended},
      {"16 [o4] 3 gives 2",
       "16 [o4] 3 даёт 2",
       "16 [o4] 3",
       {"2"},
       Names::kNumber,
       Digits::kClassic,
       extended},
      {"16 [o4] 2 gives 2.74537",
       "16 [o4] 2 даёт 2.74537",
       "16 [o4] 2",
       {"2.74537"},
       Names::kNumber,
       Digits::kClassic,
       extended},
      {"(typed as 1 and a thousand zeros, 1 / X on 4, and 10) gives 4",
       "(единица и тысяча нулей, 1 / X на 4 и 10) снова даёт 4",
       kThousandZeros.c_str(),
       {"4"},
       Names::kNumber,
       Digits::kClassic,
       extended},
  };
}

TEST(HelpExamples, EveryExampleOfTheProseGivesWhatThePageSays) {
  const std::string english = Flat(ReadPage("en", "help.html"));
  const std::string russian = Flat(ReadPage("ru", "help.html"));
  for (const ProseExample& example : ProseExamples()) {
    SCOPED_TRACE(example.english);
    EXPECT_NE(english.find(example.english), std::string::npos) << "not on the English page";
    EXPECT_NE(russian.find(example.russian), std::string::npos) << "not on the Russian page";
    const std::string results = Answer(example.typed, example.digits, example.range);
    const std::vector<std::string> fields = Fields(results);
    ASSERT_GE(fields.size(), 2u) << results;
    switch (example.names) {
      case Names::kNumber:
        EXPECT_EQ(fields.front(), example.answers.front()) << results;
        break;
      case Names::kOperation:
        EXPECT_EQ(fields.back(), example.answers.front()) << results;
        break;
      case Names::kPair:
        for (const std::string& answer : example.answers) {
          EXPECT_NE(std::find(fields.begin(), fields.end(), answer), fields.end())
              << answer << " in " << results;
        }
        break;
    }
  }
}

// Sentences where "gives" names no example to type.
constexpr const char* kNotExamples[] = {
    "can be typed as it stands and gives the result shown",
    "that reading gives a rank",
    "no rule that gives it",
    "each end of the interval gives",
    "Q [2] 2 = 6 gives Q = 3",
    "чтение даёт ранг",
    "правила, которое его даёт",
    "каждый конец интервала даёт",
    "Числовой результат даёт правило",
    "<kbd>1 / X</kbd> просто даёт обратное",
};

// Every "gives" of a page lies inside a listed example or sentence, so that
// an example added to the page without a check here fails.
TEST(HelpExamples, NoExampleOfThePagesIsLeftUnchecked) {
  struct Marker {
    const char* language;
    const char* word;
  } const markers[] = {{"en", " gives"}, {"ru", " даёт"}, {"ru", " — <code>"}};
  const std::vector<ProseExample> examples = ProseExamples();
  for (const Marker& marker : markers) {
    const std::string html = Flat(ReadPage(marker.language, "help.html"));
    std::vector<std::string> known(std::begin(kNotExamples), std::end(kNotExamples));
    for (const ProseExample& example : examples) {
      known.emplace_back(marker.language == std::string("en") ? example.english : example.russian);
    }
    for (std::size_t at = html.find(marker.word); at != std::string::npos;
         at = html.find(marker.word, at + 1)) {
      bool covered = false;
      for (const std::string& fragment : known) {
        for (std::size_t f = html.find(fragment); f != std::string::npos && !covered;
             f = html.find(fragment, f + 1)) {
          covered = f <= at && at < f + fragment.size();
        }
        if (covered) break;
      }
      EXPECT_TRUE(covered) << marker.language << ": an example without a check: ..."
                           << html.substr(at > 60 ? at - 60 : 0, 120) << "...";
    }
  }
}

}  // namespace
}  // namespace vrel
