#pragma once

#include <functional>

#include "app/dialogs.h"
#include "charts/chart.h"
#include "charts/chart_image_export.h"
#include "charts/chart_window.h"

namespace hydro {

// The main window's picture command: after the dialog SPDlg, flowChart goes to
// the chosen name with "_1" and workingChart with "_2" before the extension
// (ChartImageName). Nothing is written when the dialog is cancelled, the name
// is empty or the user declines to replace existing files; when the first file
// fails the second is not written.
void SaveMainChartImages(Dialogs& dialogs, ChartPictures& pictures, const Chart& flowChart,
                         const Chart& workingChart);

// A chart window's picture command, with its own dialog (SD_2 or SD_3).
void SaveWindowChartImage(Dialogs& dialogs, FileDialog dialog, ChartPictures& pictures,
                          const Chart& chart);

// The save dialog of a chart window: SD_2 for the flow characteristics, SD_3
// for the working ones.
FileDialog SaveDialogOf(const TChartWindow& window);

// The picture button of a chart window: its chart through its own dialog.
// The chart is drawn from the results, so `requireCurrent` (the window's
// TForm1::RequireCurrentView) refuses it, before any dialog, once it is older
// than the inputs or the last pass.
void SpeedButton1Click(const TChartWindow& window, const std::function<void()>& requireCurrent,
                       Dialogs& dialogs, ChartPictures& pictures);

}  // namespace hydro
