#include "ui/help_controller.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QWidget>

#include "evaluate/rule_texts.h"
#include "ui/accessible_texts.h"
#include "ui/help_window.h"
#include "ui/history_view.h"
#include "ui/link_label.h"
#include "ui/look.h"
#include "ui/read_only_text_box.h"
#include "ui/settings.h"

namespace vrel {

namespace {

constexpr int kSummaryPicture = 205;

// The role the label writes in: over a text box's viewport that is Text,
// not WindowText.
void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette colours = label->palette();
  const QPalette::ColorRole role = label->foregroundRole();
  if (colours.color(role) == colour) return;
  colours.setColor(role, colour);
  label->setPalette(colours);
}

QString PageLanguage(Language language) {
  return language == Language::kRussian ? QStringLiteral("ru") : QStringLiteral("en");
}

}  // namespace

HelpController::HelpController(QWidget* window, const Widgets& widgets, Settings& settings)
    : QObject(window), m_window(window), m_widgets(widgets), m_settings(settings) {
  InstallBoxAccessibility();

  // Help: the manual (F1) before the form's entries (the algorithms, the
  // annotation, About).
  m_helpAction = new QAction(window);
  m_helpAction->setObjectName(QStringLiteral("helpAction"));
  m_helpAction->setShortcut(QKeySequence(Qt::Key_F1));
  m_helpAction->setShortcutContext(Qt::WindowShortcut);
  window->addAction(m_helpAction);  // F1 works with the menu bar closed, too
  QMenu* helpMenu = m_widgets.helpMenu;
  helpMenu->insertAction(helpMenu->actions().value(0), m_helpAction);
  connect(m_helpAction, &QAction::triggered, this, &HelpController::showHelp);
}

void HelpController::show(HelpPage page) {
  // The window's one help window, a child of the window.
  if (m_helpWindow == nullptr) {
    m_helpWindow = new HelpWindow(m_window);
    m_size =
        new WindowSizeKeeper(m_helpWindow, m_settings.HelpWindowSize(),
                             [this](const QSize& size) { m_settings.SetHelpWindowSize(size); });
  }
  m_page = page;
  m_helpWindow->ShowPage(page, PageLanguage(m_language));
  m_helpWindow->show();
  m_helpWindow->raise();
  m_helpWindow->activateWindow();
}

void HelpController::stopKeepingSize() {
  if (m_size != nullptr) m_size->stop();
}

void HelpController::save() {
  if (m_size != nullptr) m_size->save();
}

void HelpController::showHelp() {
  show(HelpPage::kHelp);
}

void HelpController::showAnnotation() {
  show(HelpPage::kAnnotation);
}

void HelpController::showAlgorithms() {
  showSection(QString::fromLatin1(kAlgorithmsAnchor));
}

void HelpController::showSection(const QString& anchor) {
  show(HelpPage::kHelp);
  m_helpWindow->browser()->scrollToAnchor(anchor);
}

void HelpController::retranslate(Language language) {
  m_language = language;
  m_helpAction->setText(tr("Vrel &Help"));
  ReadOnlyTextBox* line = m_widgets.expressionBox;
  line->setAccessibleName(tr("Expression line"));
  line->setAccessibleDescription(
      tr("The expression being typed, in the readable notation: operations in square "
         "brackets, the results after \"=\"."));
  m_widgets.historyBox->setAccessibleName(tr("History"));
  m_widgets.historyBox->setAccessibleDescription(
      tr("Finished expressions with their results, one per line, in the readable "
         "notation."));
  m_widgets.summaryPicture->setAccessibleName(tr("Summary of the rules"));
  m_widgets.summaryPicture->setAccessibleDescription(PictureDescription(kSummaryPicture));
  // An open help window follows the language.
  if (m_helpWindow != nullptr && m_helpWindow->isVisible()) {
    m_helpWindow->ShowPage(m_page, PageLanguage(language));
  }
}

void HelpController::updateAccessibleTexts(const QString& lineNotation,
                                           const std::optional<Evaluation>& last,
                                           std::optional<int> pictureId) {
  UpdateBoxNotation(m_widgets.expressionBox, lineNotation);

  // The rule that answered, from the "=" whose results are on the line: two
  // rules may share one picture, so the picture alone cannot tell it.
  const QString rule =
      last ? QString::fromStdString(RuleSentence(last->rule, last->mirrored, m_language))
           : QString();
  QGroupBox* formula = m_widgets.formulaGroup;
  if (formula->toolTip() != rule) formula->setToolTip(rule);

  QLabel* picture = m_widgets.formulaPicture;
  const QString name = tr("Formula picture");
  QString description =
      pictureId ? PictureDescription(*pictureId)
                : tr("No formula yet: the rule that gave a result appears after \"=\".");
  if (pictureId && !rule.isEmpty()) description += QLatin1Char(' ') + rule;
  if (picture->accessibleName() != name) picture->setAccessibleName(name);
  if (picture->accessibleDescription() != description) {
    picture->setAccessibleDescription(description);
  }
}

void HelpController::createHint() {
  // Over the line, not in its model: the model stays the calculator's.
  QWidget* viewport = m_widgets.expressionBox->viewport();
  auto* layout = new QHBoxLayout(viewport);
  layout->setContentsMargins(4, 0, 4, 0);
  m_hint = new QLabel(viewport);
  m_hint->setObjectName(QStringLiteral("firstUseHint"));
  m_hint->setTextFormat(Qt::PlainText);
  m_hint->setFocusPolicy(Qt::NoFocus);
  m_hintLink = new LinkLabel(viewport);
  m_hintLink->setObjectName(QStringLiteral("firstUseHintLink"));
  m_hintLink->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(m_hint);
  layout->addWidget(m_hintLink);
  layout->addStretch();
  connect(m_hintLink, &LinkLabel::activated, this,
          [this] { showSection(QStringLiteral("first")); });
}

void HelpController::updateHint(bool show) {
  if (m_hint == nullptr) return;
  if (show) {
    // Greyed, yet legible on the box's own background: the placeholder
    // colour (often half-transparent text) laid over the background.
    const QPalette colours = m_widgets.expressionBox->palette();
    const QColor base = colours.color(QPalette::Base);
    const QColor placeholder = colours.color(QPalette::PlaceholderText);
    const double alpha = placeholder.alphaF();
    const QColor flat = QColor::fromRgbF(
        static_cast<float>(placeholder.redF() * alpha + base.redF() * (1 - alpha)),
        static_cast<float>(placeholder.greenF() * alpha + base.greenF() * (1 - alpha)),
        static_cast<float>(placeholder.blueF() * alpha + base.blueF() * (1 - alpha)));
    const QColor grey = LegibleColour(flat, base);
    // A palette made for dark boxes may keep a link colour for light ones.
    const QColor link = LegibleColour(colours.color(QPalette::Link), base);
    SetTextColour(m_hint, grey);
    SetTextColour(m_hintLink, link);
    // A space between the sentence and its link, as in running text.
    m_hint->parentWidget()->layout()->setSpacing(m_hint->fontMetrics().horizontalAdvance(u' '));
    m_hint->setText(tr("Type 2 ^ 3 or 2 [3.5] 4, then ="));
    m_hintLink->setText(tr("How?"));
  }
  m_hint->setVisible(show);
  m_hintLink->setVisible(show);
}

}  // namespace vrel
