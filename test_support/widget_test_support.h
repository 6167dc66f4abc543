// Shared by the widget tests: one QApplication on the offscreen platform
// for the whole test program, with the settings redirected away from the
// user's own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <memory>
#include <utility>

#include "ui/equals_runner.h"
#include "ui/settings.h"
#include "ui/settings_guard.h"

namespace vrel {

class QtAppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<QApplication>(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // Keys land as if "=" were done at once, however loaded the machine;
    // the tests of a long "=" set the window's own wait.
    vrel::EqualsRunner::SetQuickWait(60000);
    QStandardPaths::setTestModeEnabled(true);
    // CTest runs test processes side by side: each gets settings of its own,
    // so one test's stored layout never leaks into another's start-up.
    m_settingsDir = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir->path());
    // And data of its own (the kept history): QStandardPaths' test mode
    // keeps it under $HOME/.qttest.
    m_homeDir = std::make_unique<QTemporaryDir>();
    qputenv("HOME", QFile::encodeName(m_homeDir->path()));
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDataFolder(m_homeDir->path()));
  }
  void TearDown() override {
    m_app.reset();
    m_settingsDir.reset();
    m_homeDir.reset();
  }

 private:
  // Every test starts without the data an earlier one left.
  class FreshDataFolder : public ::testing::EmptyTestEventListener {
   public:
    explicit FreshDataFolder(QString home) : m_home(std::move(home)) {}
    void OnTestStart(const ::testing::TestInfo&) override {
      const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
      // Never anything outside the private home.
      if (!m_home.isEmpty() && data.startsWith(m_home + QLatin1Char('/')))
        QDir(data).removeRecursively();
      // The window tests read the line and the history as the model writes
      // them, in the classic look; the brackets (on by default) are tested
      // where this is taken away again.
      QSettings(QString::fromLatin1(kSettingsOrganisation), QCoreApplication::applicationName())
          .setValue(QString::fromLatin1(Settings::kBracketsKey), false);
    }

   private:
    QString m_home;
  };

  std::unique_ptr<QApplication> m_app;
  std::unique_ptr<QTemporaryDir> m_settingsDir;
  std::unique_ptr<QTemporaryDir> m_homeDir;
};

inline const bool kQtAppRegistered =
    (::testing::AddGlobalTestEnvironment(new QtAppEnvironment), true);

}  // namespace vrel
