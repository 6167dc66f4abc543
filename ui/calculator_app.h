// The application: names its settings "Tarvenic" / the executable's base
// name, runs the calculator window and ends when it closes.
#pragma once

#include <QApplication>

namespace vrel {

class CalculatorApp : public QApplication {
  Q_OBJECT

 public:
  CalculatorApp(int& argc, char** argv);

  // Shows the calculator window and returns when it is closed.
  int Run();
};

}  // namespace vrel
