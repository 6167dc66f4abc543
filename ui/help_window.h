// The program's own help window: the pages from the resources in a text
// browser with back, forward, home, find and zoom. It needs no browser and
// no particular working directory.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QUrl>

#include "help/help_pages.h"

class QAction;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;
class QWidget;

namespace vrel {

class HelpWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the page in "en" or "ru" (any other language shows English) from
  // its top, and makes it the page that Home returns to.
  void ShowPage(HelpPage page, const QString& language);

  QTextBrowser* browser() const { return m_browser; }
  QUrl homeUrl() const { return m_home; }

  // Searches the page for the text of the find bar, from the current match
  // on, wrapping at the end. False (and "not found" on the bar) when the page
  // has no match.
  bool FindNext();
  bool FindPrevious();

  // Opens the find bar with the focus in its text field.
  void OpenFindBar();
  void CloseFindBar();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void CreateActions();
  void CreateFindBar();
  void RetranslateUi();
  void UpdateTitle();
  bool Find(bool backward);
  void ShowFindStatus(bool found);
  void GoHome();
  void Zoom(int steps);
  // The pages' colours from the palette, the page read again in them.
  void FollowPalette();

  QTextBrowser* m_browser = nullptr;
  QUrl m_home;
  int m_zoom = 0;

  QAction* m_back = nullptr;
  QAction* m_forward = nullptr;
  QAction* m_homeAction = nullptr;
  QAction* m_find = nullptr;
  QAction* m_findNext = nullptr;
  QAction* m_findPrevious = nullptr;
  QAction* m_zoomIn = nullptr;
  QAction* m_zoomOut = nullptr;
  QAction* m_zoomReset = nullptr;
  QAction* m_close = nullptr;

  QWidget* m_findBar = nullptr;
  QLabel* m_findLabel = nullptr;
  QLineEdit* m_findEdit = nullptr;
  QToolButton* m_findPreviousButton = nullptr;
  QToolButton* m_findNextButton = nullptr;
  QLabel* m_findStatus = nullptr;
  QToolButton* m_findCloseButton = nullptr;
};

}  // namespace vrel
