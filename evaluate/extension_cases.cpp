// The extension cases of "=": four-term expressions with a term that is not
// integral. An operation of fractional rank is read as a pair of operations
// (two reciprocal ranks or two equal ones); the engine routine of that rank
// gives one result and the mirrored expression, with the operations as
// operands and the common number as the rank, gives the other.
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "entry/token_text.h"
#include "evaluate/equals_context.h"
#include "evaluate/messages.h"
#include "evaluate/number_text.h"

namespace vrel {
namespace {

// How close A1 must be to 1 / A2 for the two to count as one operation.
constexpr double kReciprocalTolerance = 0.00001;
// The value of the six-decimal text that "1/3" is rewritten to, not 1/3.
constexpr double kThirdText = 0.333333;

constexpr int kPictureQuarter = 157;
constexpr int kPictureLog = 158;
constexpr int kPictureHalfToOne = 159;
constexpr int kPictureDivision = 160;
constexpr int kPictureOneToTwo = 162;
constexpr int kPictureBothEqual = 182;

// [a, b, c, d] -> [b, a, d, c]: the operations become the operands.
OperandSequence Swapped(const OperandSequence& s) {
  return {s[1], s[0], s[3], s[2]};
}

// An inner handler: the engine's message, then the unresolved ending with
// the tokens of the stage that failed.
void FailStage(EqualsContext& ctx, const Exept& e, std::initializer_list<int> unresolved,
               bool showPicture184) {
  ctx.Message(e.m_message);
  ctx.Unresolved("", unresolved, showPicture184);
}

// Picture of equal operations (or numbers) of rank v with the other pair
// unequal.
int PictureOfRank(double v) {
  if (v >= 2 && v < 3) return 164;
  if (v >= 3 && v < 4) return 166;
  if (v >= 4 && v < 5) return 206;
  return 171;
}

// Cases 1, 2 and 5 to 10: a routine gives one result; when the other pair
// is equal, the mirrored expression gives the other. routine == nullptr is
// the division of rank 1/2.
void ReciprocalPair(EqualsContext& ctx, int picture, bool mirrored, Routine routine) {
  OperandSequence& m = ctx.main;
  ctx.ShowPicture(picture);
  if (mirrored) m = Swapped(m);
  const bool otherPairEqual = m[0] == m[2];
  if (otherPairEqual) ctx.aux = Swapped(m);

  if (routine != nullptr) {
    routine(m);
  } else {
    m[0] = m[0] / m[2];
  }
  const std::size_t first = mirrored ? 3 : 0;
  const std::size_t second = mirrored ? 0 : 3;
  ctx.tokens.at(first) = FormatG(m[0]);

  if (otherPairEqual) {
    try {
      Evaluate(ctx.aux);
    } catch (const Exept& e) {
      FailStage(ctx, e, {static_cast<int>(second)}, false);
      return;
    }
    ctx.tokens.at(second) = FormatG(ctx.aux[0]);
  } else {
    ctx.tokens.at(second) = kUnresolved;
  }
  ctx.NormalEnding();
}

// Text of A [y] A for one solution y of Y [A] Y = R; "?" for a rank that
// cannot be taken or a failure of the engine (its message is shown and the
// other solution still runs).
std::string SolutionText(EqualsContext& ctx, double common, double y) {
  if (!(y >= 0 || y == -0.5 || y == -1 || y == -2)) return kUnresolved;
  ctx.aux = {common, y, common, y};
  try {
    Evaluate(ctx.aux);
  } catch (const Exept& e) {
    ctx.Message(e.m_message);
    return kUnresolved;
  }
  return FormatG(ctx.aux[0]);
}

// Cases 3 and 4: equal operations (numbers) of rank 1 to 2. The other
// result is the mirrored expression when the other pair is equal too, else
// the pair text of the two values Y with Y [rank] Y = R.
void EqualRanksOneToTwo(EqualsContext& ctx, bool mirrored) {
  OperandSequence& m = ctx.main;
  ctx.ShowPicture(kPictureOneToTwo);
  if (mirrored) m = Swapped(m);
  const bool otherPairEqual = m[0] == m[2];
  if (otherPairEqual) ctx.aux = Swapped(m);
  const double common = m[3];
  const double secondOperand = m[2];

  ExtendOneToTwo(m);
  const double r = m[0];
  const std::size_t own = mirrored ? 3 : 0;
  const std::size_t other = mirrored ? 0 : 3;
  // Written now, so that a failure further on keeps R beside its "?".
  ctx.tokens.at(own) = FormatG(r);

  if (otherPairEqual) {
    try {
      Evaluate(ctx.aux);
    } catch (const Exept& e) {
      FailStage(ctx, e, {static_cast<int>(other)}, false);
      return;
    }
    ctx.tokens.at(other) = FormatG(ctx.aux[0]);
    ctx.NormalEnding();
    return;
  }

  double y1 = 0;
  double y2 = 0;
  try {
    ctx.aux = {r, common, secondOperand, common};
    EqualOperandsOneToTwo(ctx.aux);
    y1 = ctx.aux[1];
    y2 = ctx.aux[3];
  } catch (const Exept& e) {
    FailStage(ctx, e, {static_cast<int>(other)}, false);
    return;
  }
  const std::string s1 = SolutionText(ctx, common, y1);
  const std::string s2 = SolutionText(ctx, common, y2);
  ctx.tokens.at(other) = s1 + "; " + s2;
  ctx.NormalEnding();
}

// Case 11: both pairs equal. P [A] P has no value for a rank between 0
// and 1 other than 1/2; A [P] A is always tried.
void BothPairsEqual(EqualsContext& ctx) {
  OperandSequence& m = ctx.main;
  ctx.aux = Swapped(m);
  ctx.ShowPicture(kPictureBothEqual);
  const double a = m[1];
  if (a > 0 && a < 1 && a != 0.5) {
    ctx.tokens.at(0) = kUnresolved;
    Evaluate(ctx.aux);
    ctx.tokens.at(3) = FormatG(ctx.aux[0]);
  } else {
    Evaluate(m);
    ctx.tokens.at(0) = FormatG(m[0]);
    try {
      Evaluate(ctx.aux);
    } catch (const Exept& e) {
      FailStage(ctx, e, {3}, false);
      return;
    }
    ctx.tokens.at(3) = FormatG(ctx.aux[0]);
  }
  ctx.NormalEnding();
}

// Cases 12 and 13: one pair equal, the other not. The equal pair's
// expression gives one result; the other is "1" when the odd pair's second
// member is 1/2 or less, the rank-1/2-to-1 rule up to 1, else "?".
void OnePairEqual(EqualsContext& ctx, bool mirrored) {
  OperandSequence& m = ctx.main;
  ctx.ShowPicture(PictureOfRank(mirrored ? m[0] : m[1]));
  if (mirrored) m = Swapped(m);
  ctx.aux = m;
  const std::size_t minor = mirrored ? 0 : 3;
  const std::size_t major = mirrored ? 3 : 0;

  ctx.tokens.at(minor) = kUnresolved;
  const double second = m[2];
  if (second <= 0.5) {
    ctx.tokens.at(minor) = "1";
  } else if (second <= 1) {
    ExtendHalfToOne(m);
    ctx.tokens.at(minor) = FormatG(m[0]);
  }
  try {
    Evaluate(ctx.aux);
  } catch (const Exept& e) {
    FailStage(ctx, e, {static_cast<int>(major)}, false);
    return;
  }
  ctx.tokens.at(major) = FormatG(ctx.aux[0]);
  ctx.NormalEnding();
}

// The case table, tried in its order; the order matters (equal ranks from
// 1 to 2 are cases 3 and 4 even when the other pair is equal too).
void SelectCase(EqualsContext& ctx) {
  const OperandSequence& m = ctx.main;
  const double p1 = m[0];
  const double a1 = m[1];
  const double p2 = m[2];
  const double a2 = m[3];

  if (std::abs(a1 - 1 / a2) < kReciprocalTolerance && a2 > 0.5 && a2 < 1) {
    ReciprocalPair(ctx, kPictureHalfToOne, false, ExtendHalfToOne);
  } else if (std::abs(p1 - 1 / p2) < kReciprocalTolerance && p2 > 0.5 && p2 < 1) {
    ReciprocalPair(ctx, kPictureHalfToOne, true, ExtendHalfToOne);
  } else if (a1 == a2 && a2 >= 1 && a2 < 2) {
    EqualRanksOneToTwo(ctx, false);
  } else if (p1 == p2 && p2 >= 1 && p2 < 2) {
    EqualRanksOneToTwo(ctx, true);
  } else if (a1 == 2 && a2 == 0.5) {
    ReciprocalPair(ctx, kPictureDivision, false, nullptr);
  } else if (p1 == 2 && p2 == 0.5) {
    ReciprocalPair(ctx, kPictureDivision, true, nullptr);
  } else if (a1 == 3 && a2 == kThirdText) {
    ReciprocalPair(ctx, kPictureLog, false, RightInverseThree);
  } else if (p1 == 3 && p2 == kThirdText) {
    ReciprocalPair(ctx, kPictureLog, true, RightInverseThree);
  } else if (a1 == 4 && a2 == 0.25) {
    ReciprocalPair(ctx, kPictureQuarter, false, RightInverseFour);
  } else if (p1 == 4 && p2 == 0.25) {
    ReciprocalPair(ctx, kPictureQuarter, true, RightInverseFour);
  } else if (a1 == a2 && p1 == p2) {
    BothPairsEqual(ctx);
  } else if (a1 == a2) {
    OnePairEqual(ctx, false);
  } else if (p1 == p2) {
    OnePairEqual(ctx, true);
  } else {
    ctx.Unresolved(kMsgUnknownOperation, {0, 3}, true);
  }
}

}  // namespace

void ExtensionCases(EqualsContext& ctx) {
  std::vector<std::string>& t = ctx.tokens;
  if (Contains(t.at(3), "o") || Contains(t.at(1), "o")) {
    LeftInverseSecondOperation(ctx);
    return;
  }
  try {
    for (std::size_t i = 0; i < 4; ++i) ctx.main.Append(Atof(t.at(i)));
    if (!ctx.NegateRank(1) || !ctx.NegateRank(3)) return;
    SelectCase(ctx);
  } catch (const Exept& e) {
    // A first result failed: nothing of the case survives.
    FailStage(ctx, e, {0, 3}, true);
  }
}

}  // namespace vrel
