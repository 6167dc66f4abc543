// The window's help: the help window (F1, Help > Show algorithms, the
// annotation) at a page or a section, the first-use hint over the empty
// expression line with its link into the help, and what screen readers
// hear of the boxes and the pictures.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "entry/messages.h"
#include "evaluate/evaluation.h"
#include "help/help_pages.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QWidget;

namespace vrel {

class FitPicture;
class HelpWindow;
class HistoryView;
class LinkLabel;
class ReadOnlyTextBox;
class Settings;
class WindowSizeKeeper;

// The anchor of the help's section on the extension algorithms.
inline constexpr const char* kAlgorithmsAnchor = "extension";

class HelpController : public QObject {
  Q_OBJECT

 public:
  struct Widgets {
    QMenu* helpMenu = nullptr;  // gets the help command before About
    QAction* aboutAction = nullptr;
    QAction* annotationAction = nullptr;
    ReadOnlyTextBox* expressionBox = nullptr;
    HistoryView* historyBox = nullptr;
    FitPicture* summaryPicture = nullptr;
    QGroupBox* formulaGroup = nullptr;
    QLabel* formulaPicture = nullptr;
  };

  // The help window's size is kept in settings.
  HelpController(QWidget* window, const Widgets& widgets, Settings& settings);

  // The one help window (made on first use) in front, at a page or at a
  // section of the help.
  void showHelp();
  void showAnnotation();
  // The help's section on the algorithms of "=" (Help > Show algorithms).
  void showAlgorithms();
  void showSection(const QString& anchor);
  HelpWindow* helpWindow() const { return m_helpWindow; }
  // The window's settings are going: its size is kept no more.
  void stopKeepingSize();
  // Keeps an open help window's size (the program is closing).
  void save();

  // The hint over the expression line, made by createHint; shown or hidden
  // in the palette's colours.
  void createHint();
  QLabel* hint() const { return m_hint; }
  LinkLabel* hintLink() const { return m_hintLink; }
  void updateHint(bool show);

  // The spoken texts of the expression line (its readable notation), the
  // formula picture on show and the rule that answered the last "=".
  void updateAccessibleTexts(const QString& lineNotation, const std::optional<Evaluation>& last,
                             std::optional<int> pictureId);

  // The texts in a language; an open help window follows it.
  void retranslate(Language language);

 private:
  void show(HelpPage page);

  QWidget* m_window;
  Widgets m_widgets;
  Settings& m_settings;
  QPointer<WindowSizeKeeper> m_size;
  QAction* m_helpAction = nullptr;
  QPointer<HelpWindow> m_helpWindow;
  HelpPage m_page = HelpPage::kHelp;  // the help window's, for a change of language
  QLabel* m_hint = nullptr;
  LinkLabel* m_hintLink = nullptr;
  Language m_language = Language::kEnglish;
};

}  // namespace vrel
