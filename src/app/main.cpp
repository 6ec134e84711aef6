#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Распределение нагрузки между агрегатами ГЭС"));
  window.resize(1288, 647);
  window.show();
  return app.exec();
}
