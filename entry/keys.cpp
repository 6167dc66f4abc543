/*
 * Looks up rows of kKeys by control number and turns script words into KeyWord values. A
 * compile-time check keeps the rows in KeyId order, so Key(id) can index the table directly.
 */
#include "entry/keys.h"

namespace vrel {

namespace {

// The table's order is the order of the ids.
constexpr bool TableInIdOrder() {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (static_cast<std::size_t>(kKeys[i].id) != i) return false;
  }
  return true;
}
static_assert(TableInIdOrder());

constexpr std::string_view kLayoutWord = "layout";

}  // namespace

// A linear scan of the rows; nullptr when no row has this control number.
const KeyInfo* KeyByControlId(int controlId) {
  for (const KeyInfo& key : kKeys) {
    if (key.controlId == controlId) return &key;
  }
  return nullptr;
}

std::optional<KeyWord> ParseKeyWord(std::string_view word) {
  if (word == kLayoutWord) return KeyWord{true};
  for (const KeyInfo& key : kKeys) {
    if (word == key.word) return KeyWord{false, key.id, KeyHalf::kWhole};
    // Only a splittable key's word followed by exactly one character is tried, so "3o" passes;
    // "1/X" is too long for key 1 and the scan goes on to its own row.
    if (!key.splittable || !word.starts_with(key.word) || word.size() != key.word.size() + 1) {
      continue;
    }
    const char suffix = word.back();
    if (suffix == 'n') return KeyWord{false, key.id, KeyHalf::kNumber};
    if (suffix == 'o') return KeyWord{false, key.id, KeyHalf::kOperation};
  }
  // A one-character suffix other than "n" or "o" falls through every row to here.
  return std::nullopt;
}

}  // namespace vrel
