// The "=" key as a function: count check, widening of three terms,
// reordering to P A P A, the case dispatch; its Evaluation is then applied
// by the presentation. Program faults end in "Внутренняя ошибка!" and a
// reset, so a broken evaluation never leaves the calculator stuck.
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/number_ops.h"
#include "engine/program_fault.h"
#include "engine/progress.h"
#include "entry/calc_core.h"
#include "entry/ext_number_text.h"
#include "entry/number_text.h"
#include "entry/token_text.h"
#include "evaluate/calculator.h"
#include "evaluate/equals_context.h"
#include "evaluate/evaluation.h"
#include "evaluate/presentation.h"

namespace vrel {

namespace {

// Drops the first count characters; a shorter text becomes empty (a bare
// "o/1" left by BkSp is shorter than its usual prefix "o/1 ").
std::string DropFront(std::string_view text, std::size_t count) {
  return count >= text.size() ? std::string() : std::string(text.substr(count));
}

// The text behind the first "1/" of a text that contains one.
std::string_view BehindSlash(std::string_view text) {
  return text.substr(text.find("1/") + 2);
}

// The "%g" and "%f" texts of a value of the range's number type.
std::string TextG(double value) {
  return FormatG(value);
}
std::string TextG(const ExtNumber& value) {
  return TermTextG(value);
}
std::string TextF(double value) {
  return FormatF(value);
}
std::string TextF(const ExtNumber& value) {
  return TermTextF(value);
}

// The integrality test of "=" on a term: |value - Atoi(text)| < 1e-12 in
// either range, so a term beyond the doubles above is no more whole than
// any term above 2^31 (Atoi wraps there), and one below them is as whole as
// its text's integer part allows.
bool IsIntegralTerm(std::string_view text, double*) {
  return IsIntegralText(text);
}
bool IsIntegralTerm(std::string_view text, ExtNumber*) {
  const ExtNumber x = ReadAs<ExtNumber>(text);
  if (x.FitsDouble()) return IsIntegralText(text);
  return std::fabs((x - ExtNumber(Atoi(text))).ToDouble()) < 1e-12;
}

// Three terms become four: the middle term keeps the plain magnitude of its
// value, the appended fourth term carries its modifier.
template <typename T>
void WidenThreeTerms(std::vector<std::string>& tokens) {
  std::string& t = tokens[1];
  std::string appended = t;
  if (Contains(t, "o/1")) {
    t = DropFront(t, 3);
    if (Contains(t, "1/")) {
      t = TextG(ReadAs<T>(BehindSlash(t)));
    } else {
      const T x = ReadAs<T>(t);
      if (0.5 < x && x <= 1.0) t = TextG(1.0 / x);
    }
  } else if (Contains(t, "o")) {
    t = DropFront(t, 1);
    T x;
    const std::size_t slash = t.find("1/");
    if (slash != std::string::npos) {
      // Where the "1/" stands: behind a sign in "o-1/5", which must give
      // "-5" and not the text "/5".
      t.erase(slash, 2);
      x = 1.0 / ReadAs<T>(t);
    } else {
      x = ReadAs<T>(t);
    }
    if (0 < x && x <= 1.0) t = TextG(1.0 / x);
  } else {
    const T x = ReadAs<T>(t);
    if (x < 0.0) {
      // "-1/4": the "1/" stands right behind the sign.
      if (Contains(t, "1/")) t.erase(1, 2);
      t = TextG(-ReadAs<T>(t));
    } else if (Contains(t, "1/")) {
      t = DropFront(t, 2);
      appended = TextG(1.0 / ReadAs<T>(t));
    } else if (0 < x && x < 1.0) {
      t = TextG(1.0 / x);
    }
  }
  tokens.push_back(std::move(appended));
}

// The small left inverses are ordinary ranks.
void ReplaceSmallLeftInverses(std::vector<std::string>& tokens, std::size_t count) {
  static constexpr std::pair<std::string_view, std::string_view> kRewrites[] = {
      {"o1", "-1"}, {"o2", "0.5"}, {"o-1", "1"}, {"o-2", "-0.5"}};
  for (std::size_t i = 0; i < count; ++i) {
    for (const auto& [from, to] : kRewrites) {
      if (tokens[i] == from) {
        tokens[i] = to;
        break;
      }
    }
  }
}

// "1/x" becomes the six-decimal text of its value, keeping what stands in
// front ("o1/4" -> "o0.250000").
template <typename T>
void RewriteReciprocals(std::vector<std::string>& tokens) {
  for (std::size_t i = 0; i < 4; ++i) {
    std::string& t = tokens[i];
    const std::size_t slash = t.find("1/");
    if (slash == std::string::npos) continue;
    t = t.substr(0, slash) + TextF(1.0 / ReadAs<T>(BehindSlash(t)));
  }
}

// Two half ranks: P1 [0.5] P2 [0.5] is read as (1/P1) [2] (1/P2) [2].
template <typename T>
void RewriteHalfRanks(std::vector<std::string>& tokens) {
  const T a = ReadAs<T>(tokens[1]);
  const T b = ReadAs<T>(tokens[3]);
  const T c = ReadAs<T>(tokens[0]);
  const T d = ReadAs<T>(tokens[2]);
  if (num::Fabs(a) == 0.5 && num::Fabs(b) == 0.5 && c != 0.0 && d != 0.0) {
    auto sign = [](const T& v) { return v >= 0.0 ? 1.0 : -1.0; };
    tokens[0] = TextF(sign(a) / c);
    tokens[1] = FormatF(2);
    tokens[2] = TextF(sign(b) / d);
    tokens[3] = FormatF(2);
  }
}

// All four terms integral and no left inverse among the operations.
template <typename T>
bool FullCountingApplies(const std::vector<std::string>& tokens) {
  const auto integral = [](const std::string& t) {
    return IsIntegralTerm(t, static_cast<T*>(nullptr));
  };
  return !Contains(tokens[3], "o") && integral(tokens[3]) && !Contains(tokens[1], "o") &&
         integral(tokens[1]) && integral(tokens[0]) && integral(tokens[2]);
}

template <typename T>
void Dispatch(BasicEqualsContext<T>& ctx) {
  const std::vector<std::string>& tokens = ctx.tokens;
  if (BeginsWith(tokens[0], "o") || BeginsWith(tokens[1], "o")) {
    NotImplementedRefusal(ctx);
  } else if (BeginsWith(tokens[2], "o")) {
    LeftInverseMiddleNumber(ctx);
  } else if (FullCountingApplies<T>(tokens)) {
    FullCounting(ctx);
  } else {
    ExtensionCases(ctx);
  }
}

// Three terms widened to four, brought to P A P A (the kind of the last
// token follows the mode).
template <typename T>
std::vector<std::string> WidenAndReorder(const CommittedTerms& terms) {
  std::vector<std::string> tokens = terms.tokens;
  const std::size_t typed = tokens.size();
  if (typed == 3) WidenThreeTerms<T>(tokens);
  const bool lastIsNumber = terms.lastIsNumber;
  if ((typed == 3 && !lastIsNumber) || (typed == 4 && lastIsNumber)) {
    std::swap(tokens[0], tokens[1]);
    std::swap(tokens[2], tokens[3]);
  }
  return tokens;
}

bool ShowsRewritten(const CommittedTerms& terms) {
  return terms.tokens.size() == 3 || terms.lastIsNumber;
}

// The number of an operand as the dispatch reads it, behind an "o" or
// "o/1" prefix.
template <typename T>
T OperandValue(std::string_view token) {
  if (BeginsWith(token, "o/1")) return ReadAs<T>(token.substr(3));
  if (BeginsWith(token, "o")) return ReadAs<T>(token.substr(1));
  return ReadAs<T>(token);
}

// A result that is not a number, or infinite from finite operands, is no
// answer to show: it becomes "?" with a message naming the first step that
// made it (cause). Operands are P1 A1 P2 A2 as the dispatch took them.
template <typename T>
void ReplaceNonNumbers(Evaluation& out, const std::vector<std::string>& operands,
                       NonFiniteCause cause) {
  bool finiteOperands = true;
  for (const std::string& operand : operands) {
    if (!num::IsFinite(OperandValue<T>(operand))) finiteOperands = false;
  }
  const auto addMessage = [&out](MessageId id) {
    for (const EvalMessage& m : out.messages) {
      if (m.id == id) return;
    }
    out.messages.push_back(EvalMessage{id});
  };
  for (ResultValue& result : out.results) {
    bool replaced = false;
    for (std::optional<ExtNumber>& value : result.values) {
      if (!value) continue;
      if (value->IsNaN() || (value->IsInf() && finiteOperands)) {
        addMessage(MessageOf(cause, value->IsNaN()));
      } else {
        continue;
      }
      value.reset();
      replaced = true;
    }
    if (!replaced) continue;
    if (result.IsPair() && (result.values[0] || result.values[1])) {
      const auto part = [](const std::optional<ExtNumber>& v) {
        return v ? EqualsState::NumberResult(*v).token : std::string(kUnresolved);
      };
      result.token = part(result.values[0]) + "; " + part(result.values[1]);
    } else {
      result = ResultValue{kUnresolved, {std::nullopt}};
    }
  }
}

// "=" on three or four committed tokens, up to the results.
template <typename T>
void ComputeResultTokens(Evaluation& out) {
  const CommittedTerms terms{out.typed, out.lastIsNumber};
  const std::size_t typed = terms.tokens.size();
  std::vector<std::string> tokens = WidenAndReorder<T>(terms);
  if (ShowsRewritten(terms)) out.rewritten = tokens;

  ReplaceSmallLeftInverses(tokens, typed);

  BasicEqualsContext<T> ctx(std::move(tokens), out);
  std::vector<std::string> operands;
  const bool computes = ctx.tokens.size() > 2 && ctx.tokens[1] != kUnresolved;
  if (computes) {
    RewriteReciprocals<T>(ctx.tokens);
    RewriteHalfRanks<T>(ctx.tokens);
    operands = ctx.tokens;
  }
  // Watches the rules' arithmetic only: the rewriting writes texts, and an
  // infinity it makes is a term.
  const NonFiniteWatch watch;
  if (computes) Dispatch(ctx);
  if (ctx.tokens.size() % 2 != 0) {
    throw ProgramFault("results come in pairs; the token list has an odd length");
  }
  ctx.values.resize(ctx.tokens.size());
  for (std::size_t i = 0; i < ctx.tokens.size(); ++i) {
    ResultValue result = std::move(ctx.values[i]);
    result.token = ctx.tokens[i];
    out.results.push_back(std::move(result));
  }
  if (operands.size() == 4) ReplaceNonNumbers<T>(out, operands, watch.First());
}

bool IsDigitOrPoint(char c) {
  return (c >= '0' && c <= '9') || c == '.';
}

// Whether a run of digits in the term reads beyond the largest double.
bool HasNumberTooLarge(std::string_view term) {
  std::size_t i = 0;
  while (i < term.size()) {
    if (!IsDigitOrPoint(term[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    std::size_t wholeDigits = 0;  // before the point, leading zeros left out
    bool point = false;
    for (; i < term.size() && IsDigitOrPoint(term[i]); ++i) {
      if (term[i] == '.') point = true;
      if (!point && (wholeDigits > 0 || term[i] != '0')) ++wholeDigits;
    }
    // Fewer than 309 whole digits always fit: no reading needed.
    if (wholeDigits >= 309 && std::isinf(Atof(term.substr(begin, i - begin)))) return true;
  }
  return false;
}

// A long term as a message names it: its head and tail around an ellipsis.
std::string ShortTerm(std::string_view term) {
  constexpr std::size_t kWhole = 12;
  constexpr std::size_t kHead = 6;
  constexpr std::size_t kTail = 3;
  if (term.size() <= kWhole) return std::string(term);
  return std::string(term.substr(0, kHead)) + "\u2026" +
         std::string(term.substr(term.size() - kTail));
}

}  // namespace

Evaluation EvaluateEquals(const CommittedTerms& terms, NumberRange range) {
  Evaluation out;
  out.typed = terms.tokens;
  out.lastIsNumber = terms.lastIsNumber;
  if (terms.tokens.size() < 3 || terms.tokens.size() > 4) {
    out.kind = EvaluationKind::kCountError;
    out.messages.push_back(
        EvalMessage{MessageId::kCountError, static_cast<long>(terms.tokens.size())});
    return out;
  }
  // A number no double holds would only be computed as infinity: "=" is
  // refused in the classic range, and the entry stays to be mended.
  for (const std::string& term : terms.tokens) {
    if (range == NumberRange::kClassic && HasNumberTooLarge(term)) {
      out.kind = EvaluationKind::kRefused;
      out.messages.push_back(EvalMessage{MessageId::kNumberTooLarge, 0, ShortTerm(term)});
    }
  }
  if (out.kind == EvaluationKind::kRefused) return out;
  // A fault of the program, not of the arithmetic (every message of the
  // arithmetic was caught by the cases already), leaves only its message.
  const auto internalError = [&out](std::string what) {
    Evaluation fault;
    fault.kind = EvaluationKind::kInternalError;
    fault.typed = std::move(out.typed);
    fault.lastIsNumber = out.lastIsNumber;
    fault.messages.push_back(EvalMessage{MessageId::kInternalError});
    fault.fault = std::move(what);
    return fault;
  };
  try {
    if (range == NumberRange::kExtended) {
      ComputeResultTokens<ExtNumber>(out);
    } else {
      ComputeResultTokens<double>(out);
    }
  } catch (const EvaluationCancelled&) {
    throw;  // the user's, not a fault
  } catch (const std::exception& e) {
    return internalError(e.what());
  } catch (const Exept& e) {
    return internalError(std::string(EngineErrorName(e.m_error)));
  }
  return out;
}

std::vector<std::string> RewrittenTerms(const CommittedTerms& terms, NumberRange range) {
  if (terms.tokens.size() < 3 || terms.tokens.size() > 4 || !ShowsRewritten(terms)) return {};
  return range == NumberRange::kExtended ? WidenAndReorder<ExtNumber>(terms)
                                         : WidenAndReorder<double>(terms);
}

Evaluation EvaluateAtNumbers(double p1, double rank, double p2) {
  return EvaluateAtNumbers(p1, rank, p2, NumberRange::kClassic);
}

std::string TypedNumber(const ExtNumber& x) {
  // As the keys would type it; beyond the doubles the extended text.
  return x.FitsDouble() ? PlainDecimal(x.ToDouble()) : FormatExtended(x, 17);
}

Evaluation EvaluateAtNumbers(const ExtNumber& p1, double rank, const ExtNumber& p2,
                             NumberRange range) {
  return EvaluateEquals(
      CommittedTerms{{TypedNumber(p1), PlainDecimal(rank), TypedNumber(p2)}, true}, range);
}

std::vector<std::string> RuleNames() {
  std::vector<std::string> names;
  AddRefusalRules(names);
  AddFullCountingRules(names);
  AddExtensionRules(names);
  AddLeftInverseRules(names);
  return names;
}

std::vector<std::string> MirroredRuleNames() {
  std::vector<std::string> names;
  AddMirroredExtensionRules(names);
  return names;
}

std::optional<Evaluation> OnEquals(CalcCore& core, Digits digits, NumberRange range) {
  if (core.ResultShown()) {
    core.OnReset();
    return std::nullopt;
  }
  Evaluation evaluation = EvaluateEquals(core.Committed(), range);
  ApplyEvaluation(core, evaluation, digits);
  return evaluation;
}

}  // namespace vrel
