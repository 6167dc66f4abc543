#include "evaluate/notation.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "entry/calc_core.h"
#include "entry/char_format.h"
#include "entry/ext_number_text.h"
#include "evaluate/calculator.h"

namespace vrel {

namespace {

constexpr std::size_t kMaxTextLength = 1000;

bool IsDigitChar(char c) {
  return c >= '0' && c <= '9';
}

// The characters the digit and point keys append.
bool IsBodyChar(char c) {
  return IsDigitChar(c) || c == '.';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// ---------------------------------------------------------------- writer

// The maximal pieces of [begin, end) in one kind (operation or not).
struct Piece {
  std::string text;
  bool operation;
};

std::vector<Piece> Pieces(const std::string& text, const std::vector<bool>& operation,
                          std::size_t begin, std::size_t end) {
  std::vector<Piece> pieces;
  for (std::size_t i = begin; i < end; ++i) {
    if (pieces.empty() || pieces.back().operation != operation[i]) {
      pieces.push_back({std::string(), operation[i]});
    }
    pieces.back().text += text[i];
  }
  return pieces;
}

// ---------------------------------------------------------------- typing

// The shape the wrapper keys build: an outer left inverse ("o" or
// "o/1 "), a sign, a right inverse "1/", a sign inside it, and the digits.
struct Shape {
  std::string_view outer;  // "", "oX" or "o/1": the key that adds it
  bool outerSign = false;
  bool reciprocal = false;
  bool innerSign = false;
  std::string_view body;
};

std::optional<Shape> ShapeOf(std::string_view token) {
  Shape shape;
  if (token.starts_with("o/1 ")) {
    shape.outer = "o/1";
    token.remove_prefix(4);
  } else if (token.starts_with("o")) {
    shape.outer = "oX";
    token.remove_prefix(1);
  }
  if (token.starts_with("-")) {
    shape.outerSign = true;
    token.remove_prefix(1);
  }
  if (token.starts_with("1/")) {
    shape.reciprocal = true;
    token.remove_prefix(2);
    if (!shape.outerSign && token.starts_with("-")) {
      shape.innerSign = true;
      token.remove_prefix(1);
    }
  }
  if (!std::all_of(token.begin(), token.end(), IsBodyChar)) return std::nullopt;
  shape.body = token;
  return shape;
}

// Builds and checks the key words of one term on a scratch calculator. The
// checks are the calculator's own keys, so whatever rule a key follows
// (value ranges of o/1, "1/X" refusing zero, where the sign lands) holds
// here too.
class TermTypist {
 public:
  TermTypist(int layout, bool operation) : m_classic(layout == 1), m_operation(operation) {}

  // Words that type the token alone, or nullopt when none were found.
  std::optional<std::vector<std::string>> Find(std::string_view token) {
    // A pasted extended text is entered whole.
    if (!m_operation && IsWholeNumberText(token)) return {{"#" + std::string(token)}};
    if (auto words = Wrapped(token)) return words;
    return Chopped(token);
  }

 private:
  // At most this many trials a term: enough for every form the keys give,
  // and a bound on the work for long texts that are no such form.
  static constexpr int kTrialBudget = 400;
  // How many leading digits are tried before the wrapper keys.
  static constexpr std::size_t kMaxLead = 40;

  void Digits(std::string_view digits, std::vector<std::string>& words) const {
    for (char c : digits) {
      std::string word(1, c);
      if (!m_classic) word += m_operation ? 'o' : 'n';
      words.push_back(std::move(word));
    }
  }

  // Takes the last character off the term: the term is pushed and reopened
  // by a backspace, which then cuts one character without the prefix rule.
  // Without P/A the push comes from a key of the other kind whose digit is
  // signed and cleared first.
  void Chop(std::vector<std::string>& words) const {
    if (m_classic) {
      words.insert(words.end(), {"PA", "BkSp"});
    } else {
      words.insert(words.end(), {m_operation ? "5n" : "5o", "-", "BkSp", "-", "BkSp"});
    }
  }

  // The digits of the body up to lead, the wrapper keys from the inside
  // out, then the rest of the digits.
  std::vector<std::string> WrapperWords(const Shape& shape, std::size_t lead) const {
    std::vector<std::string> words;
    Digits(shape.body.substr(0, lead), words);
    if (shape.innerSign) words.push_back("-");
    if (shape.reciprocal) words.push_back("1/X");
    if (!shape.outer.empty()) words.emplace_back(shape.outer);
    // The sign key puts the sign in front of the trailing digits and "1/",
    // so it goes in last: "o/1 -0.7" is 0 . 7 o/1 -.
    if (shape.outerSign) words.push_back("-");
    Digits(shape.body.substr(lead), words);
    return words;
  }

  bool Gives(const std::vector<std::string>& words, std::string_view token) {
    --m_budget;
    CalcCore core;
    core.InitDialog(m_classic ? 1 : 2);
    if (m_operation && m_classic) PressWord(core, "PA");
    for (const std::string& word : words) {
      if (PressWord(core, word) != KeyWordResult::kDone) return false;
    }
    return core.CurrentToken() == token && core.Tokens().empty() &&
           core.NumberMode() == !m_operation;
  }

  // The token typed as digits and wrapper keys; the wrappers need a value
  // they accept, so a few leading digits may be typed before them and the
  // rest after.
  std::optional<std::vector<std::string>> Wrapped(std::string_view token) {
    const std::optional<Shape> shape = ShapeOf(token);
    if (!shape) return std::nullopt;
    const std::size_t size = shape->body.size();
    const bool wrapped = token.size() != size;
    if (wrapped && size == 0) return std::nullopt;  // a wrapper key needs digits
    std::vector<std::size_t> leads = {size};
    for (std::size_t lead = 1; wrapped && lead < std::min(size, kMaxLead + 1); ++lead) {
      leads.push_back(lead);
    }
    for (std::size_t lead : leads) {
      if (m_budget <= 0) break;
      std::vector<std::string> words = WrapperWords(*shape, lead);
      if (Gives(words, token)) return words;
    }
    return std::nullopt;
  }

  // A form that only editing leaves ("1/0", "o/1 05", "o/15"): a longer
  // token typed with wrappers, cut back, and digits typed on.
  std::optional<std::vector<std::string>> Chopped(std::string_view token) {
    static constexpr std::array<std::string_view, 8> kExtensions = {
        "5", ".5", "0.5", " 0.5", "1 0.5", "/1 0.5", "2", "02"};
    std::size_t run = 0;
    while (run < token.size() && IsBodyChar(token[token.size() - 1 - run])) ++run;
    // The cut lies among the first digits; any number of them follow.
    for (std::size_t head = 0; head <= std::min(run, kMaxLead); ++head) {
      const std::string_view kept = token.substr(0, token.size() - run + head);
      if (kept.empty()) break;
      for (std::string_view extension : kExtensions) {
        if (m_budget <= 0) return std::nullopt;
        const std::string longer = std::string(kept) + std::string(extension);
        const std::optional<Shape> shape = ShapeOf(longer);
        if (!shape) continue;
        for (std::size_t lead : {shape->body.size(), std::size_t{1}, std::size_t{2}}) {
          if (lead > shape->body.size() || m_budget <= 0) continue;
          std::vector<std::string> words = WrapperWords(*shape, lead);
          for (std::size_t i = 0; i < extension.size(); ++i) Chop(words);
          Digits(token.substr(kept.size()), words);
          if (Gives(words, token)) return words;
        }
      }
    }
    return std::nullopt;
  }

  bool m_classic;
  bool m_operation;
  int m_budget = kTrialBudget;
};

// ---------------------------------------------------------------- reader

// 1e+010, 2.5E-3: what the calculator prints but no key types.
bool IsExponentForm(std::string_view term) {
  const std::size_t e = term.find_first_of("eE");
  if (e == std::string_view::npos || e == 0) return false;
  const std::string_view mantissa = term.substr(0, e);
  std::string_view exponent = term.substr(e + 1);
  if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
    exponent.remove_prefix(1);
  }
  const bool mantissaOk = std::all_of(mantissa.begin(), mantissa.end(),
                                      [](char c) { return IsBodyChar(c) || c == '-'; }) &&
                          std::any_of(mantissa.begin(), mantissa.end(), IsDigitChar);
  return mantissaOk && !exponent.empty() &&
         std::all_of(exponent.begin(), exponent.end(), IsDigitChar);
}

// Why the keys cannot type a term, or "" when they can.
// The keys are tried on the term unless it is longer than a paste may be: a
// kept history line with a very long typed number is read in linear time.
std::string TermError(const NotationTerm& term) {
  const std::string_view token = term.token;
  if (token.empty()) return "an empty operation";
  if (!term.operation && IsWholeNumberText(token)) return "";  // as a paste enters it
  if (IsExponentForm(token)) return "exponent forms such as 1e+010 cannot be typed";
  const bool known = std::all_of(token.begin(), token.end(), [](char c) {
    return IsBodyChar(c) || c == '-' || c == 'o' || c == '/' || c == ' ';
  });
  if (!known) return "not a number or expression";
  if (std::count(token.begin(), token.end(), '.') > 1) return "two points in one term";
  if (token.size() <= kMaxTextLength && !TermTypist(1, term.operation).Find(token)) {
    return "\"" + std::string(token) + "\" cannot be typed with the keys";
  }
  return "";
}

std::string KindError(bool operation) {
  return operation ? "two operations next to each other" : "two numbers next to each other";
}

bool Fail(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

// Splits the expression part of a text into terms; false with an error on
// an unbalanced bracket.
bool SplitTerms(std::string_view text, std::vector<NotationTerm>& terms, std::string* error) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    if (c == ']') return Fail(error, "a \"]\" without its \"[\"");
    if (c == '[') {
      const std::size_t close = text.find_first_of("[]", i + 1);
      if (close == std::string_view::npos || text[close] != ']') {
        return Fail(error, "a \"[\" without its \"]\"");
      }
      std::string_view inside = text.substr(i + 1, close - i - 1);
      std::string_view token = Trim(inside);
      // "[o/1 ]": the blank of the prefix belongs to the operation.
      if (token == "o/1" && inside.substr(inside.find("o/1") + 3).starts_with(' ')) {
        token = inside.substr(inside.find("o/1"), 4);
      }
      terms.push_back({true, std::string(token)});
      i = close + 1;
      continue;
    }
    // A number runs to the next blank or bracket. The blank of an "o/1 "
    // prefix belongs to it unless a bracket follows at once: "o/1 0.7",
    // "o/1  [3]" and a closing "o/1 " keep it, "o/1 [3]" is "o/1" alone.
    std::size_t end = i;
    while (end < text.size() && !IsBlank(text[end]) && text[end] != '[' && text[end] != ']') {
      ++end;
      if (text.substr(i, end - i) == "o/1" && end < text.size() && text[end] == ' ' &&
          (end + 1 == text.size() || (text[end + 1] != '[' && text[end + 1] != ']'))) {
        ++end;
      }
    }
    // A whole extended text runs on over the blank of a tall tower,
    // "(10^)^7 1.2e+56".
    end = std::max(end, i + WholeNumberTextLength(text.substr(i)));
    terms.push_back({false, std::string(text.substr(i, end - i))});
    i = end;
  }
  return true;
}

}  // namespace

std::string TermsNotation(const std::vector<NotationTerm>& terms) {
  std::string out;
  for (const NotationTerm& term : terms) {
    if (!out.empty()) out += ' ';
    out += term.operation ? "[" + term.token + "]" : term.token;
  }
  return out;
}

std::string ReadableNotation(const std::vector<TextRun>& runs) {
  std::string text;
  std::vector<bool> operation;
  for (const TextRun& run : runs) {
    text += run.text;
    operation.insert(operation.end(), run.text.size(), run.format.color == kBlue);
  }
  // No key types "=": the first one ends the typed terms, the last one
  // starts the results; between them stand the rewritten forms.
  const std::size_t firstEquals = text.find('=');
  std::size_t typedEnd = std::min(firstEquals, text.size());
  if (firstEquals != std::string::npos && typedEnd > 0 && text[typedEnd - 1] == ' ') --typedEnd;

  std::vector<NotationTerm> terms;
  for (Piece& piece : Pieces(text, operation, 0, typedEnd)) {
    terms.push_back({piece.operation, std::move(piece.text)});
  }
  std::string out = TermsNotation(terms);
  if (firstEquals == std::string::npos) return out;

  out += out.empty() ? "=" : " =";
  std::string results;
  for (const Piece& piece : Pieces(text, operation, text.rfind('=') + 1, text.size())) {
    const std::string_view shown = Trim(piece.text);
    if (shown.empty()) continue;
    if (!results.empty()) results += " ; ";
    results += shown;
  }
  if (!results.empty()) out += " " + results;
  return out;
}

std::optional<std::vector<NotationTerm>> ParseNotation(std::string_view text, std::string* error,
                                                       bool anyLength) {
  if (!anyLength && text.size() > kMaxTextLength) {
    Fail(error, "longer than 1,000 characters");
    return std::nullopt;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    Fail(error, "more than one line");
    return std::nullopt;
  }
  // A copied line with its results pastes as its expression.
  std::string_view expression = text.substr(0, text.find('='));
  // The blank of " = " is no part of a closing "o/1 ".
  if (expression.size() < text.size() && expression.ends_with(' ')) expression.remove_suffix(1);
  if (Trim(expression).empty()) {
    Fail(error, Trim(text).empty() ? "empty text" : "no expression before \"=\"");
    return std::nullopt;
  }
  std::vector<NotationTerm> terms;
  if (!SplitTerms(expression, terms, error)) return std::nullopt;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (i > 0 && terms[i].operation == terms[i - 1].operation) {
      Fail(error, KindError(terms[i].operation));
      return std::nullopt;
    }
    if (std::string reason = TermError(terms[i]); !reason.empty()) {
      Fail(error, std::move(reason));
      return std::nullopt;
    }
  }
  return terms;
}

std::vector<std::string> KeyWordsFor(const std::vector<NotationTerm>& terms, int layout,
                                     std::string* error) {
  const bool classic = layout == 1;
  std::vector<std::string> words;
  if (terms.empty()) {
    Fail(error, "no terms to type");
    return {};
  }
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const NotationTerm& term = terms[i];
    if (i > 0 && term.operation == terms[i - 1].operation) {
      Fail(error, KindError(term.operation));
      return {};
    }
    const auto termWords =
        term.token.empty() ? std::nullopt : TermTypist(layout, term.operation).Find(term.token);
    if (!termWords) {
      Fail(error, "\"" + term.token + "\" cannot be typed with the keys");
      return {};
    }
    // P/A closes the term before; a leading operation starts with it.
    if (classic && (i > 0 || term.operation)) words.push_back("PA");
    words.insert(words.end(), termWords->begin(), termWords->end());
  }

  // The terms were found one by one; typed together they must still give
  // exactly these tokens.
  CalcCore core;
  core.InitDialog(classic ? 1 : 2);
  for (const std::string& word : words) PressWord(core, word);
  std::vector<std::string> tokens = core.Committed().tokens;
  const bool same =
      std::equal(tokens.begin(), tokens.end(), terms.begin(), terms.end(),
                 [](const std::string& t, const NotationTerm& n) { return t == n.token; });
  if (!same) {
    Fail(error, "the keys do not give these terms");
    return {};
  }
  return words;
}

}  // namespace vrel
