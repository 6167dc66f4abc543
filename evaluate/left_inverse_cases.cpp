// The left-inverse cases of "=": an "o" on the number of an operation
// expression (A1 oP A2, the result is an operation) or on the second
// operation of a number expression (P1 A1 P2 oA2, the result is a number).
// The "o/1" form is solved as a quadratic and may leave two roots.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/engine.h"
#include "entry/number_text.h"
#include "entry/token_text.h"
#include "evaluate/equals_context.h"

namespace vrel {
namespace {

constexpr std::string_view kSlashPrefix = "o/1 ";
// The left inverse of rank 1/n is the rank n with its operands exchanged:
// A1 [o 1/n] A2 = A2 [n] A1.
struct ExchangedForm {
  std::string_view name;  // as the help page names the rule
  double n;
  Picture picture;
};
constexpr ExchangedForm kExchangedForms[] = {
    {"left inverse of the half rank", 2, Picture::kLeftInverseHalf},
    {"left inverse of the third rank", 3, Picture::kLeftInverseThird},
    {"left inverse of the quarter rank", 4, Picture::kLeftInverseQuarter},
};

// The left-inverse routine of a rank range; in the second-operation form
// the first operation must fit it as well.
enum class FirstOperation { kReciprocal, kEqual };
template <typename T>
struct RangeRule {
  std::string_view name;  // as the help page names the rule
  double from;            // the range [from, to), or the one rank from when to == from
  double to;
  Picture atFrom;  // the picture at the rank from itself
  Picture inside;
  ops::RoutineOf<T> routine;
  FirstOperation first;
  bool Contains(const T& v) const { return from == to ? v == from : (v >= from && v < to); }
};
template <typename T>
constexpr RangeRule<T> kRangeRules[] = {
    {"left inverse from 0.5 to 1", 0.5, 1, Picture::kLeftInverseHalfToOne,
     Picture::kLeftInverseHalfToOne, ops::LeftInverseHalfToOne, FirstOperation::kReciprocal},
    {"left inverse from 1 to 2", 1, 2, Picture::kLeftInverseOne, Picture::kLeftInverseOneToTwo,
     ops::LeftInverseOneToTwo, FirstOperation::kEqual},
    {"left inverse from 2 to 3", 2, 3, Picture::kLeftInverseTwo, Picture::kLeftInverseTwoToThree,
     ops::LeftInverseTwoToThree, FirstOperation::kEqual},
    {"left inverse of the power", 3, 3, Picture::kLeftInverseThree, Picture::kLeftInverseThree,
     ops::LeftInverseThree, FirstOperation::kEqual},
};

// Rows of their own, beside the tables.
constexpr std::string_view kRuleSuperRoot = "super-root";
constexpr std::string_view kRuleNoRange = "left inverse: no range rule";
constexpr std::string_view kRuleRootsOfOperation = "o/1 roots of an operation";
constexpr std::string_view kRuleRootsOfNumber = "o/1 roots of a number";
constexpr std::string_view kRuleTwoLeftInverses = "left inverse of a number and an operation";
constexpr std::string_view kRuleFirstOperationInverse = "left inverse in the first operation";
constexpr std::string_view kRuleNegativeRank = "left inverse: negative rank outside -2 to -0.5";

// The exchanged form whose rank 1/n is v, if any.
template <typename T>
const ExchangedForm* ExchangedFormOf(const T& v) {
  for (const ExchangedForm& form : kExchangedForms) {
    if (form.n == 3 ? (v == kOneThird || v == kThirdText) : v == 1.0 / form.n) return &form;
  }
  return nullptr;
}

// Runs the first range rule that takes v on the main sequence and shows
// its picture (fits tells whether the first operation suits the rule);
// without one, the unresolved ending. False after that.
template <typename T, typename Fits>
bool RunRange(BasicEqualsContext<T>& ctx, const T& v, Fits fits) {
  if constexpr (std::is_same_v<T, ExtNumber>) {
    // The super-root answers in the extended range only: the classic range
    // keeps the "?" of its rank 4 as it always gave it.
    if (v == 4.0 && fits(FirstOperation::kEqual)) {
      ctx.Rule(kRuleSuperRoot);
      ctx.ShowPicture(Picture::kLeftInverseFour);
      if (extended::LeftInverseFour(ctx.main)) return true;
      ctx.Unresolved(MessageId::kNoSuperRoot, {0, 3}, true);
      return false;
    }
  }
  for (const RangeRule<T>& rule : kRangeRules<T>) {
    if (!rule.Contains(v) || !fits(rule.first)) continue;
    ctx.Rule(rule.name);
    ctx.ShowPicture(v == rule.from ? rule.atFrom : rule.inside);
    rule.routine(ctx.main);
    return true;
  }
  ctx.Rule(kRuleNoRange);
  ctx.Unresolved(MessageId::kUnknownOperation, {0, 3}, true);
  return false;
}

// Runs an exchanged form on the main sequence [X1, r, X2, c].
template <typename T>
void RunExchanged(BasicEqualsContext<T>& ctx, const ExchangedForm& form) {
  auto& m = ctx.main;
  ctx.Rule(form.name);
  ctx.ShowPicture(form.picture);
  m = {m[2], form.n, m[0], form.n};
  ops::Evaluate(m);
}

// The value behind the "o" or "o/1 " prefix of a left-inverse token.
template <typename T>
T PrefixedValue(const std::string& token, bool slashForm) {
  const std::size_t skip = slashForm ? kSlashPrefix.size() : 1;
  return ReadAs<T>(std::string_view(token).substr(std::min(skip, token.size())));
}

// The two roots of the "o/1" quadratic go to the positions firstRoot and
// firstRoot + 2, "?" beside each; no real root leaves four "?". The four
// tokens go to the output as two pairs.
template <typename T>
void TwoRoots(BasicEqualsContext<T>& ctx, std::size_t firstRoot) {
  ctx.Rule(firstRoot == 1 ? kRuleRootsOfOperation : kRuleRootsOfNumber);
  ctx.ShowPicture(Picture::kLeftInverseTwoRoots);
  if (ops::RightInverseHalfToOne(ctx.main) != 0) {
    const std::size_t other = 1 - firstRoot;  // 0 <-> 1
    ctx.SetNumber(firstRoot, ctx.main[0]);
    ctx.SetUnknown(other);
    // A double root is written twice.
    ctx.SetNumber(firstRoot + 2, ctx.main[2]);
    ctx.SetUnknown(other + 2);
  } else {
    for (std::size_t i = 0; i < 4; ++i) ctx.SetUnknown(i);
  }
}

// A1 oP A2 with the main sequence [A1, R, A2, c]. Returns after its ending.
template <typename T>
void MiddleNumber(BasicEqualsContext<T>& ctx) {
  auto& m = ctx.main;
  ctx.Rule(kRuleNegativeRank);
  if (BeginsWith(ctx.Token(3), "o")) {
    ctx.Rule(kRuleTwoLeftInverses);
    ctx.Unresolved(MessageId::kNotYet, {0, 3}, true);
    return;
  }

  const bool slashForm = BeginsWith(ctx.Token(2), kSlashPrefix);
  const T c = PrefixedValue<T>(ctx.Token(2), slashForm);
  const T r = (c >= 0.5 && c < 1.0) ? 1.0 / c : c;
  m = {ReadAs<T>(ctx.Token(1)), r, ReadAs<T>(ctx.Token(3)), c};
  if (!ctx.NegateRank(1)) return;

  if (slashForm && c > 0.5 && c < 1.0) {
    // Roots Y of A2 [c] Y = A1: operations, so they go to tokens 1 and 3.
    TwoRoots(ctx, 1);
    return;
  }

  // The routines take the rank from element 3, which holds c.
  if (const ExchangedForm* form = ExchangedFormOf(c)) {
    RunExchanged(ctx, *form);
  } else if (!RunRange(ctx, c, [](FirstOperation) { return true; })) {
    return;
  }
  ctx.SetNumber(3, m[0]);
  ctx.SetUnknown(0);
  ctx.NormalEnding();
}

// P1 A1 P2 oA2 with the main sequence [P1, A1, P2, v]. Returns after its
// ending.
template <typename T>
void SecondOperation(BasicEqualsContext<T>& ctx) {
  auto& m = ctx.main;
  ctx.Rule(kRuleNegativeRank);
  if (!BeginsWith(ctx.Token(3), "o") || Contains(ctx.Token(1), "o")) {
    ctx.Rule(kRuleFirstOperationInverse);
    ctx.Unresolved(MessageId::kUnknownOperation, {0, 3}, false);
    return;
  }

  const bool slashForm = BeginsWith(ctx.Token(3), kSlashPrefix);
  m = {ReadAs<T>(ctx.Token(0)), ReadAs<T>(ctx.Token(1)), ReadAs<T>(ctx.Token(2)),
       PrefixedValue<T>(ctx.Token(3), slashForm)};
  if (!ctx.NegateRank(1) || !ctx.NegateRank(3)) return;
  const T a1 = m[1];
  const T v = m[3];
  // Only a test: 1 / 0 would note a division by zero that no result made.
  const bool reciprocal = v != 0.0 && num::Fabs(a1 - 1.0 / v) < kReciprocalTolerance;

  if (slashForm && reciprocal && v > 0.5 && v < 1.0) {
    // Roots Y of P2 [v] Y = P1: numbers, so they go to tokens 0 and 2.
    TwoRoots(ctx, 0);
    return;
  }

  const ExchangedForm* form = ExchangedFormOf(v);
  if (form != nullptr && a1 == form->n) {
    // P1 [o 1/n] P2 = P2 [n] P1, n = A1.
    RunExchanged(ctx, *form);
  } else if (!RunRange(ctx, v, [&](FirstOperation first) {
               return first == FirstOperation::kReciprocal ? reciprocal : v == a1;
             })) {
    return;
  }
  ctx.SetNumber(0, m[0]);
  ctx.SetUnknown(3);
  ctx.NormalEnding();
}

}  // namespace

void AddLeftInverseRules(std::vector<std::string>& names) {
  for (const ExchangedForm& form : kExchangedForms) names.emplace_back(form.name);
  for (const RangeRule<double>& rule : kRangeRules<double>) names.emplace_back(rule.name);
  for (std::string_view name :
       {kRuleSuperRoot, kRuleNoRange, kRuleRootsOfOperation, kRuleRootsOfNumber,
        kRuleTwoLeftInverses, kRuleFirstOperationInverse, kRuleNegativeRank}) {
    names.emplace_back(name);
  }
}

template <typename T>
void LeftInverseMiddleNumber(BasicEqualsContext<T>& ctx) {
  RunEnclosed(ctx, MiddleNumber<T>);
}

template <typename T>
void LeftInverseSecondOperation(BasicEqualsContext<T>& ctx) {
  RunEnclosed(ctx, SecondOperation<T>);
}

template void LeftInverseMiddleNumber(EqualsContext& ctx);
template void LeftInverseMiddleNumber(ExtEqualsContext& ctx);
template void LeftInverseSecondOperation(EqualsContext& ctx);
template void LeftInverseSecondOperation(ExtEqualsContext& ctx);

}  // namespace vrel
