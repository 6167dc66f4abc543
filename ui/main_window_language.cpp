// The window's language: the texts of menus, keys and boxes, the message
// texts of the calculator, and the View > Language menu that switches them
// while the window is open.
#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>

#include "ui/main_window.h"
#include "ui/settings.h"
#include "ui/translator.h"
#include "ui_main_window.h"

namespace vrel {
namespace {

QString KeyText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The language menu's entries, in menu order.
struct LanguageEntry {
  LanguageChoice choice;
  const char* objectName;
};
constexpr LanguageEntry kLanguageEntries[] = {
    {LanguageChoice::kSystem, "languageSystemAction"},
    {LanguageChoice::kEnglish, "languageEnglishAction"},
    {LanguageChoice::kRussian, "languageRussianAction"},
};

}  // namespace

void MainWindow::SetUpLanguage() {
  const LanguageChoice stored = m_settings->Language();

  QMenu* viewMenu = m_ui->viewMenu;
  auto* languageMenu = new QMenu(viewMenu);
  m_languageMenu = languageMenu;
  languageMenu->setObjectName(QStringLiteral("languageMenu"));
  viewMenu->addMenu(languageMenu);
  auto* group = new QActionGroup(languageMenu);
  group->setExclusive(true);
  for (const LanguageEntry& entry : kLanguageEntries) {
    auto* action = new QAction(languageMenu);
    action->setObjectName(QString::fromLatin1(entry.objectName));
    action->setData(static_cast<int>(entry.choice));
    action->setCheckable(true);
    action->setChecked(entry.choice == stored);
    group->addAction(action);
    languageMenu->addAction(action);
    const LanguageChoice choice = entry.choice;
    connect(action, &QAction::triggered, this, [this, choice] {
      m_settings->SetLanguage(choice);
      if (const QString note = m_settings->TakeNote(); !note.isEmpty()) ShowNote(note);
      // At once, not only when the posted LanguageChange arrives.
      SetApplicationLanguage(Resolve(choice));
      Retranslate();
    });
  }

  SetApplicationLanguage(Resolve(stored));
  Retranslate();
}

void MainWindow::NameCommand(QAction* action, const char* text) {
  action->setText(tr(text));
  m_commandTexts.emplace_back(action, text);
}

void MainWindow::Retranslate() {
  // The form's own texts, key captions included: the keys' texts are set
  // again below.
  m_ui->retranslateUi(this);
  RetranslateEquals();

  if (m_languageMenu != nullptr) {
    m_languageMenu->setTitle(tr("&Language"));
    for (QAction* action : m_languageMenu->actions()) {
      switch (static_cast<LanguageChoice>(action->data().toInt())) {
        case LanguageChoice::kSystem:
          action->setText(tr("&System"));
          break;
        // Each language is named in itself, so it can be found in any.
        case LanguageChoice::kEnglish:
          action->setText(QStringLiteral("&English"));
          break;
        case LanguageChoice::kRussian:
          action->setText(QString::fromUtf8("&Русский"));
          break;
      }
    }
  }

  if (m_digitsMenu != nullptr) {
    m_digitsMenu->setTitle(tr("&Digits"));
    for (QAction* action : m_digitsMenu->actions()) {
      const bool full = static_cast<Digits>(action->data().toInt()) == Digits::kFull;
      action->setText(full ? tr("&Full precision") : tr("&6 significant digits"));
    }
  }

  for (const KeyInfo& info : kKeys) {
    QAbstractButton* key = m_keys[static_cast<std::size_t>(info.id)];
    if (key == nullptr) continue;
    key->setText(KeyText(info.caption));
  }
  UpdateKeyTexts();
  UpdateHint();
  if (m_modeKey != nullptr) m_modeKey->setText(QString::fromLatin1(State().ModeCaption()));

  const Language language = ApplicationLanguage();
  const bool changed = language != m_language;
  m_language = language;
  m_calc.SetMessageLanguage(language);
  // The line, the history and the pictures show the language's decimal
  // sign; ApplyLookNow draws them again.
  if (changed) ApplyLookNow();

  if (m_rangeLabel != nullptr) ShowRange();
  // The commands made in code rather than in the form.
  for (const auto& [action, text] : m_commandTexts) {
    if (action != nullptr) action->setText(tr(text));
  }
}

}  // namespace vrel
