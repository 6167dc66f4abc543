// The program's settings: every key with its type and default, in one
// place. They are read once, when the owner is made, and those values (and
// the ones set since) are what the program uses for its whole run: a write
// that fails leaves the value set, never the default in its place. Reads
// and writes go through the settings guard.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

#include "evaluate/presentation.h"
#include "ui/note_text.h"
#include "ui/translator.h"

namespace vrel {

class SettingsGuard;

class Settings {
 public:
  // The keys, in the user's file of organisation kSettingsOrganisation.
  static constexpr const char* kLayoutKey = "Interface/Layout";  // int, 1 classic, 2 split
  // The layout's key of earlier versions: read once, moved to kLayoutKey.
  static constexpr const char* kOldLayoutKey = "Interface/Version";
  static constexpr const char* kLanguageKey = "Interface/Language";   // "en", "ru", "system"
  static constexpr const char* kDigitsKey = "Interface/Digits";       // "classic", "full"
  static constexpr const char* kRangeKey = "Interface/Range";         // "classic", "extended"
  static constexpr const char* kBracketsKey = "Interface/Brackets";   // bool, operations in [ ]
  static constexpr const char* kKeepHistoryKey = "History/Keep";      // bool
  static constexpr const char* kSizeKey = "Window/Size";              // QSize
  static constexpr const char* kPositionKey = "Window/Position";      // QPoint
  static constexpr const char* kMaximizedKey = "Window/Maximized";    // bool
  static constexpr const char* kZoomKey = "Window/Zoom";              // int, percent
  static constexpr const char* kFormulaBoxKey = "Window/FormulaBox";  // bool, shown
  static constexpr const char* kHelpSizeKey = "HelpWindow/Size";      // QSize
  static constexpr const char* kPlotSizeKey = "PlotWindow/Size";      // QSize

  static constexpr int kDefaultLayout = 1;
  static constexpr bool kDefaultKeepHistory = true;
  static constexpr bool kDefaultBrackets = true;

  // The user's settings file, read now.
  Settings();
  explicit Settings(const QString& filePath);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  int Layout() const { return m_layout; }
  void SetLayout(int layout);
  LanguageChoice Language() const { return m_language; }
  void SetLanguage(LanguageChoice choice);
  // How "=" writes results; anything but "full" reads as classic.
  Digits ResultDigits() const { return m_digits; }
  void SetResultDigits(Digits digits);
  // The numbers "=" works in; anything but "extended" reads as classic.
  NumberRange Range() const { return m_range; }
  void SetRange(NumberRange range);
  // Whether the line and the history show operations in brackets.
  OperationMarks Marks() const { return m_marks; }
  void SetMarks(OperationMarks marks);
  bool KeepHistory() const { return m_keepHistory; }
  void SetKeepHistory(bool keep);
  // An empty size and no position when none is stored.
  QSize WindowSize() const { return m_size; }
  std::optional<QPoint> WindowPosition() const { return m_position; }
  bool WindowMaximized() const { return m_maximized; }
  void SetWindowPlacement(const QSize& size, const QPoint& position, bool maximized);
  int Zoom() const { return m_zoom; }
  void SetZoom(int percent);
  // Whether the formula box shows under the keypad; none until the user
  // chose (the window decides by the screen's room).
  std::optional<bool> FormulaBox() const { return m_formulaBox; }
  void SetFormulaBox(bool shown);
  // The help and plot windows' sizes; empty when none is stored.
  QSize HelpWindowSize() const { return m_helpSize; }
  void SetHelpWindowSize(const QSize& size);
  QSize PlotWindowSize() const { return m_plotSize; }
  void SetPlotWindowSize(const QSize& size);

  // The note for the user about the settings file, once; empty when there
  // is none.
  NoteText TakeNote();
  const QString& FilePath() const;

 private:
  void Read();

  std::unique_ptr<SettingsGuard> m_guard;
  int m_layout = kDefaultLayout;
  LanguageChoice m_language = LanguageChoice::kSystem;
  Digits m_digits = Digits::kClassic;
  NumberRange m_range = NumberRange::kClassic;
  OperationMarks m_marks = kDefaultBrackets ? OperationMarks::kBrackets : OperationMarks::kClassic;
  bool m_keepHistory = kDefaultKeepHistory;
  QSize m_size;
  std::optional<QPoint> m_position;
  bool m_maximized = false;
  int m_zoom;
  std::optional<bool> m_formulaBox;
  QSize m_helpSize;
  QSize m_plotSize;
  NoteText m_valuesNote;  // the stored values that could not be used
};

}  // namespace vrel
