// Texts of extended numbers that people can read and paste back.
//
//   within the doubles:   the "%g" text of today, 1.23457e+300
//   a whole exponent:     1.2345e+3638334640024, 1.2345e-3638334640024
//   a short tower:        10^1.2345e+400, 10^10^1.2345e+56, 10^-10^1.2e+56
//   a tall tower:         (10^)^7 1.2345e+56 (seven tens), 10^-(10^)^7 1.2e+56
// A tower counts its tens once there are more than kMaxWrittenTens of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ext_number.h"

namespace vrel {

inline constexpr int kMaxWrittenTens = 3;

// digits: significant digits of the mantissa or the top magnitude (6 gives
// exactly FormatG within the doubles, 17 a text that reads back to the same
// double). A mantissa never shows more digits than the value holds.
std::string FormatExtended(const ExtNumber& value, int digits);

// Reads every form FormatExtended writes, plain decimals and exponent forms
// (any size of exponent), inf and nan; blanks around the text are allowed.
// nullopt for anything else, a text with a trailing rest included.
std::optional<ExtNumber> ParseExtended(std::string_view text);

// A number text that no digit key types, read as one term where a paste
// gives it in the extended range: an exponent form of any size (1e-5,
// 1.2345e+3638334640024) or a tower beyond the doubles (10^10^1.2e+56,
// (10^)^7 1.2e+56, 10^-10^1.2e+56), with an optional sign. Plain decimals
// are not (the keys type them), nor 10^3 (the power 10 [3] 3).
bool IsWholeNumberText(std::string_view text);
// The length of the longest whole number text at the start of text; 0 for
// none.
std::size_t WholeNumberTextLength(std::string_view text);

}  // namespace vrel
