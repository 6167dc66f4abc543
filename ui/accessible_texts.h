// What screen readers get of the window's text boxes and pictures. The
// expression line and the history log show their terms only by colour and
// size, so their accessible text is the readable notation instead of the
// characters on show; each formula picture has a sentence that says what
// its formula does.
#pragma once

#include <QString>
#include <vector>

#include "evaluate/presentation.h"

class QWidget;

namespace vrel {

class TextBoxModel;

// Makes screen readers ask the text boxes (ReadOnlyTextBox) for their notation:
// text(Value) and the text interface give it, Name and Description stay
// the widget's own. Runs once per program; later calls do nothing.
void InstallBoxAccessibility();

// The notation a box gives screen readers ("" until UpdateBoxNotation).
QString BoxNotation(const QWidget* box);

// Brings the box's notation in step with its model, one line of the
// notation per line of the model (empty lines left out), and tells screen
// readers of a change. A model unchanged since the last call costs nothing.
void UpdateBoxNotation(QWidget* box, const TextBoxModel& model);

// The same for a box whose notation is the given text.
void UpdateBoxNotation(QWidget* box, const QString& notation);

// One sentence, in the interface language, about the formula of picture
// id (157-188, 205 the summary, 206); empty for any other id.
QString PictureDescription(int id);

}  // namespace vrel
