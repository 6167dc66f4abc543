// What the window says about a key, in the interface language: its tool
// tip (with its keyboard shortcuts), its spoken name and description, all
// from the one table of keys.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include "entry/keys.h"

namespace vrel {

// The key's shortcuts as key sequences.
QList<QKeySequence> KeyShortcuts(const KeyInfo& key);
// The shortcuts as the user reads them: "P or A".
QString KeyShortcutText(const KeyInfo& key);
// The tool tip in the given layout (1 classic, 2 split), ending with the
// shortcuts; screen readers are told the same as the key's description.
QString KeyToolTip(const KeyInfo& key, int layout);
QString KeyAccessibleName(const KeyInfo& key);

}  // namespace vrel
