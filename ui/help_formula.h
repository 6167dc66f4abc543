// Formulas of the help drawn as pictures: a rich text box raises every
// superscript to one level, so an exponent inside an exponent would read as
// part of it. Here each level is raised above the one below.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace vrel {

// The scheme of a formula picture in the help pages: <img
// src="formula:P1^(P1^(P2-1))">. "^(" opens an exponent that ends at its
// matching ")"; the parentheses of the exponent are not drawn. "-" is drawn
// as the minus sign.
inline constexpr const char* kFormulaScheme = "formula";

// `formula` drawn in `font` and `ink` on a transparent background, at
// `devicePixelRatio` (set on the image). The image's bottom is the
// baseline of the outermost text, so that inline it stands on the line's
// baseline; its height is as much as the exponents rise.
QImage DrawFormula(const QString& formula, const QFont& font, const QColor& ink,
                   qreal devicePixelRatio);

}  // namespace vrel
