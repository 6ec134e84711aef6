#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/dialogs.h"

namespace hydro::batch {

// The window's dialogs answered by the program: every question gets Yes, a
// file dialog the name given on the command line for it (cancelled when there
// is none), and what the window shows is kept for the caller to print.
class BatchDialogs : public Dialogs {
 public:
  void SetFile(FileDialog dialog, FileChoice choice) { files_[dialog] = std::move(choice); }

  struct Shown {
    std::string text;
    std::string detail;
  };
  std::vector<Shown> informations;
  std::vector<Shown> errorReports;

  bool Confirm(const std::string& text) override;
  // Whether to save the station first: No, a batch run keeps no station.
  Answer AskYesNoCancel(const std::string&) override { return Answer::No; }
  void Information(const std::string& text, const std::string& detail) override;
  void ErrorReport(const std::string& text, const std::string& detail) override;
  std::optional<FileChoice> ChooseFile(FileDialog dialog) override;
  void SetBusyCursor(bool) override {}

 private:
  std::map<FileDialog, FileChoice> files_;
};

}  // namespace hydro::batch
