// The window's look: the group boxes' frames, the text boxes' font and
// zoom, the formula pictures drawn for the palette, the language and the
// screen, and the window's size and place (fitted to the screen at start,
// kept at close). A change of palette, font or screen applies it again.
#pragma once

#include <QObject>
#include <optional>

#include "entry/messages.h"

class QAction;
class QFont;
class QGroupBox;
class QLabel;
class QMainWindow;
class QMenu;

namespace vrel {

class FitPicture;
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
  };

  // The zoom comes from settings; nothing is drawn before apply().
  WindowLook(QMainWindow* window, const Widgets& widgets, KeypadPanel* keypad, Settings& settings);

  // The zoom of the two text boxes in percent (100 at the system font).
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
  void placeOnScreen();
  void save() const;

  void retranslate();

 signals:
  // The text boxes' font changed: what is drawn with it is drawn again.
  void boxFontChanged(const QFont& font);

 private:
  void drawPictures();

  QMainWindow* m_window;
  Widgets m_widgets;
  KeypadPanel* m_keypad;
  Settings& m_settings;
  QAction* m_zoomIn = nullptr;
  QAction* m_zoomOut = nullptr;
  QAction* m_zoomReset = nullptr;
  int m_zoom = 100;
  std::optional<int> m_pictureId;
  Language m_language = Language::kEnglish;
  bool m_pending = false;
};

}  // namespace vrel
