// The pieces of the window's look that do not need a window: legible text
// colours for a palette, the scale of the stored character heights for a
// font, where the window opens on a screen, and the summary picture that
// gives way on a narrow window.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMargins>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QScrollArea>
#include <QSize>
#include <functional>
#include <optional>

namespace vrel {

// WCAG relative luminance of an sRGB colour (0 black .. 1 white).
double RelativeLuminance(const QColor& colour);
// WCAG contrast ratio of two colours (1 .. 21), either way round.
double ContrastRatio(const QColor& a, const QColor& b);

// The colour of `wanted`'s hue and saturation nearest to it in lightness
// that stands out against `background` by at least `minimum`: darker on a
// light background, lighter on a dark one. `wanted` itself when it already
// does.
QColor LegibleColour(const QColor& wanted, const QColor& background, double minimum = 4.5);

// The colours of numbers and operations on a background: each stands out
// against it by 4.5:1 and the two differ from each other by 3:1, so that
// they are told apart by lightness too. Red and blue keep their hues; the
// operation moves away from the background when the two are too close.
struct TermColours {
  QColor number;
  QColor operation;
};
inline constexpr double kTermContrast = 3.0;
TermColours TermColoursOn(const QColor& background);

// A dark palette as a dark desktop theme sets it (Qt here has no call
// for the desktop's colour scheme): for trying the look in the tests and
// screenshots.
QPalette SampleDarkPalette();

// The stored heights are twips laid out for an 8 pt dialog font: the factor
// that keeps their ratio to a box whose base font is `base`.
double TwipScale(const QFont& base);

// The zoom of the two text boxes, in percent, and its steps.
inline constexpr int kZoomDefault = 100;
inline constexpr int kZoomMin = 50;
inline constexpr int kZoomMax = 300;
inline constexpr int kZoomStep = 10;

// The tallest formula picture, in pixels at 1x: the formula box keeps its
// height.
inline constexpr int kTallestFormula = 94;
int ClampZoom(int percent);

// Where the window opens: its geometry without the frame, `wanted` in size
// (or less where the screen has no room, never below `minimum` unless the
// screen is smaller still), at `position` when given, otherwise centred,
// and moved so that the frame (title bar included) lies inside `available`.
// Where the frame cannot fit, its top-left corner stays on the screen.
QRect PlaceWindow(const QRect& available, const QMargins& frame, const QSize& wanted,
                  const QSize& minimum, std::optional<QPoint> position = std::nullopt);

// The formula picture's place: the picture at its own size, scrolled where
// the box is smaller. Its size hint is the tallest formula's, whatever the
// picture on show, so the window's layout does not move when a formula
// comes or goes.
class FormulaScroll : public QScrollArea {
  Q_OBJECT

 public:
  explicit FormulaScroll(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

// Room for the frame before the window system has drawn one: a title bar
// and thin edges.
inline constexpr QMargins kFrameGuess(8, 40, 8, 8);

// A window of its own (the help, the plot) opens at its stored size, or its
// own when none is stored, no larger than its screen's available area and
// centred on it; its size is kept (through `keep`) when it hides.
class WindowSizeKeeper : public QObject {
  Q_OBJECT

 public:
  WindowSizeKeeper(QWidget* window, const QSize& stored, std::function<void(const QSize&)> keep);
  // Keeps the size now (the program is closing with the window open).
  void save();
  // Keeps nothing more: the owner of the settings goes first.
  void stop();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* m_window;
  std::function<void(const QSize&)> m_keep;
};

// A one-bit picture in an ink that shows at its own size where there is
// room and scaled down, keeping its proportions, where there is not. Each
// paint draws it for the size it shows at, a strip of rows at a time where
// it is painted, on whole pixels: no scaling of a drawn picture, and no
// drawn copy kept.
class FitPicture : public QLabel {
  Q_OBJECT

 public:
  explicit FitPicture(QWidget* parent = nullptr);

  // `bits`: a one-bit picture (FormulaBits), its devicePixelRatio giving its
  // size in logical pixels.
  void SetPicture(const QImage& bits, const QColor& ink);
  // The picture in its ink at its own size (null when there is none).
  QImage Picture() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_bits;
  QColor m_ink;
};

}  // namespace vrel
