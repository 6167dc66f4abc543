#include "evaluate/calculator.h"

namespace vrel {

void PressKey(CalcCore& core, KeyId key, KeyHalf half, Digits digits) {
  if (!core.Press(key, half)) OnEquals(core, digits);
}

KeyWordResult PressWord(CalcCore& core, std::string_view word, Digits digits) {
  const auto parsed = ParseKeyWord(word);
  if (!parsed) return KeyWordResult::kUnknown;
  if (parsed->layoutCommand) {
    core.OnChangeInterface();
    return KeyWordResult::kDone;
  }
  // The P/A key is hidden in the split layout.
  if (parsed->key == KeyId::kModeSwitch && core.Layout() != 1) return KeyWordResult::kHidden;
  PressKey(core, parsed->key, parsed->half, digits);
  return KeyWordResult::kDone;
}

}  // namespace vrel
