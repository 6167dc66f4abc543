// Full counting: P1 A1 P2 A2 with four integral terms. Which terms are equal
// decides the scheme:
//   both equal        P A P A   = [P A P] [A P A]
//   equal operations  P1 A P2 A = [P1 A P2] [A Q A],  Q = [P1 A P2] o(A+1) 2
//   equal numbers     P A1 P A2 = [P Q P] [A1 P A2],  Q = [A1 P A2] o(P+1) 2
//   neither           no result
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/number_text.h"
#include "evaluate/equals_context.h"

namespace vrel {

namespace {

// The picture of a scheme by its common operation: 1, 2, 3, 4, or any other.
struct SchemePictures {
  std::string_view scheme;  // as the help page names it
  Picture byRank[4];        // ranks 1 to 4
  Picture otherRank;
};

constexpr SchemePictures kBothEqualPictures{
    "both numbers and both operations",
    {Picture::kFullBothEqualOne, Picture::kFullBothEqualTwo, Picture::kFullBothEqualThree,
     Picture::kFullBothEqualFour},
    Picture::kBothPairsEqual};

constexpr SchemePictures kEqualOperationsPictures{
    "the operations",
    {Picture::kFullEqualOperationsOne, Picture::kFullEqualOperationsTwo,
     Picture::kFullEqualOperationsThree, Picture::kFullEqualOperationsFour},
    Picture::kFullEqualOperationsOther};

Picture PictureOf(const SchemePictures& scheme, double a) {
  for (int rank = 1; rank <= 4; ++rank) {
    if (a == rank) return scheme.byRank[rank - 1];
  }
  return scheme.otherRank;
}

// The rows of full counting, as the help page names its schemes.
constexpr std::string_view kRuleZeroOperation = "full counting: zero operation";
constexpr std::string_view kRuleBothEqual = "full counting: both numbers and both operations";
constexpr std::string_view kRuleEqualOperations = "full counting: the operations";
constexpr std::string_view kRuleEqualNumbers = "full counting: the numbers";
constexpr std::string_view kRuleNothingEqual = "full counting: nothing equal";
constexpr std::string_view kRuleNegativeRank = "full counting: negative rank outside -2 to -0.5";

// Q below 0.5 has no operation to interpolate; not-a-number neither.
bool BelowHalf(double q) {
  return !(q >= 0.5);
}

// Back to the driver with the number result from the main sequence.
void NormalEnding(EqualsContext& ctx) {
  ctx.NormalEnding();
  ctx.SetNumber(0, ctx.main[0]);
  ctx.main.Clear();
}

// Q with Q [rank] 2 = value, from the inverse table; nothing when Q lies
// below 0.5 (no operation to interpolate).
std::optional<double> CountingRank(EqualsContext& ctx, double value, double rank) {
  ctx.aux = {value, rank, 2, rank};
  ctx.InverseLookup(static_cast<int>(rank))(ctx.aux);
  const double q = ctx.aux[0];
  if (BelowHalf(q)) return std::nullopt;
  return q;
}

void BothEqual(EqualsContext& ctx, double a) {
  ctx.Rule(kRuleBothEqual);
  OperandSequence& main = ctx.main;
  ctx.aux.Clear();
  for (std::size_t i : {1, 0, 3, 2}) ctx.aux.Append(main[i]);
  ctx.ShowPicture(PictureOf(kBothEqualPictures, a));
  Evaluate(main);
  ctx.SetNumber(0, main[0]);
  try {
    Evaluate(ctx.aux);
    ctx.SetNumber(3, ctx.aux[0]);
  } catch (const Exept& e) {
    // The number result stands; only the operation result is lost.
    ctx.Fail(e, {3}, false);
    return;
  }
  NormalEnding(ctx);
}

void ZeroOperation(EqualsContext& ctx) {
  ctx.Rule(kRuleZeroOperation);
  ctx.SetNumber(0, 0);
  ctx.SetNumber(3, 0);
  ctx.NormalEnding();
  ctx.main.Clear();
  ctx.ShowPicture(Picture::kZeroOperation);
}

void EqualOperations(EqualsContext& ctx, double a) {
  ctx.Rule(kRuleEqualOperations);
  OperandSequence& main = ctx.main;
  OperandSequence& aux = ctx.aux;
  ctx.ShowPicture(PictureOf(kEqualOperationsPictures, a));
  if (a + 1 > 3) {
    Evaluate(main);
    ctx.SetNumber(0, main[0]);
    ctx.Unresolved(std::nullopt, {3}, false);
    return;
  }
  aux = {0, 0, 0, 0};
  Evaluate(main);
  const double n = main[0];
  ctx.SetNumber(0, n);
  try {
    // a + 1 lies in (1, 3] here.
    const std::optional<double> q = CountingRank(ctx, n, a + 1);
    if (!q) {
      ctx.Unresolved(std::nullopt, {3}, false);
      return;
    }
    aux = {a, std::trunc(*q), a, *q};
    ctx.InterpLookup (*q)(aux);
    ctx.SetNumber(3, aux[0]);
  } catch (const Exept& e) {
    ctx.Fail(e, {3}, false);
    return;
  }
  NormalEnding(ctx);
}

void EqualNumbers(EqualsContext& ctx, double p) {
  ctx.Rule(kRuleEqualNumbers);
  OperandSequence& main = ctx.main;
  OperandSequence& aux = ctx.aux;
  ctx.ShowPicture(Picture::kFullEqualNumbers);
  aux = {main[1], p, main[3], p};
  Evaluate(aux);
  const double m = aux[0];
  ctx.SetNumber(3, m);
  // The inverse table holds ranks 0 to 3 only: P + 1 above 3, or P of -2 and
  // below (a rank under 0), has no inverse to take.
  if (p + 1 > 3 || p <= -2) {
    ctx.Unresolved(MessageId::kUnknownOperation, {0}, false);
    return;
  }
  try {
    // p + 1 lies in (-1, 3]: truncation gives an entry 0 to 3.
    const std::optional<double> q = CountingRank(ctx, m, p + 1);
    if (!q) {
      ctx.Unresolved(MessageId::kUnknownOperation, {0}, false);
      return;
    }
    main[1] = std::trunc(*q);
    main[3] = *q;
    ctx.InterpLookup (*q)(main);
  } catch (const Exept& e) {
    // The operation result stands; only the number result is lost.
    ctx.Fail(e, {0}, false);
    return;
  }
  NormalEnding(ctx);
}

void Count(EqualsContext& ctx) {
  OperandSequence& main = ctx.main;
  main.Clear();
  for (std::size_t i = 0; i < 4; ++i) main.Append(Atof(ctx.Token(i)));

  ctx.Rule(kRuleNegativeRank);
  if (!ctx.NegateRank(1) || !ctx.NegateRank(3)) return;

  const double p1 = main[0];
  const double a1 = main[1];
  const double p2 = main[2];
  const double a2 = main[3];
  if (a1 == a2) {
    if (a1 == 0) {
      ZeroOperation(ctx);
    } else if (p1 == p2) {
      BothEqual(ctx, a1);
    } else {
      EqualOperations(ctx, a1);
    }
  } else if (p1 == p2) {
    EqualNumbers(ctx, p1);
  } else {
    ctx.Rule(kRuleNothingEqual);
    ctx.Unresolved(MessageId::kUnknownResult, {0, 3}, true);
  }
}

}  // namespace

void AddFullCountingRules(std::vector<std::string>& names) {
  for (std::string_view name : {kRuleZeroOperation, kRuleBothEqual, kRuleEqualOperations,
                                kRuleEqualNumbers, kRuleNothingEqual, kRuleNegativeRank}) {
    names.emplace_back(name);
  }
}

void FullCounting(EqualsContext& ctx) {
  // A failure of a main computation: nothing of the case survives.
  RunEnclosed(ctx, Count);
}

}  // namespace vrel
