// The application: names its settings "Tarvenic" / the executable's base
// name, runs the calculator window and ends when it closes.
#pragma once

#include <QApplication>

namespace vrel {

class CCalcApp : public QApplication {
  Q_OBJECT

 public:
  CCalcApp(int& argc, char** argv);

  // Shows the calculator window and returns when it is closed.
  int Run();
};

}  // namespace vrel
