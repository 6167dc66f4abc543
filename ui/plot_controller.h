// View > Rank plot: the plot of P1 [r] P2 for the first two numbers of a
// line, in the plot's own window from its module (loaded the first time).
// A click on the curve is told back as the expression it chose.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "evaluate/presentation.h"

class QAction;
class QMenu;
class QWidget;

namespace vrel {

class RankPlot;
class Settings;
class WindowSizeKeeper;

class PlotController : public QObject {
  Q_OBJECT

 public:
  // The command goes to the top of viewMenu.
  // The plot window's size is kept in settings.
  PlotController(QWidget* window, QMenu* viewMenu, Settings& settings);
  ~PlotController() override;

  // View > Rank plot; its trigger is the window's to connect.
  QAction* openAction() const { return m_openAction; }
  // Opens the plot for the first of the lines (in the readable notation)
  // with two numbers, in the range; a note says why when none has them or
  // the module cannot be loaded.
  void open(const std::vector<std::string>& lines, NumberRange range);
  // The numbers of an open plot's samples.
  void setRange(NumberRange range);
  // The plot's window once it was opened.
  QWidget* plotWindow() const;
  // The window's settings are going: its size is kept no more.
  void stopKeepingSize();
  // Keeps an open plot window's size (the program is closing).
  void save();

  void retranslate();

 signals:
  void expressionChosen(double p1, double rank, double p2);
  void note(const QString& text);

 private:
  QWidget* m_window;
  Settings& m_settings;
  QPointer<WindowSizeKeeper> m_size;
  QAction* m_openAction = nullptr;
  std::unique_ptr<RankPlot> m_plot;
};

}  // namespace vrel
