#pragma once

#include <optional>
#include <string>

namespace hydro {

// The file dialogs of the windows; each remembers its last name and filter entry.
enum class FileDialog {
  SDlg,   // save a workbook
  ODlg,   // open a workbook
  SPDlg,  // save both chart pictures of the main window
  SD_2,   // save the picture of the flow-characteristics window
  SD_3,   // save the picture of the working-characteristics window
  SSDlg,  // save a station file
  OSDlg,  // open a station file
  ODDlg,  // open a day profile (workbook, .csv or station file)
  SRDlg,  // save the report (PDF)
  OLDlg,  // open a log of the station's actual operation (workbook or .csv)
};

struct FileDialogSettings {
  const char* title;
  const char* filter;  // "text|patterns|text|patterns..."
  bool save;
};
FileDialogSettings SettingsOf(FileDialog dialog);

struct FileChoice {
  std::string fileName;  // as typed or picked, no extension added
  int filterIndex = 1;   // the chosen entry of the filter, from 1
};

// The answers of a question with the buttons Yes, No and Cancel.
enum class Answer { Yes, No, Cancel };

// Message boxes and file dialogs. The windows show real ones; tests and the
// scenario runner answer them from a script.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // "Confirm", buttons Yes and No; true for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // "Confirm", buttons Yes, No and Cancel; closing the box is Cancel.
  virtual Answer AskYesNoCancel(const std::string& text) = 0;
  // "Information", button OK; the detail, when given, is shown below the text.
  virtual void Information(const std::string& text, const std::string& detail = {}) = 0;
  // The application's error report: error icon, OK, the application's title;
  // the detail, when given, is shown below the text.
  virtual void ErrorReport(const std::string& text, const std::string& detail = {}) = 0;
  // Shows a file dialog; nothing when the user cancels it.
  virtual std::optional<FileChoice> ChooseFile(FileDialog dialog) = 0;
  // The busy cursor of a workbook load.
  virtual void SetBusyCursor(bool busy) = 0;
};

// Shows the busy cursor for its lifetime: a workbook is read meanwhile.
class BusyCursor {
 public:
  explicit BusyCursor(Dialogs& dialogs) : dialogs_(dialogs) { dialogs_.SetBusyCursor(true); }
  ~BusyCursor() { dialogs_.SetBusyCursor(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  Dialogs& dialogs_;
};

}  // namespace hydro
