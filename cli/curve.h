// vrel-keys --curve "P1 P2 FROM TO N": the samples of the rank plot of
// P1 [r] P2 as CSV.
#pragma once

#include <iosfwd>
#include <string_view>

#include "entry/messages.h"
#include "evaluate/evaluation.h"

namespace vrel {

// Writes the CSV of the samples to out and returns 0; a malformed argument
// (not five numbers, N not a whole number from 2 up, FROM not below TO, more
// ranks than the cap, steps finer than doubles) is reported on err and
// returns 2; output that cannot be written returns 1.
// In the extended range P1 and P2 may be extended texts (1e+400,
// 10^10^5) and values beyond the doubles are written as extended texts.
// The reasons are in LANGUAGE (vrel-keys --lang, Russian by default).
int RunCurve(std::string_view argument, std::ostream& out, std::ostream& err,
             NumberRange range = NumberRange::kClassic, Language language = Language::kRussian);

}  // namespace vrel
