// vrel: the calculator window. --help and --version answer without a
// display, and with no display to reach the program says so and ends with
// status 1 instead of Qt's abort.
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ui/calculator_app.h"
#include "vrel_version.h"

namespace {

constexpr const char* kHelp =
    "Usage: vrel [OPTION]...\n"
    "Vrel, the calculator for operations of real rank: opens the calculator window.\n"
    "\n"
    "  -h, --help         print this help and exit\n"
    "  -v, --version      print the version and exit\n"
    "\n"
    "Qt's own options apply as well, among them:\n"
    "  -platform NAME     the window system: xcb, wayland, offscreen\n"
    "  -display NAME      the X display to use instead of $DISPLAY\n"
    "  -style NAME        the widget style, such as Fusion\n"
    "  -reverse           lay the window out from right to left\n"
    "\n"
    "Exit status: 0 when the window is closed, 1 when there is no display to\n"
    "show it on (or this text cannot be written), 2 for an unknown option.\n"
    "vrel-keys runs the same calculator from the command line, without a window.\n";

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// The value of a Qt option given as "-name value" or "--name value".
const char* OptionValue(int argc, char** argv, std::string_view name) {
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.substr(0, 2) == "--") arg.remove_prefix(1);
    if (arg.substr(1) == name && arg[0] == '-') return argv[i + 1];
  }
  return nullptr;
}

// Why the window cannot be shown, or empty when it can (as far as can be
// told before Qt loads its platform plugin, without a connection of our
// own: that would cost a second start of the X connection; a display that
// cannot be reached is told from Qt's own attempt, HoldStartMessage). Only
// the X11 platform is checked: it is the one Qt falls back to, and it
// aborts the process when its display is missing.
std::string MissingDisplay(int argc, char** argv) {
  const char* platform = OptionValue(argc, argv, "platform");
  if (platform == nullptr) platform = Env("QT_QPA_PLATFORM");
  if (platform != nullptr) {
    if (std::string_view(platform).substr(0, 3) != "xcb") return {};
  } else if (Env("WAYLAND_DISPLAY") != nullptr) {
    return {};
  }
  const char* display = OptionValue(argc, argv, "display");
  if (display == nullptr) display = Env("DISPLAY");
  if (display == nullptr) return "DISPLAY is not set";
  return {};
}

// While the window system starts, Qt's messages are held back: a platform
// plugin that cannot start (none loaded, no display reachable, no
// compositor, an X connection lost in a race) ends in a fatal message that
// would abort the process with advice to reinstall. It becomes one line and
// status 1 instead; when the start succeeds the held messages go out as usual.
struct HeldMessage {
  QtMsgType type;
  std::string file, function, category;
  int line;
  QString text;
};
std::vector<HeldMessage> g_heldMessages;
QtMessageHandler g_qtHandler = nullptr;

// One line on standard error: there is no `what` to show the window on.
void SayNoWindow(const char* what, const std::string& why) {
  std::fprintf(stderr, "vrel: no %s to show the window on (%s); vrel-keys works without one\n",
               what, why.c_str());
  std::fflush(stderr);
}

std::string OneLine(const QString& text) {
  QString line = text.simplified();
  while (line.endsWith(QLatin1Char('.'))) line.chop(1);
  return line.toStdString();
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // The first warning names the cause ("could not connect to display",
    // "Could not find the Qt platform plugin"); the fatal text is generic.
    QString cause = text.section(QLatin1Char('\n'), 0, 0);
    for (const HeldMessage& held : g_heldMessages) {
      if (held.type != QtDebugMsg && held.type != QtInfoMsg) {
        cause = held.text;
        break;
      }
    }
    // The X display named could not be reached: that is a missing display.
    static const QString kNoConnection = QStringLiteral("could not connect to display");
    if (cause.startsWith(kNoConnection)) {
      const QString display = cause.mid(kNoConnection.size()).trimmed();
      SayNoWindow("display", "display " + OneLine(display) + " cannot be reached");
    } else {
      SayNoWindow("window system", OneLine(cause));
    }
    std::_Exit(1);
  }
  const auto copy = [](const char* text) { return std::string(text != nullptr ? text : ""); };
  g_heldMessages.push_back({type, copy(context.file), copy(context.function),
                            copy(context.category), context.line, text});
}

void ReleaseStartMessages() {
  qInstallMessageHandler(g_qtHandler);
  for (const HeldMessage& held : g_heldMessages) {
    const QMessageLogContext context(held.file.c_str(), held.line, held.function.c_str(),
                                     held.category.c_str());
    if (g_qtHandler != nullptr) {
      g_qtHandler(held.type, context, held.text);
    } else {
      std::fprintf(stderr, "%s\n", held.text.toLocal8Bit().constData());
    }
  }
  g_heldMessages.clear();
}

// Prints text on standard output; 1 with a message when it could not be
// written (a full disk, a closed pipe), 0 otherwise.
int Print(const char* text) {
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "vrel: cannot write the output: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") return Print(kHelp);
    if (arg == "--version" || arg == "-v") return Print("vrel " VREL_VERSION "\n");
  }

  const std::string missing = MissingDisplay(argc, argv);
  if (!missing.empty()) {
    SayNoWindow("display", missing);
    return 1;
  }

  g_qtHandler = qInstallMessageHandler(HoldStartMessage);
  vrel::CalculatorApp app(argc, argv);
  ReleaseStartMessages();
  // Qt has taken its own options out of argv; whatever is left is unknown.
  if (argc > 1) {
    std::fprintf(stderr, "vrel: unknown option '%s'\nTry 'vrel --help' for more information.\n",
                 argv[1]);
    return 2;
  }
  return app.Run();
}
