#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

#include "app/cli/command_line.h"
#include "app/form1.h"
#include "app/gui/chart_window_widget.h"
#include "app/gui/form1_view.h"
#include "app/gui/qt_dialogs.h"
#include "app/gui/qt_progress.h"
#include "app/gui/qt_settings.h"
#include "app/gui/system_clock.h"
#include "app/station_recovery.h"
#include "charts/gui/chart_bitmap.h"

int main(int argc, char* argv[]) {
  if (const std::optional<int> exitCode = hydro::AnswerInformationOptions(argc, argv)) {
    return *exitCode;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("hydroload"));
  // Lets the desktop match the window with its menu entry and icon.
  QApplication::setDesktopFileName(QStringLiteral("hydroload"));
  // The chart windows only hide when closed; the main window ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  // Standard buttons and file dialogs in Russian, as the rest of the window.
  hydro::InstallQtTranslations();
  hydro::QtSettingsStore settings;

  hydro::Form1View* view = nullptr;
  hydro::QtDialogs dialogs(
      QString::fromUtf8(hydro::kApplicationTitle),
      [&view] {
        if (view != nullptr) view->Refresh();
      },
      settings);
  hydro::SystemClock clock;
  hydro::ChartPictureWriter pictures;  // the main window adds its charts
  hydro::QtProgress progress([&view](bool running) {
    if (view != nullptr) view->SetLongCommandRunning(running);
  });
  hydro::TForm1 form1(dialogs, clock, pictures, progress);
  hydro::Form1View mainWindow(form1, pictures);
  view = &mainWindow;
  dialogs.SetParentWindow(&mainWindow);
  progress.SetParentWindow(&mainWindow);
  // The chart windows come next, hidden until their buttons open them.
  // Their pictures are refused, and they are marked, once older than the
  // inputs or the last pass.
  const auto freshness = [&form1](hydro::View view) {
    return hydro::ChartWindowWidget::Freshness{[&form1, view] { form1.RequireCurrentView(view); },
                                               [&form1, view] { return form1.ViewMarkNow(view); }};
  };
  hydro::ChartWindowWidget form2(form1.FORM2, dialogs, freshness(hydro::View::FlowWindow));
  hydro::ChartWindowWidget form3(form1.FORM3, dialogs, freshness(hydro::View::WorkingWindow));
  for (hydro::ChartWindowWidget* window : {&form2, &form3})
    QObject::connect(&mainWindow, &hydro::Form1View::Refreshed, window,
                     &hydro::ChartWindowWidget::RefreshMark);
  // The unsaved station is copied a few seconds after a change, offered back
  // after a crash, and removed by a clean close.
  hydro::StationRecovery recovery(
      form1, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
  QObject::connect(&mainWindow, &hydro::Form1View::Closed, &app, [&recovery, &app] {
    recovery.Remove();
    app.quit();
  });
  QTimer recoveryTimer;
  QObject::connect(&recoveryTimer, &QTimer::timeout, [&recovery] {
    // Not while a dialog or a long command has the window: its inputs may be
    // half-changed then.
    if (QApplication::activeModalWidget() != nullptr) return;
    try {
      recovery.Keep();
    } catch (const std::exception&) {
      // A copy that cannot be written is tried again at the next tick; the
      // user's work goes on.
    }
  });
  recoveryTimer.start(3000);

  // The window shows with its first page, whose show handler writes the
  // input tables' headings.
  mainWindow.Dispatch([&form1] { form1.Start(); });
  mainWindow.show();
  mainWindow.Dispatch([&recovery] { recovery.OfferAtStart(); });
  return app.exec();
}
