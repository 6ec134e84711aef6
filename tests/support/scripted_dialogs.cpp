/*
 * Answers the dialogs from three queues, one per kind of question, popping each front entry as it
 * is used. Every question and file dialog is recorded before its queue is checked, so even an
 * unexpected one shows in the lists. An empty queue adds a failure and returns false, Cancel or no
 * file.
 */
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace hydro::testing {

ScriptedDialogs::~ScriptedDialogs() {
  // Answers still queued mean the code asked fewer questions than the test expected; each queue is
  // reported on its own.
  EXPECT_TRUE(confirms_.empty()) << confirms_.size() << " answer(s) to questions never asked";
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " three-way answer(s) never used";
  EXPECT_TRUE(files_.empty()) << files_.size() << " file dialog answer(s) never used";
}

bool ScriptedDialogs::Confirm(const std::string& text) {
  questions.push_back(text);
  if (confirms_.empty()) {
    ADD_FAILURE() << "unexpected question: " << text;
    return false;
  }
  const bool yes = confirms_.front();
  confirms_.pop_front();
  return yes;
}

Answer ScriptedDialogs::AskYesNoCancel(const std::string& text) {
  questions.push_back(text);
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected question: " << text;
    return Answer::Cancel;
  }
  const Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

void ScriptedDialogs::Information(const std::string& text, const std::string& detail) {
  informations.push_back({text, detail});
}

void ScriptedDialogs::ErrorReport(const std::string& text, const std::string& detail) {
  errorReports.push_back(text);
  errorDetails.push_back(detail);
}

std::optional<FileChoice> ScriptedDialogs::ChooseFile(FileDialog dialog) {
  fileDialogs.push_back(dialog);
  // A queued CancelFileDialog is a nullopt entry, not an empty queue, so it cancels the dialog
  // without a failure.
  if (files_.empty()) {
    ADD_FAILURE() << "unexpected file dialog: " << SettingsOf(dialog).title;
    return std::nullopt;
  }
  std::optional<FileChoice> choice = std::move(files_.front());
  files_.pop_front();
  return choice;
}

}  // namespace hydro::testing
