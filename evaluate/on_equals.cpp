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

#include "engine/program_fault.h"
#include "engine/progress.h"
#include "entry/calc_core.h"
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

// Three terms become four: the middle term keeps the plain magnitude of its
// value, the appended fourth term carries its modifier.
void WidenThreeTerms(std::vector<std::string>& tokens) {
  std::string& t = tokens[1];
  std::string appended = t;
  if (Contains(t, "o/1")) {
    t = DropFront(t, 3);
    if (Contains(t, "1/")) {
      t = FormatG(Atof(BehindSlash(t)));
    } else {
      const double x = Atof(t);
      if (0.5 < x && x <= 1) t = FormatG(1 / x);
    }
  } else if (Contains(t, "o")) {
    t = DropFront(t, 1);
    double x;
    const std::size_t slash = t.find("1/");
    if (slash != std::string::npos) {
      // Where the "1/" stands: behind a sign in "o-1/5", which must give
      // "-5" and not the text "/5".
      t.erase(slash, 2);
      x = 1 / Atof(t);
    } else {
      x = Atof(t);
    }
    if (0 < x && x <= 1) t = FormatG(1 / x);
  } else {
    const double x = Atof(t);
    if (x < 0) {
      // "-1/4": the "1/" stands right behind the sign.
      if (Contains(t, "1/")) t.erase(1, 2);
      t = FormatG(-Atof(t));
    } else if (Contains(t, "1/")) {
      t = DropFront(t, 2);
      appended = FormatG(1 / Atof(t));
    } else if (0 < x && x < 1) {
      t = FormatG(1 / x);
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
void RewriteReciprocals(std::vector<std::string>& tokens) {
  for (std::size_t i = 0; i < 4; ++i) {
    std::string& t = tokens[i];
    const std::size_t slash = t.find("1/");
    if (slash == std::string::npos) continue;
    t = t.substr(0, slash) + FormatF(1 / Atof(BehindSlash(t)));
  }
}

// Two half ranks: P1 [0.5] P2 [0.5] is read as (1/P1) [2] (1/P2) [2].
void RewriteHalfRanks(std::vector<std::string>& tokens) {
  const double a = Atof(tokens[1]);
  const double b = Atof(tokens[3]);
  const double c = Atof(tokens[0]);
  const double d = Atof(tokens[2]);
  if (std::fabs(a) == 0.5 && std::fabs(b) == 0.5 && c != 0 && d != 0) {
    auto sign = [](double v) { return v >= 0 ? 1.0 : -1.0; };
    tokens[0] = FormatF(sign(a) / c);
    tokens[1] = FormatF(2);
    tokens[2] = FormatF(sign(b) / d);
    tokens[3] = FormatF(2);
  }
}

// All four terms integral and no left inverse among the operations.
bool FullCountingApplies(const std::vector<std::string>& tokens) {
  return !Contains(tokens[3], "o") && IsIntegralText(tokens[3]) && !Contains(tokens[1], "o") &&
         IsIntegralText(tokens[1]) && IsIntegralText(tokens[0]) && IsIntegralText(tokens[2]);
}

void Dispatch(EqualsContext& ctx) {
  const std::vector<std::string>& tokens = ctx.tokens;
  if (BeginsWith(tokens[0], "o") || BeginsWith(tokens[1], "o")) {
    NotImplementedRefusal(ctx);
  } else if (BeginsWith(tokens[2], "o")) {
    LeftInverseMiddleNumber(ctx);
  } else if (FullCountingApplies(tokens)) {
    FullCounting(ctx);
  } else {
    ExtensionCases(ctx);
  }
}

// Three terms widened to four, brought to P A P A (the kind of the last
// token follows the mode).
std::vector<std::string> WidenAndReorder(const CommittedTerms& terms) {
  std::vector<std::string> tokens = terms.tokens;
  const std::size_t typed = tokens.size();
  if (typed == 3) WidenThreeTerms(tokens);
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
double OperandValue(std::string_view token) {
  if (BeginsWith(token, "o/1")) return Atof(token.substr(3));
  if (BeginsWith(token, "o")) return Atof(token.substr(1));
  return Atof(token);
}

// A result that is not a number, or infinite from finite operands, is no
// answer to show: it becomes "?" with a message that says what happened.
// Operands are P1 A1 P2 A2 as the dispatch took them.
void ReplaceNonNumbers(Evaluation& out, const std::vector<std::string>& operands) {
  bool finiteOperands = true;
  for (const std::string& operand : operands) {
    if (!std::isfinite(OperandValue(operand))) finiteOperands = false;
  }
  // Rank 0.5 divides, and the ranks up to 1 mix a division in; after the
  // widening such a rank stands last ("1 [0.5] 0" is taken as
  // 1 [2] 0 [0.5]).
  const auto divides = [](const std::string& token) {
    const double rank = Atof(token);
    return !BeginsWith(token, "o") && 0.5 <= rank && rank < 1;
  };
  const bool division = divides(operands[1]) || divides(operands[3]);
  const bool zeroDivisor = division && Atof(operands[2]) == 0;
  const bool zeroByZero = zeroDivisor && Atof(operands[0]) == 0;

  const auto addMessage = [&out](MessageId id) {
    for (const EvalMessage& m : out.messages) {
      if (m.id == id) return;
    }
    out.messages.push_back(EvalMessage{id});
  };
  for (ResultValue& result : out.results) {
    bool replaced = false;
    for (std::optional<double>& value : result.values) {
      if (!value) continue;
      if (std::isnan(*value)) {
        addMessage(zeroByZero ? MessageId::kZeroByZero : MessageId::kNotANumber);
      } else if (std::isinf(*value) && finiteOperands) {
        addMessage(zeroDivisor ? MessageId::kDivisionByZero : MessageId::kInfinite);
      } else {
        continue;
      }
      value.reset();
      replaced = true;
    }
    if (!replaced) continue;
    if (result.IsPair() && (result.values[0] || result.values[1])) {
      const auto part = [](const std::optional<double>& v) {
        return v ? FormatG(*v) : std::string(kUnresolved);
      };
      result.token = part(result.values[0]) + "; " + part(result.values[1]);
    } else {
      result = ResultValue{kUnresolved, {std::nullopt}};
    }
  }
}

// "=" on three or four committed tokens, up to the results.
void ComputeResultTokens(Evaluation& out) {
  const CommittedTerms terms{out.typed, out.lastIsNumber};
  const std::size_t typed = terms.tokens.size();
  std::vector<std::string> tokens = WidenAndReorder(terms);
  if (ShowsRewritten(terms)) out.rewritten = tokens;

  ReplaceSmallLeftInverses(tokens, typed);

  EqualsContext ctx(std::move(tokens), out);
  std::vector<std::string> operands;
  if (ctx.tokens.size() > 2 && ctx.tokens[1] != kUnresolved) {
    RewriteReciprocals(ctx.tokens);
    RewriteHalfRanks(ctx.tokens);
    operands = ctx.tokens;
    Dispatch(ctx);
  }
  if (ctx.tokens.size() % 2 != 0) {
    throw ProgramFault("results come in pairs; the token list has an odd length");
  }
  ctx.values.resize(ctx.tokens.size());
  for (std::size_t i = 0; i < ctx.tokens.size(); ++i) {
    ResultValue result = std::move(ctx.values[i]);
    result.token = ctx.tokens[i];
    out.results.push_back(std::move(result));
  }
  if (operands.size() == 4) ReplaceNonNumbers(out, operands);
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

Evaluation EvaluateEquals(const CommittedTerms& terms) {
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
  // refused, and the entry stays to be mended.
  for (const std::string& term : terms.tokens) {
    if (HasNumberTooLarge(term)) {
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
    ComputeResultTokens(out);
  } catch (const EvaluationCancelled&) {
    throw;  // the user's, not a fault
  } catch (const std::exception& e) {
    return internalError(e.what());
  } catch (const Exept& e) {
    return internalError(std::string(EngineErrorName(e.m_error)));
  }
  return out;
}

std::vector<std::string> RewrittenTerms(const CommittedTerms& terms) {
  if (terms.tokens.size() < 3 || terms.tokens.size() > 4 || !ShowsRewritten(terms)) return {};
  return WidenAndReorder(terms);
}

Evaluation EvaluateAtNumbers(double p1, double rank, double p2) {
  return EvaluateEquals(
      CommittedTerms{{PlainDecimal(p1), PlainDecimal(rank), PlainDecimal(p2)}, true});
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

std::optional<Evaluation> OnEquals(CalcCore& core, Digits digits) {
  if (core.ResultShown()) {
    core.OnReset();
    return std::nullopt;
  }
  Evaluation evaluation = EvaluateEquals(core.Committed());
  ApplyEvaluation(core, evaluation, digits);
  return evaluation;
}

}  // namespace vrel
