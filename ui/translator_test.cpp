// The interface language: the locale's and the stored choice, and the
// translators put on the application and taken off again.
#include "ui/translator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include "test_support/widget_test_support.h"
#include "ui/settings.h"
#include "ui/settings_guard.h"

namespace vrel {
namespace {

// ru_UA and uk_UA show that the language decides, not the country, and the C locale falls to
// English.
TEST(TranslatorTest, RussianLocalesGiveRussianEveryOtherEnglish) {
  const struct {
    const char* locale;
    Language language;
  } cases[] = {
      {"ru_RU", Language::kRussian}, {"ru", Language::kRussian},    {"ru_UA", Language::kRussian},
      {"en_US", Language::kEnglish}, {"de_DE", Language::kEnglish}, {"uk_UA", Language::kEnglish},
      {"C", Language::kEnglish},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageOfLocale(QLocale(QString::fromLatin1(c.locale))), c.language) << c.locale;
  }
  // kSystem is checked against the running system's locale, so this holds on any machine.
  EXPECT_EQ(Resolve(LanguageChoice::kSystem), LanguageOfLocale(QLocale::system()));
  EXPECT_EQ(Resolve(LanguageChoice::kEnglish), Language::kEnglish);
  EXPECT_EQ(Resolve(LanguageChoice::kRussian), Language::kRussian);
}

TEST(TranslatorTest, ChoiceIsStoredAndUnknownTextsMeanTheSystem) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("vrel.conf"));
  SettingsGuard settings(path);
  EXPECT_EQ(ReadLanguageChoice(settings), LanguageChoice::kSystem);  // nothing stored
  for (LanguageChoice choice :
       {LanguageChoice::kRussian, LanguageChoice::kEnglish, LanguageChoice::kSystem}) {
    WriteLanguageChoice(settings, choice);
    // Each read goes through a fresh guard on the same path, so the choice is checked as stored in
    // the file.
    EXPECT_EQ(ReadLanguageChoice(SettingsGuard(path)), choice);
  }
  WriteLanguageChoice(settings, LanguageChoice::kRussian);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The raw file shows that the stored text is the short name from LanguageChoiceName.
  EXPECT_TRUE(file.readAll().contains("Language=ru")) << "next to Interface/Version";

  const struct {
    const char* text;
    LanguageChoice choice;
  } names[] = {
      {"en", LanguageChoice::kEnglish},     {"ru", LanguageChoice::kRussian},
      {" RU ", LanguageChoice::kRussian},   {"system", LanguageChoice::kSystem},
      {"", LanguageChoice::kSystem},        {"de", LanguageChoice::kSystem},
      {"russian", LanguageChoice::kSystem},
  };
  for (const auto& n : names) {
    // The raw text is written directly, so LanguageChoiceOfName meets untrimmed, upper-case, empty
    // and unknown names. " RU " trims and lowers to "ru", while "russian" and "de" fall back to
    // kSystem.
    SettingsGuard(path).SetValue(QString::fromLatin1(Settings::kLanguageKey),
                                 QString::fromLatin1(n.text));
    EXPECT_EQ(ReadLanguageChoice(SettingsGuard(path)), n.choice) << n.text;
  }
}

TEST(TranslatorTest, RussianInstallsOursAndQtsAndEnglishTakesThemOff) {
  const auto translate = [](const char* context, const char* text) {
    return QCoreApplication::translate(context, text);
  };
  const auto translators = [] {
    // Counts the QTranslator children of the application, which is where Install parents its
    // translators.
    return QCoreApplication::instance()->findChildren<QTranslator*>().size();
  };
  // Starting from English removes our translators if an earlier test left Russian in effect, so
  // before counts only the other translators.
  ASSERT_TRUE(SetApplicationLanguage(Language::kEnglish));
  const auto before = translators();

  ASSERT_TRUE(SetApplicationLanguage(Language::kRussian));
  EXPECT_EQ(ApplicationLanguage(), Language::kRussian);
  EXPECT_EQ(translate("MainWindow", "&File"), QString::fromUtf8("&Файл"));
  EXPECT_EQ(translate("Keys", "Clear"), QString::fromUtf8("Очистить"));
  // Passes only where Qt's Russian translations sit in QLibraryInfo's TranslationsPath.
  EXPECT_EQ(translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена")) << "qtbase_ru";
  // Asked again, nothing more is installed.
  ASSERT_TRUE(SetApplicationLanguage(Language::kRussian));
  // The two added are ours and qtbase_ru. The repeated call returns early in Install because
  // Russian is already in effect.
  EXPECT_EQ(translators(), before + 2);

  ASSERT_TRUE(SetApplicationLanguage(Language::kEnglish));
  EXPECT_EQ(ApplicationLanguage(), Language::kEnglish);
  EXPECT_EQ(translate("MainWindow", "&File"), QStringLiteral("&File"));
  EXPECT_EQ(translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
  // English deletes both translators, so the count is back at the baseline.
  EXPECT_EQ(translators(), before);
}

}  // namespace
}  // namespace vrel
