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

template <typename T>
Picture PictureOf(const SchemePictures& scheme, const T& a) {
  for (int rank = 1; rank <= 4; ++rank) {
    if (a == static_cast<double>(rank)) return scheme.byRank[rank - 1];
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
template <typename T>
bool BelowHalf(const T& q) {
  return !(q >= 0.5);
}

// Back to the driver with the number result from the main sequence.
template <typename T>
void NormalEnding(BasicEqualsContext<T>& ctx) {
  ctx.NormalEnding();
  ctx.SetNumber(0, ctx.main[0]);
  ctx.main.Clear();
}

// Q with Q [rank] 2 = value, from the inverse table; nothing when Q lies
// below 0.5 (no operation to interpolate).
template <typename T>
std::optional<T> CountingRank(BasicEqualsContext<T>& ctx, const T& value, const T& rank) {
  ctx.aux = {value, rank, 2.0, rank};
  ctx.InverseLookup(static_cast<int>(ops::ToDouble(rank)))(ctx.aux);
  const T q = ctx.aux[0];
  if (BelowHalf(q)) return std::nullopt;
  return q;
}

template <typename T>
void BothEqual(BasicEqualsContext<T>& ctx, const T& a) {
  ctx.Rule(kRuleBothEqual);
  auto& main = ctx.main;
  ctx.aux.Clear();
  for (std::size_t i : {1, 0, 3, 2}) ctx.aux.Append(main[i]);
  ctx.ShowPicture(PictureOf(kBothEqualPictures, a));
  ops::Evaluate(main);
  ctx.SetNumber(0, main[0]);
  try {
    ops::Evaluate(ctx.aux);
    ctx.SetNumber(3, ctx.aux[0]);
  } catch (const Exept& e) {
    // The number result stands; only the operation result is lost.
    ctx.Fail(e, {3}, false);
    return;
  }
  NormalEnding(ctx);
}

template <typename T>
void ZeroOperation(BasicEqualsContext<T>& ctx) {
  ctx.Rule(kRuleZeroOperation);
  ctx.SetNumber(0, 0);
  ctx.SetNumber(3, 0);
  ctx.NormalEnding();
  ctx.main.Clear();
  ctx.ShowPicture(Picture::kZeroOperation);
}

template <typename T>
void EqualOperations(BasicEqualsContext<T>& ctx, const T& a) {
  ctx.Rule(kRuleEqualOperations);
  auto& main = ctx.main;
  auto& aux = ctx.aux;
  ctx.ShowPicture(PictureOf(kEqualOperationsPictures, a));
  if (a + 1.0 > 3.0) {
    ops::Evaluate(main);
    ctx.SetNumber(0, main[0]);
    ctx.Unresolved(std::nullopt, {3}, false);
    return;
  }
  aux = {0.0, 0.0, 0.0, 0.0};
  ops::Evaluate(main);
  const T n = main[0];
  ctx.SetNumber(0, n);
  try {
    // a + 1 lies in (1, 3] here.
    const std::optional<T> q = CountingRank(ctx, n, a + 1.0);
    if (!q) {
      ctx.Unresolved(std::nullopt, {3}, false);
      return;
    }
    aux = {a, num::Trunc(*q), a, *q};
    ctx.InterpLookup (*q)(aux);
    ctx.SetNumber(3, aux[0]);
  } catch (const Exept& e) {
    ctx.Fail(e, {3}, false);
    return;
  }
  NormalEnding(ctx);
}

template <typename T>
void EqualNumbers(BasicEqualsContext<T>& ctx, const T& p) {
  ctx.Rule(kRuleEqualNumbers);
  auto& main = ctx.main;
  auto& aux = ctx.aux;
  ctx.ShowPicture(Picture::kFullEqualNumbers);
  aux = {main[1], p, main[3], p};
  ops::Evaluate(aux);
  const T m = aux[0];
  ctx.SetNumber(3, m);
  // The inverse table holds ranks 0 to 3 only: P + 1 above 3, or P of -2 and
  // below (a rank under 0), has no inverse to take.
  if (p + 1.0 > 3.0 || p <= -2.0) {
    ctx.Unresolved(MessageId::kUnknownOperation, {0}, false);
    return;
  }
  try {
    // p + 1 lies in (-1, 3]: truncation gives an entry 0 to 3.
    const std::optional<T> q = CountingRank(ctx, m, p + 1.0);
    if (!q) {
      ctx.Unresolved(MessageId::kUnknownOperation, {0}, false);
      return;
    }
    main[1] = num::Trunc(*q);
    main[3] = *q;
    ctx.InterpLookup (*q)(main);
  } catch (const Exept& e) {
    // The operation result stands; only the number result is lost.
    ctx.Fail(e, {0}, false);
    return;
  }
  NormalEnding(ctx);
}

template <typename T>
void Count(BasicEqualsContext<T>& ctx) {
  auto& main = ctx.main;
  main.Clear();
  for (std::size_t i = 0; i < 4; ++i) main.Append(ReadAs<T>(ctx.Token(i)));

  ctx.Rule(kRuleNegativeRank);
  if (!ctx.NegateRank(1) || !ctx.NegateRank(3)) return;

  const T p1 = main[0];
  const T a1 = main[1];
  const T p2 = main[2];
  const T a2 = main[3];
  if (a1 == a2) {
    if (a1 == 0.0) {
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

template <typename T>
void FullCounting(BasicEqualsContext<T>& ctx) {
  // A failure of a main computation: nothing of the case survives.
  RunEnclosed(ctx, Count<T>);
}

template void FullCounting(EqualsContext& ctx);
template void FullCounting(ExtEqualsContext& ctx);

}  // namespace vrel
