#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.h"

namespace hydro::testing {

// Answers the windows' dialogs from queued answers and records what was shown.
// A question or file dialog with no answer queued fails the test (and gets No,
// or is cancelled); so do answers still queued when the object goes.
class ScriptedDialogs : public Dialogs {
 public:
  ~ScriptedDialogs() override;

  // Queued answers, used in order.
  void AnswerConfirm(bool yes) { confirms_.push_back(yes); }
  void AnswerYesNoCancel(Answer answer) { answers_.push_back(answer); }
  void ChooseFileName(std::string fileName, int filterIndex = 1) {
    files_.push_back(FileChoice{std::move(fileName), filterIndex});
  }
  void CancelFileDialog() { files_.push_back(std::nullopt); }

  struct InformationShown {
    std::string text;
    std::string detail;
  };

  // What was shown, in order.
  std::vector<std::string> questions;  // Confirm and AskYesNoCancel alike
  std::vector<InformationShown> informations;
  std::vector<std::string> errorReports;
  std::vector<std::string> errorDetails;  // one per error report, empty when none
  std::vector<FileDialog> fileDialogs;
  std::vector<bool> busyCursor;  // every change of the cursor

  bool Confirm(const std::string& text) override;
  Answer AskYesNoCancel(const std::string& text) override;
  void Information(const std::string& text, const std::string& detail) override;
  void ErrorReport(const std::string& text, const std::string& detail) override;
  std::optional<FileChoice> ChooseFile(FileDialog dialog) override;
  void SetBusyCursor(bool busy) override { busyCursor.push_back(busy); }

 private:
  std::deque<bool> confirms_;
  std::deque<Answer> answers_;
  std::deque<std::optional<FileChoice>> files_;
};

}  // namespace hydro::testing
