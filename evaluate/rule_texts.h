// The rule rows of "=" in the user's language: what the formula box says
// about the rule that gave the answer.
#pragma once

#include <string>
#include <string_view>

#include "entry/messages.h"

namespace vrel {

// The name of a rule row (as RuleNames() gives it) in the language; empty
// for a name that is no rule row.
std::string_view RuleText(std::string_view rule, Language language);

// One sentence about the rule that answered, mirrored or not: "Rule: equal
// operations from 1 to 2, numbers and operations exchanged." Empty for a
// name that is no rule row (an empty one included).
std::string RuleSentence(std::string_view rule, bool mirrored, Language language);

}  // namespace vrel
