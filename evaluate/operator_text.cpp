/*
 * Turns typed or pasted characters into the key words that make the calculator show the same
 * expression, and words its refusals as notes. OperatorTyping keeps its own list of terms, each
 * holding the text typed so far and the text already on the calculator. Every Feed first syncs
 * with the calculator, then Take edits the terms or refuses with a note, and Commit searches for
 * key words by replaying them on a scratch CalcCore. After pressing the returned words the caller
 * must call Settle, so the next Sync sees no outside change. WordsForText runs the same machine
 * over one pasted line against a scratch copy of the entry.
 */
#include "evaluate/operator_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "entry/ext_number_text.h"
#include "entry/token_text.h"

namespace vrel {

namespace {

// Counted in code points; WordsForText first rejects more than four times as many bytes, the most
// a UTF-8 text of that length can take, before decoding anything.
constexpr std::size_t kMaxTextLength = 1000;

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

// The ways of writing one thing: the comma is the decimal sign of many
// locales, the typographic signs are what other programs copy.
char32_t Normalized(char32_t c) {
  // Characters not listed pass unchanged, so Take still sees and reports them.
  switch (c) {
    case U',':
      return U'.';
    case U'\u2212':  // minus sign
      return U'-';
    case U'\u00D7':  // multiplication sign
      return U'*';
    case U'\u00F7':  // division sign
      return U'/';
    case U'\t':
    case U'\u00A0':
    case U'\u2009':
    case U'\u202F':
      return U' ';
    default:
      return c;
  }
}

// Encodes one code point as UTF-8 to quote it in a note: U+2212 becomes E2 88 92.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The digits and point of a token after its prefixes and signs: "" for
// "-", "o", "1/"; "5" for "o-1/5".
std::string_view BodyOf(std::string_view t) {
  // Any proper prefix of "o/1 ", and with it the empty text and a lone "o", has no body yet.
  if (t.starts_with("o/1 ")) {
    t.remove_prefix(4);
  } else if (std::string_view("o/1 ").starts_with(t)) {
    return {};
  } else if (t.starts_with("o")) {
    t.remove_prefix(1);
  }
  // A sign inside "1/" is skipped only when none stands in front: "-1/-5" keeps "-5", whose minus
  // then fails IsTokenPrefix.
  const bool sign = t.starts_with("-");
  if (sign) t.remove_prefix(1);
  if (t.starts_with("1/")) {
    t.remove_prefix(2);
    if (!sign && t.starts_with("-")) t.remove_prefix(1);
  }
  return t;
}

// Whether more characters can make t a token of the shape the keys build:
// an "o" or "o/1 ", a sign, a "1/", a sign inside it, the digits.
bool IsTokenPrefix(std::string_view t) {
  // Digits and at most one point after the prefixes pass: "1/" and "o/" are prefixes, "3.5." is
  // not, and neither are "5/" or "21/", because "/" belongs to the prefix only behind a bare 1.
  if (!t.empty() && std::string_view("o/1 ").starts_with(t)) return true;
  const std::string_view body = BodyOf(t);
  const bool digitsOnly = std::all_of(body.begin(), body.end(),
                                      [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
  return digitsOnly && std::count(body.begin(), body.end(), '.') <= 1;
}

bool HasBody(std::string_view t) {
  return !BodyOf(t).empty();
}

// Ranks for the operator keys: 1 for +, 2 for *, 3 for ^, the reciprocal rank 1/2 for / and the
// left inverse o1 for -. The callers shown pass only these five characters, so the default is the
// minus.
std::string RankOf(char32_t op) {
  switch (op) {
    case U'+':
      return "1";
    case U'*':
      return "2";
    case U'^':
      return "3";
    case U'/':
      return "1/2";
    default:  // '-'
      return "o1";
  }
}

// A number entered whole needs no search; any other text must have digits and a key sequence that
// types it alone on this layout.
bool Typeable(bool operation, const std::string& text, int layout) {
  if (!operation && IsWholeNumberText(text)) return true;  // entered whole
  if (!IsTokenPrefix(text) || !HasBody(text)) return false;
  return !KeyWordsFor({NotationTerm{operation, text}}, layout).empty();
}

// The terms the calculator holds: committed tokens, then the current one;
// the kinds alternate back from the mode.
std::vector<NotationTerm> TermsOf(const CalcCore& state) {
  // Kinds are given from the last term backwards. In number mode with tokens 2 and 1 and current
  // token 5, the 5 is a number, the 1 an operation and the 2 a number. With no current token, the
  // last committed token is of the kind opposite to the mode's.
  std::vector<std::string> tokens = state.Tokens();
  bool currentOperation = !state.NumberMode();
  bool kind = currentOperation;
  if (state.CurrentToken().empty()) kind = !kind;  // the last pushed is the other kind
  if (!state.CurrentToken().empty()) tokens.push_back(state.CurrentToken());
  std::vector<NotationTerm> terms(tokens.size());
  for (std::size_t i = tokens.size(); i-- > 0;) {
    terms[i] = {kind, tokens[i]};
    kind = !kind;
  }
  return terms;
}

std::string Word(char c, bool operation, int layout) {
  std::string word(1, c);
  // Layout 1 uses the bare digit; other layouts add o for an operation's digit key and n for a
  // number's.
  if (layout != 1) word += operation ? 'o' : 'n';
  return word;
}

TypingNote Note(TypingNoteId id, std::string detail = {}) {
  return {id, std::move(detail)};
}

struct NoteRow {
  TypingNoteId id;
  std::string_view english;
  std::string_view russian;
};

// Rows are indexed by TypingNoteId, which the static_assert below checks; %1 marks where the
// note's detail goes.
constexpr std::array<NoteRow, 17> kNotes{{
    {TypingNoteId::kUnknownCharacter,
     "\u201C%1\u201D is not part of an expression. Type numbers with + - * / ^ between them, or "
     "a rank in brackets: 2 [3.5] 4.",
     "\u00AB%1\u00BB не входит в выражение. Набирайте числа со знаками + - * / ^ между ними "
     "или ранг в скобках: 2 [3.5] 4."},
    {TypingNoteId::kExponent,
     "Exponents such as 1e5 cannot be typed: write the number out (100000).",
     "Показатель степени вида 1e5 набрать нельзя: запишите число полностью (100000)."},
    {TypingNoteId::kTwoOperations,
     "Two operations in a row: put a number between them, as in 2+3 or 2 [4] 3.",
     "Две операции подряд: поставьте между ними число, например 2+3 или 2 [4] 3."},
    {TypingNoteId::kTwoNumbers,
     "Two numbers in a row: put an operation between them, as in 2+3 or 2 [1.5] 3.",
     "Два числа подряд: поставьте между ними операцию, например 2+3 или 2 [1.5] 3."},
    {TypingNoteId::kTwoPoints, "A number has one decimal point: 3.5 or 3,5.",
     "В числе одна десятичная точка: 3.5 или 3,5."},
    {TypingNoteId::kTwoSigns, "A number takes one minus sign, in front: -2.",
     "У числа один знак минус, и он стоит впереди: -2."},
    {TypingNoteId::kSignInRank,
     "The minus of a rank goes in front of its digits, as in [-2]; to subtract, type - between "
     "two numbers.",
     "Минус ранга ставится перед его цифрами, например [-2]; чтобы вычесть, наберите - между "
     "двумя числами."},
    {TypingNoteId::kBracketInBracket,
     "A rank in brackets holds no other bracket: close it with ] first.",
     "Внутри скобок ранга других скобок не бывает: сначала закройте их знаком ]."},
    {TypingNoteId::kBracketNotOpen, "A ] without its [: type a rank as [3.5].",
     "Знак ] без парного [: ранг набирается так: [3.5]."},
    {TypingNoteId::kBracketNotClosed, "The rank is not closed: end it with ], as in [3.5].",
     "Ранг не закрыт: завершите его знаком ], например [3.5]."},
    {TypingNoteId::kEmptyRank, "Empty brackets: put a rank in them, as in [3.5].",
     "Пустые скобки: впишите в них ранг, например [3.5]."},
    {TypingNoteId::kCannotType,
     "\u201C%1\u201D cannot be typed with the keys; forms such as 1/3, o1.5 and o/1 0.7 can.",
     "\u00AB%1\u00BB нельзя набрать клавишами калькулятора; такие записи, как 1/3, o1.5 и "
     "o/1 0.7, можно."},
    {TypingNoteId::kEmptyText, "The text holds no expression: copy one such as 2+3 or 2 [3] 4.",
     "В тексте нет выражения: скопируйте, например, 2+3 или 2 [3] 4."},
    {TypingNoteId::kMoreThanOneLine,
     "The text has more than one line: paste one expression at a time.",
     "В тексте больше одной строки: вставляйте по одному выражению."},
    {TypingNoteId::kTooLong, "The text is longer than 1,000 characters: paste one expression.",
     "Текст длиннее 1000 знаков: вставьте одно выражение."},
    {TypingNoteId::kTower,
     "Type rank 4 as [4]; ^^ types nothing: here 2 [4] 4 = ((2^2)^2)^2 = 256, grouped from the "
     "left, while Knuth\u2019s 2\u2191\u21914 = 65,536 groups from the right and is no rank here.",
     "Ранг 4 набирается как [4]; ^^ ничего не вводит: здесь 2 [4] 4 = ((2^2)^2)^2 = 256, "
     "группировка слева, а 2\u2191\u21914 = 65 536 по Кнуту группируется справа и рангом здесь "
     "не является."},
    {TypingNoteId::kTooManyTerms,
     "An expression has at most four terms, as in 2+3+ or 2 [3] 4 [1].",
     "В выражении не больше четырёх членов, например 2+3+ или 2 [3] 4 [1]."},
}};

constexpr bool NotesInIdOrder() {
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    if (static_cast<std::size_t>(kNotes[i].id) != i) return false;
  }
  return true;
}
static_assert(NotesInIdOrder());

}  // namespace

// Only the first %1 is replaced; a row without one ignores the detail.
std::string TypingNoteText(const TypingNote& note, Language language) {
  const NoteRow& row = kNotes[static_cast<std::size_t>(note.id)];
  std::string text(language == Language::kEnglish ? row.english : row.russian);
  if (const std::size_t at = text.find("%1"); at != std::string::npos) {
    text.replace(at, 2, note.detail);
  }
  return text;
}

std::u32string CodePoints(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the count of continuation bytes, and its mask keeps its payload bits.
    // For C3 97 there is one: 0xC3 & 0x1F = 3, shifted by six and joined with 0x17, gives U+00D7.
    const int extra = b < 0x80         ? 0
                      : (b >> 5) == 6  ? 1
                      : (b >> 4) == 14 ? 2
                      : (b >> 3) == 30 ? 3
                                       : -1;
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    char32_t c = extra <= 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // A bad lead byte, a sequence cut off by the end, or a following byte without the 10 top bits
    // becomes U+FFFD, and reading resumes at the very next byte.
    out += ok ? c : U'\uFFFD';
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

// ---------------------------------------------------------------- machine

OperatorTyping::Signature OperatorTyping::SignatureOf(const CalcCore& state) {
  // The parts of the calculator the machine depends on; a signature unlike the one recorded at
  // Settle means the entry changed outside the machine.
  return {state.Tokens(),      state.CurrentToken(), state.NumberMode(),
          state.ResultShown(), state.Layout(),       state.Expression().Text()};
}

void OperatorTyping::Sync(const CalcCore& state) {
  // The layout is refreshed on every call, even when the terms are kept.
  m_layout = state.Layout();
  // After "=" the next line starts from what the calculator shows, whether
  // or not the caller settled after it (the window's "=" may still run).
  if (m_lineEnded || !m_settled || *m_settled != SignatureOf(state)) Adopt(state);
}

// Rebuilds the terms from the calculator. Adopted terms have text equal to shown and are not
// marked typed, so Commit treats them as already entered; the last stays open when the calculator
// has a current token, so more digits extend it.
void OperatorTyping::Adopt(const CalcCore& state) {
  m_terms.clear();
  m_bracket = m_bracketDone = m_slashHeld = false;
  m_nextOperation = false;
  m_lineEnded = false;
  m_settled = SignatureOf(state);
  if (state.ResultShown()) return;  // the next key starts a new line
  for (const NotationTerm& term : TermsOf(state)) {
    m_terms.push_back({term.operation, term.token, term.token, 0, false, false});
  }
  if (!state.CurrentToken().empty()) {
    m_terms.back().open = true;
  } else {
    // P/A pressed on its own: digits go to the kind it chose.
    m_nextOperation = !state.NumberMode();
  }
}

// Must follow pressing a Step's words. After "=" it adopts the calculator's new state instead,
// which ends the line.
void OperatorTyping::Settle(const CalcCore& state) {
  if (m_lineEnded) {
    Adopt(state);
    return;
  }
  m_settled = SignatureOf(state);
}

std::optional<TypingNote> OperatorTyping::Room() const {
  // A fifth term would only fail the count at "=".
  if (m_terms.size() >= 4) return Note(TypingNoteId::kTooManyTerms);
  return std::nullopt;
}

// Closes the number before it and pushes the operator's rank as a closed operation term that keeps
// its key in from. An open bracket, two operations in a row, or a last term whose text never
// reached the calculator refuse it.
std::optional<TypingNote> OperatorTyping::Operator(char32_t c) {
  Term* last = Last();
  if (c == U'^' && last != nullptr && last->operation && last->from == U'^' && !last->open) {
    // Others read ^^ as the tower grouped from the right: it types nothing,
    // and the power before it goes too, so that no other rank is left in
    // its place.
    m_terms.pop_back();
    // Fed reads this flag to commit the removal instead of undoing it.
    m_keepAfterNote = true;
    return Note(TypingNoteId::kTower);
  }
  if (m_bracket) return Note(TypingNoteId::kBracketNotClosed);
  if (last != nullptr) {
    if (last->operation) return Note(TypingNoteId::kTwoOperations);
    // Text differs from shown only when Commit found no keys for it: with digits it is untypeable,
    // without them it is a lone sign or prefix.
    if (last->text != last->shown) {
      return HasBody(last->text) ? Note(TypingNoteId::kCannotType, last->text)
                                 : Note(TypingNoteId::kTwoOperations);
    }
    last->open = false;
  }
  if (auto note = Room()) return note;
  const std::string rank = RankOf(c);
  m_terms.push_back({true, rank, rank, c, false, true});
  return std::nullopt;
}

std::optional<TypingNote> OperatorTyping::ResolveSlash() {
  // "1/" not followed by what a reciprocal takes: the division.
  m_slashHeld = false;
  Term& last = m_terms.back();
  last.text.pop_back();
  return Operator(U'/');
}

std::optional<TypingNote> OperatorTyping::Take(char32_t raw) {
  const char32_t c = Normalized(raw);
  // A held slash takes a digit, point or minus as the start of its reciprocal. Anything else first
  // turns it into the division, then is taken as usual: "1/ 2" types 1, the rank 1/2 and 2.
  if (m_slashHeld) {
    if (IsDigit(c) || c == U'.' || c == U'-') {
      m_slashHeld = false;
      m_terms.back().text += static_cast<char>(c);
      return std::nullopt;
    }
    if (auto note = ResolveSlash()) return note;
  }
  Term* last = Last();
  const bool open = last != nullptr && last->open;
  // A new term takes its kind from m_nextOperation, which only Adopt sets, after a lone P/A key;
  // pushing the term clears it.
  const auto startTerm = [this](std::string text) -> std::optional<TypingNote> {
    if (auto note = Room()) return note;
    const bool operation = m_nextOperation;
    m_terms.push_back({operation, std::move(text), "", 0, true, true});
    m_nextOperation = false;
    return std::nullopt;
  };

  if (IsDigit(c) || c == U'.') {
    const char ch = static_cast<char>(c);
    if (open) {
      // After a space ended a rank's digits, more digits would be a second number inside the
      // brackets.
      if (m_bracketDone) return Note(TypingNoteId::kTwoNumbers);
      const std::string longer = last->text + ch;
      if (!IsTokenPrefix(longer)) {
        return ch == '.' ? Note(TypingNoteId::kTwoPoints) : Note(TypingNoteId::kCannotType, longer);
      }
      last->text = longer;
      return std::nullopt;
    }
    // After the keys' own P/A the digits are the operation's.
    if (last != nullptr && !last->operation && !m_nextOperation) {
      return Note(TypingNoteId::kTwoNumbers);
    }
    return startTerm(std::string(1, ch));
  }

  switch (c) {
    case U'-': {
      if (open) {
        // A minus first tries to join the open term, as in "o-" or "1/-". After a number's digits
        // it is subtraction, and on an operation entered with the keys' P/A it flips the sign.
        if (IsTokenPrefix(last->text + '-') && !m_bracketDone) {
          last->text += '-';
          return std::nullopt;
        }
        if (!last->operation && HasBody(last->text)) return Operator(U'-');
        if (last->operation && !m_bracket && HasBody(last->text)) {
          // An operation typed with the keys' own P/A: the sign key's rule.
          last->text = ToggledSign(last->text);
          return std::nullopt;
        }
        if (m_bracket && HasBody(last->text)) return Note(TypingNoteId::kSignInRank);
        return Note(TypingNoteId::kTwoSigns);
      }
      if (last != nullptr && !last->operation) return Operator(U'-');
      // At the start of a line or after an operation, the minus begins a negative number.
      return startTerm("-");
    }
    case U'+':
    case U'*':
    case U'^':
      return Operator(c);
    case U'/': {
      // Only a term whose body is empty or a bare 1 takes the slash into its text; after other
      // digits it divides.
      if (open && !m_bracketDone && IsTokenPrefix(last->text + '/')) {
        if (m_bracket || !HasBody(last->text)) {
          // Inside a rank, or while building the "o/1" prefix, the slash is kept as typed and no
          // reciprocal is held.
          last->text += '/';
          return std::nullopt;
        }
        // "1/" starts a reciprocal whatever came before: 5^1/3 is 5 to
        // the power of one third.
        last->text += '/';
        m_slashHeld = true;
        return std::nullopt;
      }
      if (m_bracket) return Note(TypingNoteId::kCannotType, last->text + '/');
      return Operator(U'/');
    }
    case U'[': {
      // The rank term is an open operation with empty text, whose from is the closing bracket.
      if (m_bracket) return Note(TypingNoteId::kBracketInBracket);
      if (last != nullptr && last->operation) return Note(TypingNoteId::kTwoOperations);
      if (open) {
        if (last->text != last->shown) return Note(TypingNoteId::kCannotType, last->text);
        last->open = false;
      }
      if (auto note = Room()) return note;
      m_terms.push_back({true, "", "", U']', true, true});
      m_bracket = true;
      m_bracketDone = false;
      return std::nullopt;
    }
    case U']': {
      if (!m_bracket) return Note(TypingNoteId::kBracketNotOpen);
      // Here last is the rank term pushed by [, the only place that sets m_bracket.
      if (last->text.empty()) return Note(TypingNoteId::kEmptyRank);
      if (last->text != last->shown) return Note(TypingNoteId::kCannotType, last->text);
      last->open = false;
      m_bracket = m_bracketDone = false;
      return std::nullopt;
    }
    case U' ': {
      if (!open) return std::nullopt;
      // A space completes the "o/1 " prefix. After digits it ends the term, or, inside brackets,
      // marks the rank done so digits can no longer join it; elsewhere it is ignored.
      if (last->text == "o/1") {
        last->text += ' ';
      } else if (HasBody(last->text)) {
        if (m_bracket) {
          m_bracketDone = true;
        } else {
          last->open = false;
        }
      }
      return std::nullopt;
    }
    case U'o': {
      // An o starts a left inverse only as the first character of an empty open term, such as a
      // fresh rank, or as a new term at the line's start or after an operation; anywhere else it
      // is an unknown character.
      if (open && !m_bracketDone && last->text.empty()) {
        last->text = "o";
        return std::nullopt;
      }
      if (!open && (last == nullptr || last->operation)) return startTerm("o");
      break;
    }
    case U'e':
    case U'E':
      // An e after digits gets its own note; elsewhere it falls through to the unknown-character
      // note.
      if (open && HasBody(last->text)) return Note(TypingNoteId::kExponent);
      break;
    default:
      break;
  }
  return Note(TypingNoteId::kUnknownCharacter, Utf8(raw));
}

// Answers which characters the machine claims, without changing the terms, though Sync can still
// adopt the calculator's state.
bool OperatorTyping::Takes(char32_t raw, const CalcCore& state) {
  Sync(state);
  const char32_t c = Normalized(raw);
  if (IsDigit(c)) return true;
  switch (c) {
    case U'.':
    case U'-':
    case U'+':
    case U'*':
    case U'/':
    case U'^':
    case U'[':
    case U']':
    case U' ':
      return true;
    case U'o': {
      const Term* last = m_terms.empty() ? nullptr : &m_terms.back();
      if (last == nullptr || (!last->open && last->operation)) return true;
      return last->open && last->text.empty();
    }
    default:
      return false;
  }
}

// Takes a whole number text found in a paste in one step. An empty or minus-only open term
// receives it behind its sign and closes; shown is left for Commit to set.
std::optional<TypingNote> OperatorTyping::TakeNumberText(const std::string& text) {
  if (m_slashHeld) {
    if (auto note = ResolveSlash()) return note;
  }
  // Inside brackets a number text has no place.
  if (m_bracket) return Note(TypingNoteId::kCannotType, m_terms.back().text + text);
  Term* last = Last();
  if (last != nullptr && last->open && !last->operation && !HasBody(last->text) &&
      (last->text.empty() || last->text == "-")) {
    // A sign held for its digits goes in front.
    last->text += text;
    last->open = false;
    return std::nullopt;
  }
  if (last != nullptr && last->open && HasBody(last->text)) return Note(TypingNoteId::kTwoNumbers);
  if (last != nullptr && !last->open && !last->operation) return Note(TypingNoteId::kTwoNumbers);
  if (last != nullptr && last->open) return Note(TypingNoteId::kCannotType, last->text + text);
  if (auto note = Room()) return note;
  m_terms.push_back({false, text, "", 0, false, true});
  m_nextOperation = false;
  return std::nullopt;
}

OperatorTyping::Step OperatorTyping::FeedNumberText(const std::string& text,
                                                    const CalcCore& state) {
  Sync(state);
  return Fed(state, [&] { return TakeNumberText(text); });
}

OperatorTyping::Step OperatorTyping::Feed(char32_t c, const CalcCore& state) {
  Sync(state);
  if (c == U'=') return Finish(state);
  return Fed(state, [&] { return Take(c); });
}

template <typename TakeFn>
OperatorTyping::Step OperatorTyping::Fed(const CalcCore& state, TakeFn take) {
  // Snapshots the terms and flags, so a refused character leaves the machine as it was.
  // m_keepAfterNote is not part of the snapshot and is cleared by the exchange below.
  const std::vector<Term> terms = m_terms;
  const bool bracket = m_bracket, bracketDone = m_bracketDone, slash = m_slashHeld,
             next = m_nextOperation;
  const auto restore = [&] {
    m_terms = terms;
    m_bracket = bracket;
    m_bracketDone = bracketDone;
    m_slashHeld = slash;
    m_nextOperation = next;
  };
  if (auto note = take()) {
    // Without the flag the note undoes everything. With it, as after ^^, the change is committed
    // and the note travels with the words, unless committing itself fails.
    if (!std::exchange(m_keepAfterNote, false)) {
      restore();
      return {{}, note};
    }
    // A refusal that takes something back: the words show what is left.
    Step step = Commit(state);
    if (step.refusal) {
      restore();
      return step;
    }
    step.refusal = note;
    return step;
  }
  Step step = Commit(state);
  if (step.refusal) restore();
  return step;
}

// Ends the line. A pending slash becomes the division and a trailing sign or prefix without digits
// is dropped; after a successful commit the "=" word is added, and m_lineEnded makes the next Sync
// adopt the result.
OperatorTyping::Step OperatorTyping::Finish(const CalcCore& state) {
  Sync(state);
  if (m_slashHeld) {
    if (auto note = ResolveSlash()) return {{}, note};
  }
  if (Term* last = Last(); last != nullptr && last->text != last->shown) {
    if (HasBody(last->text)) return {{}, Note(TypingNoteId::kCannotType, last->text)};
    m_terms.pop_back();  // a sign or prefix without digits goes
    m_bracket = m_bracketDone = false;
  }
  // "1/3 =" alone is the division an ordinary calculator makes of it; a
  // single term would only give the count error.
  if (m_terms.size() == 1 && m_terms[0].typed && !m_terms[0].operation) {
    const std::string& text = m_terms[0].text;
    const std::size_t slash = text.find("1/");
    const std::string_view head = std::string_view(text).substr(0, slash);
    // Example: "-1/4" alone becomes -1 [1/2] 4. Only a term typed on this line qualifies, with
    // nothing but a sign before its "1/".
    if (slash != std::string::npos && (head.empty() || head == "-") &&
        HasBody(text.substr(slash + 2))) {
      const std::string left = std::string(head) + "1";
      const std::string right = text.substr(slash + 2);
      m_terms = {{false, left, left, 0, false, true},
                 {true, "1/2", "1/2", U'/', false, true},
                 {false, right, right, 0, true, true}};
    }
  }
  // A rank still open at "=" is closed here and commits with the shown text it already has.
  m_bracket = m_bracketDone = false;
  // Nothing follows "=": a closing operation stays the current term, as the
  // keys type it ("2 PA 1 PA 4 PA 1 ="). Pushed, it would leave the entry in
  // number mode, and "=" would read 2 [1] 4 [1] as [2] 1 [4] 1.
  if (Term* last = Last(); last != nullptr && last->operation) last->open = true;
  Step step = Commit(state);
  if (!step.refusal) {
    step.words.push_back("=");
    m_lineEnded = true;
  }
  return step;
}

OperatorTyping::Step OperatorTyping::Close(const CalcCore& state) {
  Sync(state);
  if (m_slashHeld) {
    if (auto note = ResolveSlash()) return {{}, note};
  }
  if (m_bracket) return {{}, Note(TypingNoteId::kBracketNotClosed)};
  if (const Term* last = Last(); last != nullptr && last->text != last->shown) {
    return {{}, Note(TypingNoteId::kCannotType, last->text)};
  }
  return Commit(state);
}

OperatorTyping::Step OperatorTyping::Commit(const CalcCore& state) {
  // Promotes the last term's text to shown once keys can type it. Untypeable text stays behind,
  // and terms with empty shown, such as an empty rank or a lone sign, are left out of the target
  // line.
  if (Term* last = Last(); last != nullptr && last->text != last->shown &&
                           Typeable(last->operation, last->text, m_layout)) {
    last->shown = last->text;
  }
  std::vector<NotationTerm> wanted;
  for (const Term& term : m_terms) {
    if (!term.shown.empty()) wanted.push_back({term.operation, term.shown});
  }
  if (wanted.empty()) {
    // Everything typed on the line was taken back.
    const bool shown =
        !state.ResultShown() && (!state.Tokens().empty() || !state.CurrentToken().empty());
    // AC only when the calculator still shows part of an unfinished line.
    return shown ? Step{{"AC"}, std::nullopt} : Step{};
  }
  const bool classic = m_layout == 1;
  // An operation ended by its operator is pushed at once: the entry is
  // back in number mode (the split keys choose their mode themselves).
  const bool pushed = classic && wanted.back().operation && !m_terms.back().open &&
                      m_terms.back().shown == wanted.back().token;

  // The target: every wanted token committed except the last, which stays current, with the mode
  // of its kind, unless it was pushed.
  std::vector<std::string> tokens;
  for (const NotationTerm& term : wanted) tokens.push_back(term.token);
  std::string current;
  int mode = 1;
  if (!pushed) {
    current = tokens.back();
    tokens.pop_back();
    mode = wanted.back().operation ? 0 : 1;
  }
  // A word list fits when, pressed on a scratch core restored from the real entry, every word is
  // done and the core holds exactly the target tokens, current token and mode with no result
  // shown.
  const auto gives = [&](const std::vector<std::string>& words) {
    CalcCore scratch;
    scratch.InitDialog(m_layout);
    scratch.RestoreEntry(state.SaveEntry());
    for (const std::string& word : words) {
      if (PressWord(scratch, word) != KeyWordResult::kDone) return false;
    }
    return scratch.Tokens() == tokens && scratch.CurrentToken() == current &&
           scratch.NumberMode() == mode && !scratch.ResultShown();
  };

  // The empty list comes first: a character that changes no shown text, such as [ or a lone sign,
  // needs no key.
  std::vector<std::vector<std::string>> candidates = {{}};
  const std::string& lastToken = wanted.back().token;
  const char lastChar = lastToken.back();
  if (!wanted.back().operation && IsWholeNumberText(lastToken)) {
    // Entered whole: the same word whether it starts the term or not.
    const std::string word = "#" + lastToken;
    candidates.push_back({word});
    if (classic) candidates.push_back({"PA", word});
  } else if ((lastChar >= '0' && lastChar <= '9') || lastChar == '.') {
    const std::string word = Word(lastChar, wanted.back().operation, m_layout);
    candidates.push_back({word});
    if (classic) candidates.push_back({"PA", word});
  }
  if (classic && pushed) {
    const std::size_t n = candidates.size();
    for (std::size_t i = 0; i < n; ++i) {
      std::vector<std::string> closed = candidates[i];
      closed.push_back("PA");
      candidates.push_back(std::move(closed));
    }
  }
  for (const auto& words : candidates) {
    if (gives(words)) return {words, std::nullopt};
  }
  // Typing the whole line again costs as much as the line: only when no
  // key on top of it gives the line (a long paste would otherwise retype
  // it at every character).
  std::vector<std::string> full = KeyWordsFor(wanted, m_layout);
  // The retyped line starts from AC and, for a pushed operation, ends with PA.
  if (!full.empty()) {
    full.insert(full.begin(), "AC");
    if (pushed) full.push_back("PA");
    if (gives(full)) return {full, std::nullopt};
  }
  // With no fitting words, the last term's text is named as untypeable.
  return {{}, Note(TypingNoteId::kCannotType, m_terms.back().text)};
}

// The order is fixed: feed, press every returned word on the calculator, then Settle, so the next
// Feed finds the recorded signature unchanged.
std::optional<TypingNote> TypeCharacter(Calculator& calc, OperatorTyping& typing, char32_t c) {
  OperatorTyping::Step step = typing.Feed(c, calc.State());
  for (const std::string& word : step.words) calc.PressWord(word);
  typing.Settle(calc.State());
  return step.refusal;
}

namespace {

// Where the expression holds a whole extended number text: its start and
// length in code points. A text starts where no number runs on ("2^1e+400"
// has one at the 1, "21e+400" one at the 2).
std::vector<std::pair<std::size_t, std::size_t>> NumberTexts(const std::u32string& expression) {
  // Each code point maps to one ASCII byte, anything beyond ASCII to 0x7F, so positions in ascii
  // are code-point positions in the expression.
  std::string ascii;
  for (const char32_t raw : expression) {
    const char32_t c = Normalized(raw);
    ascii += c < 0x80 ? static_cast<char>(c) : '\x7F';
  }
  std::vector<std::pair<std::size_t, std::size_t>> found;
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    const char c = ascii[i];
    if (!(IsDigit(static_cast<char32_t>(c)) || c == '.' || c == '(')) continue;
    if (i > 0 && std::string_view("0123456789.eE").find(ascii[i - 1]) != std::string_view::npos) {
      continue;
    }
    if (const std::size_t length = WholeNumberTextLength(std::string_view(ascii).substr(i))) {
      found.emplace_back(i, length);
      i += length - 1;
    }
  }
  return found;
}

}  // namespace

// Pastes one line. The machine types it onto a scratch copy of the entry, collecting words instead
// of pressing them on the calculator; the first refusal cancels the whole paste and no words are
// returned.
TextWords WordsForText(std::string_view text, const CalcCore& state, NumberRange range) {
  if (text.size() > kMaxTextLength * 4) return {{}, Note(TypingNoteId::kTooLong)};
  std::u32string chars = CodePoints(text);
  if (chars.size() > kMaxTextLength) return {{}, Note(TypingNoteId::kTooLong)};
  while (!chars.empty() && (chars.back() == U'\n' || chars.back() == U'\r')) chars.pop_back();
  // Line breaks at the end were already stripped, so only one inside the text counts as a second
  // line.
  if (chars.find_first_of(U"\r\n") != std::u32string::npos) {
    return {{}, Note(TypingNoteId::kMoreThanOneLine)};
  }
  // A copied line with its results pastes as its expression; a bare "=" at
  // the end asks for the result.
  const std::size_t equals = chars.find(U'=');
  const std::u32string expression = chars.substr(0, equals);
  bool evaluate = false;
  if (equals != std::u32string::npos) {
    const std::u32string rest = chars.substr(equals + 1);
    // "2+3=" evaluates; "2+3 = 5" pastes only 2+3, since the text after = is not blank.
    evaluate =
        std::all_of(rest.begin(), rest.end(), [](char32_t c) { return Normalized(c) == U' '; });
  }
  if (std::all_of(expression.begin(), expression.end(),
                  [](char32_t c) { return Normalized(c) == U' '; })) {
    return {{}, Note(TypingNoteId::kEmptyText)};
  }

  CalcCore scratch;
  scratch.InitDialog(state.Layout());
  scratch.RestoreEntry(state.SaveEntry());
  OperatorTyping typing;
  TextWords out;
  const auto press = [&](const OperatorTyping::Step& step) {
    for (const std::string& word : step.words) {
      // The = word is only recorded, not pressed on the scratch core; only Finish adds it, as the
      // last word.
      if (word != "=") PressWord(scratch, word);
      out.words.push_back(word);
    }
    typing.Settle(scratch);
  };
  std::vector<std::pair<std::size_t, std::size_t>> numberTexts;
  // Whole number texts are read in one piece only in the extended range.
  if (range == NumberRange::kExtended) numberTexts = NumberTexts(expression);
  auto next = numberTexts.begin();
  for (std::size_t i = 0; i < expression.size(); ++i) {
    OperatorTyping::Step step;
    if (next != numberTexts.end() && next->first == i) {
      std::string whole;
      for (std::size_t k = i; k < i + next->second; ++k) {
        whole += static_cast<char>(Normalized(expression[k]));
      }
      step = typing.FeedNumberText(whole, scratch);
      i += next->second - 1;
      ++next;
    } else {
      step = typing.Feed(expression[i], scratch);
    }
    if (step.refusal) return {{}, step.refusal};
    press(step);
  }
  if (evaluate) {
    OperatorTyping::Step step = typing.Finish(scratch);
    if (step.refusal) return {{}, step.refusal};
    press(step);
    return out;
  }
  // Without "=", a pasted text must end whole: a closed rank, no sign or
  // prefix waiting for its digits.
  OperatorTyping::Step step = typing.Close(scratch);
  if (step.refusal) return {{}, step.refusal};
  press(step);
  return out;
}

}  // namespace vrel
