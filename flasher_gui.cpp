// The program's entry: decodes the built-in image, then shows the window.
#include "fw.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  tervik::FW();
  QApplication app(argc, argv);
  QWidget root;
  root.setWindowTitle("Tervik - Прошивка рации");
  root.show();
  return app.exec();
}
