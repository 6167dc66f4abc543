// The window's look: the group boxes' frames, the window's font and its
// zoom, the formula box (shown or not, scrolled where small), the pictures
// drawn for the palette, the language and the screen, and the window's size
// and place (fitted to the screen at start, kept at close). A change of
// palette, font or screen applies it again.
#pragma once

#include <QObject>
#include <optional>

#include "entry/messages.h"

class QAction;
class QFont;
class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMainWindow;
class QMenu;
class QMargins;
class QRect;

namespace vrel {

class FitPicture;
class GroupFrameStyle;
class HistoryView;
class KeypadPanel;
class ReadOnlyTextBox;
class Settings;

class WindowLook : public QObject {
  Q_OBJECT

 public:
  // The window's controls whose look is set here.
  struct Widgets {
    QGroupBox* historyGroup = nullptr;
    QGroupBox* expressionGroup = nullptr;
    QGroupBox* formulaGroup = nullptr;
    ReadOnlyTextBox* expressionBox = nullptr;
    HistoryView* historyBox = nullptr;
    FitPicture* summaryPicture = nullptr;
    QLabel* formulaPicture = nullptr;
    QMenu* viewMenu = nullptr;  // gets the zoom commands
    // The form's client area and the layouts whose spacing gives way on a
    // short screen.
    QWidget* clientArea = nullptr;
    QBoxLayout* clientLayout = nullptr;
    QBoxLayout* keypadRow = nullptr;
    QGridLayout* keypadGrid = nullptr;
  };

  // The zoom comes from settings; nothing is drawn before apply().
  WindowLook(QMainWindow* window, const Widgets& widgets, KeypadPanel* keypad, Settings& settings);

  // The zoom of the window's text in percent (100 at the system font):
  // keys, titles, boxes and the status bar.
  int zoom() const { return m_zoom; }
  void setZoom(int percent);

  // Draws the formula picture id (or nothing) in the formula box.
  void showPicture(std::optional<int> id);
  std::optional<int> pictureId() const { return m_pictureId; }
  // Pictures with words or decimal separators are drawn per language, and
  // the boxes show its decimal sign.
  void setLanguage(Language language);

  // Applies the look now, or (scheduleApply) once the window's children
  // have a change of palette or font too, once for a burst of changes.
  void apply();
  void scheduleApply();

  // The stored size and place fitted to the screen; kept in the settings.
  // Where the screen is short, the formula box (unless the user chose to
  // see it) and then the room between the keys give way to the keypad.
  void placeOnScreen();
  bool compact() const { return m_compact; }
  void save() const;

  void retranslate();

 protected:
  // A change of the application's font reaches a zoomed window as this
  // event only: its zoomed font is made again from the new one.
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // The text boxes' font changed: what is drawn with it is drawn again.
  void boxFontChanged(const QFont& font);

 private:
  void drawPictures();
  // Shows or hides the formula box; `remember`: the user's choice, kept.
  void showFormulaBox(bool shown, bool remember);
  // The user's choice from View: kept, and the window fitted to its screen
  // again.
  void chooseFormulaBox(bool shown);
  // The window system's frame around the window, or a guess before it has
  // drawn one.
  QMargins frameMargins() const;
  // The roomy or the compact spacing of the window's layout.
  void setCompact(bool compact);
  // The layout that fits the available area with the frame around it.
  void fitLayoutTo(const QRect& available, const QMargins& frame);

  QMainWindow* m_window;
  Widgets m_widgets;
  KeypadPanel* m_keypad;
  Settings& m_settings;
  GroupFrameStyle* m_groupStyle;
  QAction* m_zoomIn = nullptr;
  QAction* m_zoomOut = nullptr;
  QAction* m_zoomReset = nullptr;
  // View > Formula Box: shows or hides the formula box.
  QAction* m_formulaBox = nullptr;
  int m_zoom = 100;
  std::optional<int> m_pictureId;
  Language m_language = Language::kEnglish;
  bool m_pending = false;
  bool m_compact = false;
};

}  // namespace vrel
