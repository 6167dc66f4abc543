/*
 * Looks for the plot module in each of the paths RankPlotModulePaths returns, resolves its factory
 * symbol, and keeps the first factory found for every later window.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include "ui/rank_plot.h"

#ifndef VREL_PLOT_MODULE_RELDIR
// Taken relative to the program's folder: with the program in /opt/x/bin, cleanPath makes it
// /opt/x/lib/vrel.
#define VREL_PLOT_MODULE_RELDIR "../lib/vrel"
#endif

namespace vrel {

QStringList RankPlotModulePaths() {
  const QString programDir = QCoreApplication::applicationDirPath();
  const QString name = QString::fromLatin1(kRankPlotModuleName);
  return {QDir(programDir).filePath(name),
          QDir::cleanPath(programDir + QLatin1Char('/') + QStringLiteral(VREL_PLOT_MODULE_RELDIR) +
                          QLatin1Char('/') + name)};
}

std::unique_ptr<RankPlot> CreateRankPlot(QWidget* parent, ExpressionChosenFn chosen,
                                         QString* error) {
  // Loaded once and kept: the windows it makes live in it.
  static RankPlotFactory factory = nullptr;
  // A failed search leaves factory null, so the next call searches again.
  if (factory == nullptr) {
    QString reasons;
    for (const QString& path : RankPlotModulePaths()) {
      if (!QFileInfo::exists(path)) continue;
      QLibrary module(path);
      auto found = reinterpret_cast<RankPlotFactory>(module.resolve(kRankPlotFactorySymbol));
      if (found != nullptr) {
        factory = found;
        break;
      }
      // Only the last existing module's error is kept; if no path exists, reasons stays empty and
      // the message says the module was not found.
      reasons = module.errorString();
    }
    if (factory == nullptr) {
      if (error != nullptr) {
        *error = reasons.isEmpty()
                     ? QCoreApplication::translate("vrel::MainWindow", "%1 was not found")
                           .arg(QString::fromLatin1(kRankPlotModuleName))
                     : reasons;
      }
      return nullptr;
    }
  }
  // The module copies the function it is given before it returns, so the address of this local is
  // needed only for the call.
  return std::unique_ptr<RankPlot>(factory(parent, &chosen));
}

}  // namespace vrel
