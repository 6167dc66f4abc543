#include "ui/calculator_app.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QMetaObject>
#include <QSocketNotifier>
#include <clocale>
#include <csignal>
#include <memory>

#include "ui/app_icon.h"
#include "ui/app_style.h"
#include "ui/first_paint_quitter.h"
#include "ui/main_window.h"
#include "vrel_version.h"

namespace vrel {

namespace {

// The two ends of the pipe from the SIGTERM handler to the event loop.
int g_termSocket[2] = {-1, -1};

void OnTerm(int) {
  // All a signal handler may do: the closing happens in the event loop.
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_termSocket[0], &byte, 1);
}

// SIGTERM (a logout, kill) closes the window as its close button does:
// open dialogs are closed first, then the window, so the history and the
// settings are saved.
std::unique_ptr<QSocketNotifier> CloseOnTerm(QWidget* window) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_termSocket) != 0) {
    return nullptr;
  }
  auto notifier = std::make_unique<QSocketNotifier>(g_termSocket[1], QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, window, [window] {
    char byte;
    while (::read(g_termSocket[1], &byte, 1) > 0) {
    }
    for (int i = 0; i < 16; ++i) {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->close()) break;
    }
    // Once the dialogs' own loops have ended.
    QMetaObject::invokeMethod(
        window, [window] { window->close(); }, Qt::QueuedConnection);
  });
  struct sigaction action {};
  action.sa_handler = OnTerm;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  return notifier;
}

}  // namespace

CalculatorApp::CalculatorApp(int& argc, char** argv) : QApplication(argc, argv) {
  // QApplication takes the number format from the environment; the
  // calculator reads and writes its numbers with a point.
  std::setlocale(LC_NUMERIC, "C");
  setOrganizationName(QString::fromLatin1(kSettingsOrganisation));
  setApplicationVersion(QStringLiteral(VREL_VERSION));
  // The application id: the desktop entry's name, the Wayland app id, the
  // icon's name.
  setDesktopFileName(QStringLiteral("org.tarvenic.Vrel"));
  setWindowIcon(AppIcon());
  // The style chosen for this application (the platform's, or -style).
  setStyle(new AppStyle(style()->name()));
}

int CalculatorApp::Run() {
  MainWindow window;
  FirstPaintQuitter quitter;
  quitter.watch(window.centralWidget());
  const std::unique_ptr<QSocketNotifier> term = CloseOnTerm(&window);
  window.show();
  exec();
  return 0;
}

}  // namespace vrel
