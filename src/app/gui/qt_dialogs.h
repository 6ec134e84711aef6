#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "app/dialogs.h"
#include "app/settings_store.h"

namespace hydro {

// The real message boxes and file dialogs. Before any of them opens, the
// windows are brought up to date, since the box runs its own event loop and
// the screen repaints meanwhile. A file dialog first opens in the folder used
// last (kept in `settings` between sessions: FolderKey).
class QtDialogs : public Dialogs {
 public:
  QtDialogs(QString applicationTitle, std::function<void()> beforeModal, SettingsStore& settings);

  void SetParentWindow(QWidget* parent) { parent_ = parent; }

  bool Confirm(const std::string& text) override;
  Answer AskYesNoCancel(const std::string& text) override;
  void Information(const std::string& text, const std::string& detail) override;
  void ErrorReport(const std::string& text, const std::string& detail) override;
  std::optional<FileChoice> ChooseFile(FileDialog dialog) override;
  void SetBusyCursor(bool busy) override;

 private:
  QFileDialog& DialogFor(FileDialog dialog);

  SettingsStore& settings_;
  QString title_;
  std::function<void()> beforeModal_;
  QPointer<QWidget> parent_;
  std::map<FileDialog, QFileDialog*> fileDialogs_;
  bool busy_ = false;
};

// The settings key of the folder a file dialog used last: workbooks share one,
// pictures another.
std::string FolderKey(FileDialog dialog);

// The filter entries of a "text|patterns|text|patterns" filter, as Qt writes them.
QStringList NameFilters(const char* filter);

}  // namespace hydro
