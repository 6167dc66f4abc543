// The interface language: View > Language (the system's, English or
// Russian), the translators it switches, and the change of language told to
// the rest of the window once, whichever way it came (the menu or the
// application's LanguageChange).
#pragma once

#include <QObject>

#include "entry/messages.h"
#include "ui/note_text.h"

class QMenu;

namespace vrel {

class Settings;

class LanguageController : public QObject {
  Q_OBJECT

 public:
  // The menu is added to viewMenu; nothing is switched before start().
  LanguageController(QMenu* viewMenu, Settings& settings, QObject* parent);

  // Switches to the stored choice.
  void start();
  // The application's language now, for a LanguageChange.
  void retranslate();
  Language language() const { return m_language; }

 signals:
  // After every switch or LanguageChange: every text goes to the language
  // (changed: another language than before).
  void languageChanged(Language language, bool changed);
  void note(const vrel::NoteText& text);

 private:
  QMenu* m_menu;
  Settings& m_settings;
  Language m_language = Language::kEnglish;
};

}  // namespace vrel
