// The rank plot of the current expression: P1 and P2 from the line being
// typed, or from the last evaluated line; a click on the curve types that
// point's expression into the calculator.
#include <QAction>
#include <QMenu>

#include "entry/number_text.h"
#include "evaluate/notation.h"
#include "evaluate/presentation.h"
#include "evaluate/rank_samples.h"
#include "ui/main_window.h"
#include "ui_main_window.h"

namespace vrel {

namespace {

// The two numbers of a line in the readable notation: its first two number
// terms, if it has them.
std::optional<std::pair<double, double>> NumbersOf(const std::string& notation) {
  const auto terms = ParseNotation(notation, nullptr);
  if (!terms) return std::nullopt;
  std::vector<double> numbers;
  for (const NotationTerm& term : *terms) {
    if (!term.operation) numbers.push_back(Atof(term.token));
  }
  if (numbers.size() < 2) return std::nullopt;
  return std::make_pair(numbers[0], numbers[1]);
}

}  // namespace

void MainWindow::SetUpPlot() {
  QMenu* viewMenu = m_ui->viewMenu;
  auto* action = new QAction(this);
  action->setObjectName(QStringLiteral("rankPlotAction"));
  NameCommand(action, QT_TR_NOOP("&Rank Plot..."));
  action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  viewMenu->insertAction(viewMenu->actions().value(0), action);
  viewMenu->insertSeparator(viewMenu->actions().value(1));
  connect(action, &QAction::triggered, this, &MainWindow::OpenRankPlot);
}

void MainWindow::OpenRankPlot() {
  // The line being typed, else the newest line of the history.
  std::optional<std::pair<double, double>> numbers = NumbersOf(LineNotation());
  if (!numbers && !m_calc.HistoryEntries().empty()) {
    numbers = NumbersOf(EvaluationNotation(m_calc.HistoryEntries().back(), m_calc.GetDigits()));
  }
  if (!numbers) {
    ShowNote(tr("Type two numbers first, for example 2 [3] 4: the plot shows 2 [r] 4."));
    return;
  }
  if (m_plot == nullptr) {
    QString error;
    m_plot = CreateRankPlot(
        this,
        [this](double p1, double rank, double p2) {
          if (m_evaluating) return;
          const std::string text =
              PlainDecimal(p1) + " [" + PlainDecimal(rank) + "] " + PlainDecimal(p2);
          m_calc.Press(KeyId::kReset);
          PasteText(QString::fromStdString(text));
        },
        &error);
    if (m_plot == nullptr) {
      ShowNote(tr("The rank plot cannot be opened: %1.").arg(error));
      return;
    }
    m_plot->SetRange(m_calc.GetRange());
  }
  m_plot->SetCurve(numbers->first, numbers->second);
  QWidget* window = m_plot->Window();
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace vrel
