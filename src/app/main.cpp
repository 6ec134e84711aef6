#include <QApplication>

#include "app/form1.h"
#include "app/gui/form1_view.h"
#include "app/gui/qt_dialogs.h"
#include "app/gui/system_clock.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("hydroload"));

  hydro::Form1View* view = nullptr;
  hydro::QtDialogs dialogs(QString::fromUtf8(hydro::kApplicationTitle), [&view] {
    if (view != nullptr) view->Refresh();
  });
  hydro::SystemClock clock;
  hydro::TForm1 form1(dialogs, clock);
  hydro::Form1View mainWindow(form1);
  view = &mainWindow;
  dialogs.SetParentWindow(&mainWindow);

  // The window shows with its first page, whose show handler writes the
  // input tables' headings.
  mainWindow.Dispatch([&form1] { form1.Start(); });
  mainWindow.show();
  return app.exec();
}
