// The formula pictures "=" shows, named once: each name is one picture
// everywhere, and its number is the picture's resource.
#pragma once

namespace vrel {

enum class Picture : int {
  // Extension algorithms.
  kOperationsFourAndQuarter = 157,  // inverse of the iterated power
  kOperationsThreeAndThird = 158,   // logarithm
  kReciprocalHalfToOne = 159,       // the rule for 0.5 to 1
  kOperationsTwoAndHalf = 160,      // division
  kEqualOperationsOneToTwo = 162,
  kEqualOperationsTwoToThree = 164,
  kEqualOperationsThreeToFour = 166,
  kEqualOperationsFourToFive = 206,
  kEqualOperationsAnyRank = 171,
  kBothPairsEqual = 182,  // also full counting's both equal at another rank
  // Full counting.
  kZeroOperation = 161,
  kFullEqualOperationsOne = 163,
  kFullEqualOperationsTwo = 165,
  kFullEqualOperationsThree = 167,
  kFullEqualOperationsFour = 168,
  kFullEqualOperationsOther = 170,
  kFullBothEqualOne = 186,
  kFullBothEqualTwo = 187,
  kFullBothEqualThree = 188,
  kFullBothEqualFour = 185,
  kFullEqualNumbers = 183,
  // Left inverses.
  kLeftInverseTwoRoots = 169,  // the o/1 form's quadratic
  kLeftInverseQuarter = 173,
  kLeftInverseThird = 174,
  kLeftInverseHalfToOne = 175,
  kLeftInverseHalf = 176,
  kLeftInverseOneToTwo = 177,
  kLeftInverseOne = 178,
  kLeftInverseTwoToThree = 179,
  kLeftInverseTwo = 180,
  kLeftInverseThree = 181,
  kLeftInverseFour = 207,  // the super-root (extended numbers only)
  // No rule gave a result.
  kUnresolved = 184,
};

}  // namespace vrel
