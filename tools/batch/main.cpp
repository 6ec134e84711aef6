// hydroload-batch: the forward and backward passes of the window from the
// command line, with the station's operating chart; see UsageText().
#include <QApplication>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "batch_session.h"
#include "command_line.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  hydro::batch::BatchOptions options;
  try {
    options = hydro::batch::ParseCommandLine(args);
  } catch (const hydro::batch::CommandLineError& e) {
    std::cerr << "hydroload-batch: " << e.what() << '\n';
    return hydro::batch::kExitBadArguments;
  }
  if (options.help) {
    std::cout << hydro::batch::UsageText();
    return hydro::batch::kExitDone;
  }
  // Pictures and the report are drawn without a display, whatever the
  // environment says.
  std::unique_ptr<QApplication> app;
  if (!options.picture.empty() || !options.schedulePicture.empty() || !options.report.empty() ||
      !options.actualPicture.empty()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A batch run has no session folder to miss: that notice is not an error.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
      if (!message.startsWith(QStringLiteral("QStandardPaths:")))
        std::cerr << message.toStdString() << '\n';
    });
    app = std::make_unique<QApplication>(argc, argv);
  }
  return hydro::batch::RunBatch(options, std::cout, std::cerr);
}
