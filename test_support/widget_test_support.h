// Shared by the widget tests: one QApplication on the offscreen platform
// for the whole test program, with the settings redirected away from the
// user's own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <memory>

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
    QStandardPaths::setTestModeEnabled(true);
    // CTest runs test processes side by side: each gets settings of its own,
    // so one test's stored layout never leaks into another's start-up.
    m_settingsDir = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir->path());
  }
  void TearDown() override {
    m_app.reset();
    m_settingsDir.reset();
  }

 private:
  std::unique_ptr<QApplication> m_app;
  std::unique_ptr<QTemporaryDir> m_settingsDir;
};

inline const bool kQtAppRegistered =
    (::testing::AddGlobalTestEnvironment(new QtAppEnvironment), true);

}  // namespace vrel
