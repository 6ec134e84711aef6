#include <QApplication>

#include "app/form1.h"
#include "app/gui/chart_window_widget.h"
#include "app/gui/form1_view.h"
#include "app/gui/qt_dialogs.h"
#include "app/gui/system_clock.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("hydroload"));
  // The chart windows only hide when closed; the main window ends the program.
  QApplication::setQuitOnLastWindowClosed(false);

  hydro::Form1View* view = nullptr;
  hydro::QtDialogs dialogs(QString::fromUtf8(hydro::kApplicationTitle), [&view] {
    if (view != nullptr) view->Refresh();
  });
  hydro::SystemClock clock;
  hydro::TForm1 form1(dialogs, clock);
  hydro::Form1View mainWindow(form1);
  view = &mainWindow;
  dialogs.SetParentWindow(&mainWindow);
  // The chart windows come next, hidden until their buttons open them.
  hydro::ChartWindowWidget form2(form1.FORM2, dialogs);
  hydro::ChartWindowWidget form3(form1.FORM3, dialogs);
  QObject::connect(&mainWindow, &hydro::Form1View::Closed, &app, &QApplication::quit);

  // The window shows with its first page, whose show handler writes the
  // input tables' headings.
  mainWindow.Dispatch([&form1] { form1.Start(); });
  mainWindow.show();
  return app.exec();
}
