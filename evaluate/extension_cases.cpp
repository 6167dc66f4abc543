// The extension cases of "=": four-term expressions with a term that is not
// integral. An operation of fractional rank is read as a pair of operations
// (two reciprocal ranks or two equal ones); the engine routine of that rank
// gives one result and the mirrored expression, with the operations as
// operands and the common number as the rank, gives the other.
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "entry/number_text.h"
#include "entry/token_text.h"
#include "evaluate/equals_context.h"

namespace vrel {
namespace {

// [a, b, c, d] -> [b, a, d, c]: the operations become the operands.
template <typename T>
BasicOperandSequence<T> Swapped(const BasicOperandSequence<T>& s) {
  return {s[1], s[0], s[3], s[2]};
}

// Picture of equal operations (or numbers) of rank v with the other pair
// unequal, by the rank's integral part.
template <typename T>
Picture PictureOfRank(const T& v) {
  struct RankPicture {
    double from;
    double to;
    Picture picture;
  };
  static constexpr RankPicture kRows[] = {
      {2, 3, Picture::kEqualOperationsTwoToThree},
      {3, 4, Picture::kEqualOperationsThreeToFour},
      {4, 5, Picture::kEqualOperationsFourToFive},
  };
  for (const RankPicture& row : kRows) {
    if (v >= row.from && v < row.to) return row.picture;
  }
  return Picture::kEqualOperationsAnyRank;
}

// The other result from the expression in aux (mostly the mirrored one),
// into token at; false after a failure of the engine (the case has ended).
template <typename T>
bool MirroredResult(BasicEqualsContext<T>& ctx, std::size_t at) {
  try {
    ops::Evaluate(ctx.aux);
  } catch (const Exept& e) {
    ctx.Fail(e, {static_cast<int>(at)}, false);
    return false;
  }
  ctx.SetNumber(at, ctx.aux[0]);
  return true;
}

// Cases 1, 2 and 5 to 10: a routine gives one result; when the other pair
// is equal, the mirrored expression gives the other. routine == nullptr is
// the division of rank 1/2.
template <typename T>
void ReciprocalPair(BasicEqualsContext<T>& ctx, Picture picture, bool mirrored,
                    ops::RoutineOf<T> routine) {
  auto& m = ctx.main;
  ctx.ShowPicture(picture);
  if (mirrored) m = Swapped(m);
  const bool otherPairEqual = m[0] == m[2];
  if (otherPairEqual) ctx.aux = Swapped(m);

  if (routine != nullptr) {
    routine(m);
  } else {
    m[0] = num::Tracked<T>(m[0]) / m[2];
  }
  const std::size_t first = mirrored ? 3 : 0;
  const std::size_t second = mirrored ? 0 : 3;
  ctx.SetNumber(first, m[0]);

  if (otherPairEqual) {
    if (!MirroredResult(ctx, second)) return;
  } else {
    ctx.SetUnknown(second);
  }
  ctx.NormalEnding();
}

// Text of A [y] A for one solution y of Y [A] Y = R; "?" for a rank that
// cannot be taken or a failure of the engine (its message is shown and the
// other solution still runs).
template <typename T>
ResultValue SolutionText(BasicEqualsContext<T>& ctx, const T& common, const T& y) {
  if (!(y >= 0.0 || y == -0.5 || y == -1.0 || y == -2.0)) return EqualsState::UnknownResult();
  ctx.aux = {common, y, common, y};
  try {
    ops::Evaluate(ctx.aux);
  } catch (const Exept& e) {
    ctx.EngineMessage(e.m_error);
    return EqualsState::UnknownResult();
  }
  return EqualsState::NumberResult(ctx.aux[0]);
}

// Cases 3 and 4: equal operations (numbers) of rank 1 to 2. The other
// result is the mirrored expression when the other pair is equal too, else
// the pair text of the two values Y with Y [rank] Y = R.
template <typename T>
void EqualRanksOneToTwo(BasicEqualsContext<T>& ctx, bool mirrored) {
  auto& m = ctx.main;
  ctx.ShowPicture(Picture::kEqualOperationsOneToTwo);
  if (mirrored) m = Swapped(m);
  const bool otherPairEqual = m[0] == m[2];
  if (otherPairEqual) ctx.aux = Swapped(m);
  const T common = m[3];
  const T secondOperand = m[2];

  ops::ExtendOneToTwo(m);
  const T r = m[0];
  const std::size_t own = mirrored ? 3 : 0;
  const std::size_t other = mirrored ? 0 : 3;
  // Written now, so that a failure further on keeps R beside its "?".
  ctx.SetNumber(own, r);

  if (otherPairEqual) {
    if (MirroredResult(ctx, other)) ctx.NormalEnding();
    return;
  }

  T y1 = 0.0;
  T y2 = 0.0;
  try {
    ctx.aux = {r, common, secondOperand, common};
    ops::EqualOperandsOneToTwo(ctx.aux);
    y1 = ctx.aux[1];
    y2 = ctx.aux[3];
  } catch (const Exept& e) {
    ctx.Fail(e, {static_cast<int>(other)}, false);
    return;
  }
  const ResultValue s1 = SolutionText(ctx, common, y1);
  const ResultValue s2 = SolutionText(ctx, common, y2);
  ctx.SetPair(other, s1, s2);
  ctx.NormalEnding();
}

// Case 11: both pairs equal. P [A] P has no value for a rank between 0
// and 1 other than 1/2; A [P] A is always tried.
template <typename T>
void BothPairsEqual(BasicEqualsContext<T>& ctx) {
  auto& m = ctx.main;
  ctx.aux = Swapped(m);
  ctx.ShowPicture(Picture::kBothPairsEqual);
  const T a = m[1];
  if (a > 0.0 && a < 1.0 && a != 0.5) {
    ctx.SetUnknown(0);
    ops::Evaluate(ctx.aux);
    ctx.SetNumber(3, ctx.aux[0]);
  } else {
    ops::Evaluate(m);
    ctx.SetNumber(0, m[0]);
    if (!MirroredResult(ctx, 3)) return;
  }
  ctx.NormalEnding();
}

// Cases 12 and 13: one pair equal, the other not. The equal pair's
// expression gives one result; the other is "1" when the odd pair's second
// member is 1/2 or less, the rank-1/2-to-1 rule up to 1, else "?".
template <typename T>
void OnePairEqual(BasicEqualsContext<T>& ctx, bool mirrored) {
  auto& m = ctx.main;
  ctx.ShowPicture(PictureOfRank(mirrored ? m[0] : m[1]));
  if (mirrored) m = Swapped(m);
  ctx.aux = m;
  const std::size_t minor = mirrored ? 0 : 3;
  const std::size_t major = mirrored ? 3 : 0;

  ctx.SetUnknown(minor);
  const T second = m[2];
  if (second <= 0.5) {
    ctx.SetNumber(minor, 1.0);
  } else if (second <= 1.0) {
    ops::ExtendHalfToOne(m);
    ctx.SetNumber(minor, m[0]);
  }
  if (MirroredResult(ctx, major)) ctx.NormalEnding();
}

constexpr std::string_view kRuleNoExtension = "no extension rule";
constexpr std::string_view kRuleNegativeRank = "extension: negative rank outside -2 to -0.5";

// The four terms as the case rules read them.
template <typename T>
struct Terms {
  T p1;
  T a1;
  T p2;
  T a2;
  // The operations become the numbers and the numbers the operations.
  Terms Mirrored() const { return {a1, p1, a2, p2}; }
};

template <typename T>
struct ExtensionCase {
  std::string_view name;  // as the help page names the rule
  bool (*applies)(const Terms<T>&);
  void (*run)(BasicEqualsContext<T>&, bool mirrored);
  bool hasMirror;  // also tried with numbers and operations exchanged
};

// The case table, tried in its order, each rule right before its mirror;
// the order matters (equal ranks from 1 to 2 take their own rule even when
// the other pair is equal too).
template <typename T>
constexpr ExtensionCase<T> kExtensionCases[] = {
    {"reciprocal operations, second between 0.5 and 1",
     [](const Terms<T>& t) {
       return t.a2 > 0.5 && t.a2 < 1.0 && num::Fabs(t.a1 - 1.0 / t.a2) < kReciprocalTolerance;
     },
     [](BasicEqualsContext<T>& ctx, bool mirrored) {
       ReciprocalPair<T>(ctx, Picture::kReciprocalHalfToOne, mirrored, ops::ExtendHalfToOne);
     },
     true},
    {"equal operations from 1 to 2",
     [](const Terms<T>& t) { return t.a1 == t.a2 && t.a2 >= 1.0 && t.a2 < 2.0; },
     [](BasicEqualsContext<T>& ctx, bool mirrored) { EqualRanksOneToTwo(ctx, mirrored); }, true},
    {"operations 2 and 0.5", [](const Terms<T>& t) { return t.a1 == 2.0 && t.a2 == 0.5; },
     [](BasicEqualsContext<T>& ctx, bool mirrored) {
       ReciprocalPair<T>(ctx, Picture::kOperationsTwoAndHalf, mirrored, nullptr);
     },
     true},
    {"operations 3 and 1/3", [](const Terms<T>& t) { return t.a1 == 3.0 && t.a2 == kThirdText; },
     [](BasicEqualsContext<T>& ctx, bool mirrored) {
       ReciprocalPair<T>(ctx, Picture::kOperationsThreeAndThird, mirrored, ops::RightInverseThree);
     },
     true},
    {"operations 4 and 1/4", [](const Terms<T>& t) { return t.a1 == 4.0 && t.a2 == 0.25; },
     [](BasicEqualsContext<T>& ctx, bool mirrored) {
       ReciprocalPair<T>(ctx, Picture::kOperationsFourAndQuarter, mirrored, ops::RightInverseFour);
     },
     true},
    {"both pairs equal", [](const Terms<T>& t) { return t.a1 == t.a2 && t.p1 == t.p2; },
     [](BasicEqualsContext<T>& ctx, bool) { BothPairsEqual(ctx); }, false},
    {"equal operations, any rank", [](const Terms<T>& t) { return t.a1 == t.a2; },
     [](BasicEqualsContext<T>& ctx, bool mirrored) { OnePairEqual(ctx, mirrored); }, true},
};

template <typename T>
void SelectCase(BasicEqualsContext<T>& ctx) {
  const auto& m = ctx.main;
  const Terms<T> terms{m[0], m[1], m[2], m[3]};
  for (const ExtensionCase<T>& rule : kExtensionCases<T>) {
    if (rule.applies(terms)) {
      ctx.Rule(rule.name);
      rule.run(ctx, false);
      return;
    }
    if (rule.hasMirror && rule.applies(terms.Mirrored())) {
      ctx.Rule(rule.name, true);
      rule.run(ctx, true);
      return;
    }
  }
  ctx.Rule(kRuleNoExtension);
  ctx.Unresolved(MessageId::kUnknownOperation, {0, 3}, true);
}

}  // namespace

void AddExtensionRules(std::vector<std::string>& names) {
  for (const ExtensionCase<double>& rule : kExtensionCases<double>) names.emplace_back(rule.name);
  names.emplace_back(kRuleNoExtension);
  names.emplace_back(kRuleNegativeRank);
}

void AddMirroredExtensionRules(std::vector<std::string>& names) {
  for (const ExtensionCase<double>& rule : kExtensionCases<double>) {
    if (rule.hasMirror) names.emplace_back(rule.name);
  }
}

template <typename T>
void ExtensionCases(BasicEqualsContext<T>& ctx) {
  if (Contains(ctx.Token(3), "o") || Contains(ctx.Token(1), "o")) {
    LeftInverseSecondOperation(ctx);
    return;
  }
  try {
    for (std::size_t i = 0; i < 4; ++i) ctx.main.Append(ReadAs<T>(ctx.Token(i)));
    ctx.Rule(kRuleNegativeRank);
    if (!ctx.NegateRank(1) || !ctx.NegateRank(3)) return;
    SelectCase(ctx);
  } catch (const Exept& e) {
    // A first result failed: nothing of the case survives.
    ctx.Fail(e, {0, 3}, true);
  }
}

template void ExtensionCases(EqualsContext& ctx);
template void ExtensionCases(ExtEqualsContext& ctx);

}  // namespace vrel
