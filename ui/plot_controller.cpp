/*
 * Adds the Rank Plot command to the View menu and, on open, finds two numbers in the given lines,
 * creates the plot once through CreateRankPlot and gives it the curve. Clicks on the curve come
 * back as expressionChosen, and failures as note. A WindowSizeKeeper made with the plot stores its
 * window size in Settings; stopKeepingSize and save forward to it while it exists.
 */
#include "ui/plot_controller.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <optional>
#include <utility>

#include "entry/ext_number_text.h"
#include "entry/number_text.h"
#include "evaluate/notation.h"
#include "ui/look.h"
#include "ui/rank_plot.h"
#include "ui/settings.h"

namespace vrel {

namespace {

// The two numbers of a line in the readable notation: its first two number
// terms, if it has them; in the extended range read as "=" reads them.
std::optional<std::pair<ExtNumber, ExtNumber>> NumbersOf(const std::string& notation,
                                                         NumberRange range) {
  // A line that fails to parse, or has fewer than two number terms, gives nullopt. Operation terms
  // are skipped, so only number tokens count.
  const auto terms = ParseNotation(notation, nullptr);
  if (!terms) return std::nullopt;
  std::vector<ExtNumber> numbers;
  for (const NotationTerm& term : *terms) {
    if (term.operation) continue;
    std::optional<ExtNumber> extended;
    // In the extended range, a token that ParseExtended accepts is kept whole. Otherwise, or when
    // parsing fails, Atof reads it as a double.
    if (range == NumberRange::kExtended) extended = ParseExtended(term.token);
    numbers.push_back(extended ? *extended : ExtNumber(Atof(term.token)));
  }
  if (numbers.size() < 2) return std::nullopt;
  return std::make_pair(numbers[0], numbers[1]);
}

}  // namespace

PlotController::PlotController(QWidget* window, QMenu* viewMenu, Settings& settings)
    : QObject(window), m_window(window), m_settings(settings) {
  m_openAction = new QAction(window);
  m_openAction->setObjectName(QStringLiteral("rankPlotAction"));
  m_openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  // The action goes before the menu's first action, with a separator after it. On an empty menu,
  // value(0) gives null, and insertAction then appends.
  viewMenu->insertAction(viewMenu->actions().value(0), m_openAction);
  viewMenu->insertSeparator(viewMenu->actions().value(1));
  retranslate();
}

PlotController::~PlotController() = default;

void PlotController::retranslate() {
  m_openAction->setText(tr("&Rank Plot..."));
}

QWidget* PlotController::plotWindow() const {
  return m_plot ? m_plot->Window() : nullptr;
}

void PlotController::stopKeepingSize() {
  if (m_size != nullptr) m_size->stop();
}

void PlotController::save() {
  if (m_size != nullptr) m_size->save();
}

void PlotController::setRange(NumberRange range) {
  if (m_plot != nullptr) m_plot->SetRange(range);
}

void PlotController::open(const std::vector<std::string>& lines, NumberRange range) {
  std::optional<std::pair<ExtNumber, ExtNumber>> numbers;
  // The first line with two numbers wins; later lines are not read.
  for (const std::string& line : lines) {
    numbers = NumbersOf(line, range);
    if (numbers) break;
  }
  if (!numbers) {
    emit note(tr("Type two numbers first, for example 2 [3] 4: the plot shows 2 [r] 4."));
    return;
  }
  if (m_plot == nullptr) {
    QString error;
    m_plot = CreateRankPlot(
        m_window,
        [this](double p1, double rank, double p2) { emit expressionChosen(p1, rank, p2); }, &error);
    // A failed load leaves m_plot null, so the next open tries again.
    if (m_plot == nullptr) {
      emit note(tr("The rank plot cannot be opened: %1.").arg(error));
      return;
    }
    m_plot->SetRange(range);
    m_size =
        new WindowSizeKeeper(m_plot->Window(), m_settings.PlotWindowSize(),
                             [this](const QSize& size) { m_settings.SetPlotWindowSize(size); });
  }
  // An existing window only gets the new curve here. Its range was set when it was created, and
  // later range changes come through setRange.
  m_plot->SetCurve(numbers->first, numbers->second);
  QWidget* window = m_plot->Window();
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace vrel
