#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>

#include "app/progress.h"

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace hydro {

// The caption of the stop button and the step shown once it was pressed.
inline constexpr const char* kCancelCaption = "Отмена";
inline constexpr const char* kStoppingText = "Прерывание…";

// When the progress window shows, and how often a command on the user-interface
// thread lets the event loop run.
struct ProgressTiming {
  std::chrono::milliseconds showAfter{500};
  std::chrono::milliseconds pumpEvery{40};
};

// The progress window on screen: a modal dialog over the main window, shown
// once a command has run `showAfter`, with the step, a bar and "Отмена".
//
// A command that reports from the user-interface thread (the forward pass)
// keeps working on the model there; each report lets the event loop run for a
// moment (at most every `pumpEvery`) so that the window paints and takes the
// click. The dialog is modal, so no command of the windows can run meanwhile;
// `onRunning` tells the main window to run nothing but its clock until the
// command ends. Work that touches nothing the windows show (a store) runs on
// a thread of its own while this thread waits in the event loop; its reports
// are only noted and shown by this thread.
class QtProgress : public Progress {
 public:
  using Timing = ProgressTiming;
  explicit QtProgress(std::function<void(bool running)> onRunning, Timing timing = {});
  ~QtProgress() override;

  void SetParentWindow(QWidget* parent) { parent_ = parent; }
  void SetTiming(Timing timing) { timing_ = timing; }

  void Begin(const std::string& title) override;
  bool Report(const std::string& step, double done) override;
  void RunAside(const std::function<void()>& work) override;
  void End() override;

  // The window while it is shown, for tests; null otherwise.
  QDialog* Window() const { return window_; }

 private:
  bool OnThisThread() const;
  void Note(const std::string& step, double done);
  // Shows the window when it is time, and what was noted last.
  void ShowNoted();
  void Cancel();

  std::function<void(bool)> onRunning_;
  Timing timing_;
  QPointer<QWidget> parent_;
  QString title_;
  QElapsedTimer running_;
  qint64 lastPump_ = 0;
  std::atomic<bool> cancelled_{false};

  std::mutex noted_mutex_;  // the step and part noted by the last report
  std::string notedStep_;
  double notedDone_ = 0;

  QDialog* window_ = nullptr;
  QLabel* step_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace hydro
