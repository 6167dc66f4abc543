// The interface language: English or Russian, chosen by the user's locale
// unless the user picked one (Settings::kLanguageKey), and put into
// effect by Qt's translators on the running application.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

#include "entry/messages.h"

namespace vrel {

class SettingsGuard;

// Our translation of language, among the resources (none for English: the
// source texts are English).
inline constexpr const char* kRussianTranslation = ":/i18n/vrel_ru.qm";

// What the user asked for: the system's language or one of ours.
enum class LanguageChoice { kSystem, kEnglish, kRussian };

// Russian for a Russian locale, English for every other.
Language LanguageOfLocale(const QLocale& locale);
// The language of QLocale::system().
Language SystemLanguage();
Language Resolve(LanguageChoice choice);

// The setting's text ("en", "ru", or none for the system) and back; an
// unknown text reads as the system's choice.
QString LanguageChoiceName(LanguageChoice choice);
LanguageChoice LanguageChoiceOfName(const QString& name);

// The stored choice (kSystem when none or an unknown one is stored), and
// storing one (kSystem removes the language from the settings file's
// concern: it is stored as an empty text).
LanguageChoice ReadLanguageChoice(const SettingsGuard& settings);
void WriteLanguageChoice(SettingsGuard& settings, LanguageChoice choice);

// Puts language into effect on the running application: installs our
// translator and Qt's own (qtbase) for Russian, removes them for English.
// Every widget then gets a LanguageChange event (posted). Does nothing when
// the language is already in effect. Returns false when our Russian
// translation could not be loaded: English stays then.
bool SetApplicationLanguage(Language language);
// The language in effect on the application (English until set).
Language ApplicationLanguage();

}  // namespace vrel
