// The key words of key scripts ("2", "3o", ".n", "PA", "BkSp", "=", ...):
// one word is one key press on the calculator, as vrel-keys and the tests
// type them.
#pragma once

#include <string_view>

#include "entry/calc_core.h"
#include "entry/model_view.h"

namespace vrel {

enum class KeyWordResult {
  kDone,     // the key was pressed
  kUnknown,  // no key has this name
  kHidden,   // the key is not on the keypad in this layout (PA when split)
};

KeyWordResult PressWord(CalcCore& core, ModelView& view, std::string_view word);

// Whether some key has this name (in one layout or the other).
bool IsKeyWord(std::string_view word);

}  // namespace vrel
