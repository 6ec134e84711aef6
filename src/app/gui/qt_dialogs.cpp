/*
 * Qt forms of the application's dialogs: message boxes for confirming, a yes/no/cancel question,
 * information and errors, file dialogs made once per kind and reused, and a busy cursor. Each
 * modal call runs beforeModal_ first when it is set. File dialogs start in a folder stored in the
 * settings under one of two keys and store the chosen file's folder back after each accepted
 * choice.
 */
#include "app/gui/qt_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace hydro {

// Turns "shown|patterns|shown|patterns…" into Qt filter entries. Example: "Workbooks
// (*.xlsx)|*.xlsx;*.xls" gives "Workbooks (*.xlsx *.xls)"; a trailing part without its pair is
// dropped by the loop test.
QStringList NameFilters(const char* filter) {
  const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // Qt reads the patterns from the brackets of the shown text; keep the
    // shown text and give it exactly the filter's patterns.
    QString shown = parts[i];
    const qsizetype bracket = shown.lastIndexOf(QLatin1Char('('));
    if (bracket >= 0) shown = shown.left(bracket).trimmed();
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    entries << QStringLiteral("%1 (%2)").arg(shown, patterns);
  }
  return entries;
}

// SDlg and ODlg share one remembered folder; every other dialog shares the second.
std::string FolderKey(FileDialog dialog) {
  return dialog == FileDialog::SDlg || dialog == FileDialog::ODlg ? "folders/workbooks"
                                                                  : "folders/pictures";
}

QtDialogs::QtDialogs(QString applicationTitle, std::function<void()> beforeModal,
                     SettingsStore& settings)
    : settings_(settings),
      title_(std::move(applicationTitle)),
      beforeModal_(std::move(beforeModal)) {}

bool QtDialogs::Confirm(const std::string& text) {
  if (beforeModal_) beforeModal_();
  // Yes is the default button, so Enter confirms.
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

Answer QtDialogs::AskYesNoCancel(const std::string& text) {
  if (beforeModal_) beforeModal_();
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
  box.setDefaultButton(QMessageBox::Yes);
  // Escape picks Cancel, and the default branch turns any other result into Cancel as well.
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

void QtDialogs::Information(const std::string& text, const std::string& detail) {
  if (beforeModal_) beforeModal_();
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                  QString::fromStdString(text), QMessageBox::Ok, parent_);
  if (!detail.empty()) box.setInformativeText(QString::fromStdString(detail));
  box.exec();
}

void QtDialogs::ErrorReport(const std::string& text, const std::string& detail) {
  if (beforeModal_) beforeModal_();
  QMessageBox box(QMessageBox::Critical, title_, QString::fromStdString(text), QMessageBox::Ok,
                  parent_);
  if (!detail.empty()) box.setInformativeText(QString::fromStdString(detail));
  box.exec();
}

QFileDialog& QtDialogs::DialogFor(FileDialog dialog) {
  // A reference into the map, so the new dialog is stored by assigning d; each kind is built once
  // and later calls get the same object.
  QFileDialog*& d = fileDialogs_[dialog];
  if (d == nullptr) {
    const FileDialogSettings settings = SettingsOf(dialog);
    d = new QFileDialog(parent_, QString::fromUtf8(settings.title));
    d->setOption(QFileDialog::DontUseNativeDialog);
    // The dialog itself never asks about overwriting an existing file.
    d->setOption(QFileDialog::DontConfirmOverwrite);
    d->setAcceptMode(settings.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An opened name need not exist: opening it is the command's affair.
    d->setFileMode(QFileDialog::AnyFile);
    d->setNameFilters(NameFilters(settings.filter));
    d->setSizeGripEnabled(true);
    const QString folder = QString::fromStdString(settings_.Value(FolderKey(dialog)));
    // The stored folder is used only while it still exists; otherwise Qt's default folder stays.
    if (!folder.isEmpty() && QDir(folder).exists()) d->setDirectory(folder);
  }
  return *d;
}

std::optional<FileChoice> QtDialogs::ChooseFile(FileDialog dialog) {
  if (beforeModal_) beforeModal_();
  QFileDialog& d = DialogFor(dialog);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = d.selectedFiles();
  FileChoice choice;
  choice.fileName = files.isEmpty() ? std::string() : files.front().toStdString();
  // filterIndex counts from 1; an entry not found gives -1+1=0, which is raised to 1.
  choice.filterIndex = static_cast<int>(d.nameFilters().indexOf(d.selectedNameFilter())) + 1;
  if (choice.filterIndex < 1) choice.filterIndex = 1;
  // Offered again at the next opening, with the entry chosen now; the
  // folder also at the next session.
  if (!files.isEmpty()) {
    // The reused dialog reopens on the same name, and the folder is saved for later sessions.
    d.selectFile(files.front());
    settings_.SetValue(FolderKey(dialog), QFileInfo(files.front()).absolutePath().toStdString());
  }
  return choice;
}

void QtDialogs::SetBusyCursor(bool busy) {
  // Override cursors stack in Qt, so busy_ keeps each set paired with exactly one restore, however
  // often the same state is asked for.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace hydro
