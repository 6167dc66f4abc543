// vrel-floor: the bare Qt Widgets window whole-process start-up is measured
// against (tools/startup_bench.py): a main window with two text boxes and
// twenty buttons, nothing else. It quits at its first paint under
// VREL_QUIT_AFTER_FIRST_PAINT, as vrel does, with the same Qt-only filter.
#include <QApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include "ui/first_paint_quitter.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto* central = new QWidget(&window);
  auto* column = new QVBoxLayout(central);
  column->addWidget(new QTextEdit(central));
  column->addWidget(new QTextEdit(central));
  auto* keypad = new QGridLayout;
  for (int i = 0; i < 20; ++i) {
    keypad->addWidget(new QPushButton(QString::number(i), central), i / 5, i % 5);
  }
  column->addLayout(keypad);
  window.setCentralWidget(central);
  vrel::FirstPaintQuitter quitter;
  quitter.watch(central);
  // VREL_FLOOR_SIZE=WxH opens it at another size (the calculator's, say),
  // to tell the cost of a window's area from the cost of its contents.
  int width = 0;
  int height = 0;
  if (const char* size = std::getenv("VREL_FLOOR_SIZE");
      size != nullptr && std::sscanf(size, "%dx%d", &width, &height) == 2) {
    window.resize(width, height);
  }
  window.show();
  return app.exec();
}
