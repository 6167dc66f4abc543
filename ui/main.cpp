#include "ui/calc_app.h"

int main(int argc, char** argv) {
  vrel::CCalcApp app(argc, argv);
  return app.Run();
}
