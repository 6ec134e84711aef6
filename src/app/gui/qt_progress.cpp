/*
 * Runs the progress window for one command at a time. Begin restarts the clock and clears the stop
 * flag. Report, or a worker's notes, records the step and the fraction done. ShowNoted creates the
 * modal window once showAfter has passed and paints the last noted values, and End destroys the
 * window. A report from another thread only goes through Note under the mutex, and the
 * user-interface thread reads it back in ShowNoted. Cancel sets an atomic flag that every Report
 * returns negated, so the command itself decides where to stop.
 */
#include "app/gui/qt_progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <thread>

namespace hydro {
namespace {

// The bar's range: a fraction done of 0.25 shows as the value 250.
constexpr int kBarSteps = 1000;
constexpr int kWindowWidth = 360;

// Closing the window or pressing Escape asks for a stop, as "Отмена" does;
// the window goes only when its command ends.
class ProgressWindow : public QDialog {
 public:
  ProgressWindow(QWidget* parent, std::function<void()> stop)
      : QDialog(parent), stop_(std::move(stop)) {}

 protected:
  // Escape reaches reject; overriding it keeps QDialog from hiding the window, so Escape only asks
  // for the stop.
  void reject() override { stop_(); }
  void closeEvent(QCloseEvent* event) override {
    // Ignoring the event keeps the window open until End deletes it.
    event->ignore();
    stop_();
  }

 private:
  std::function<void()> stop_;
};

}  // namespace

QtProgress::QtProgress(std::function<void(bool running)> onRunning, Timing timing)
    : onRunning_(std::move(onRunning)), timing_(timing) {}

QtProgress::~QtProgress() {
  delete window_;
}

// True on the thread that owns the application object, the only thread on which the widgets are
// touched here.
bool QtProgress::OnThisThread() const {
  return QThread::currentThread() == QCoreApplication::instance()->thread();
}

void QtProgress::Begin(const std::string& title) {
  title_ = QString::fromStdString(title);
  cancelled_ = false;
  // Clears the step and fraction left by the previous command before a window can show them.
  Note({}, 0);
  running_.start();
  // With zero, the first report after showAfter pumps at once.
  lastPump_ = 0;
  if (onRunning_) onRunning_(true);
}

void QtProgress::Note(const std::string& step, double done) {
  const std::lock_guard<std::mutex> lock(noted_mutex_);
  notedStep_ = step;
  notedDone_ = done;
}

bool QtProgress::Report(const std::string& step, double done) {
  if (!OnThisThread()) {
    // Another thread only stores its report; the waiting loop in RunAside shows it.
    Note(step, done);
    return !cancelled_;
  }
  // Most reports of a fast command end here, at the cost of reading the clock.
  const qint64 now = running_.elapsed();
  if (now < timing_.showAfter.count()) return !cancelled_;
  // Once the window is up, events run at most every pumpEvery: with 40 ms, a report 25 ms after
  // the last pump returns at once.
  if (window_ != nullptr && now - lastPump_ < timing_.pumpEvery.count()) return !cancelled_;
  lastPump_ = now;
  Note(step, done);
  ShowNoted();
  // Lets the window paint and lets a click on the button arrive, which may set cancelled_ before
  // the return below.
  QCoreApplication::processEvents();
  return !cancelled_;
}

void QtProgress::RunAside(const std::function<void()>& work) {
  std::atomic<bool> finished{false};
  std::exception_ptr error;
  QTimer wake;  // shows the window in time and what the work reported
  // Ticks at pumpEvery, but at least every 10 ms, so the loop below wakes even when the worker
  // sends nothing; a pumpEvery of 0 gives 10 ms.
  wake.start(static_cast<int>(std::max<std::int64_t>(10, timing_.pumpEvery.count())));
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    finished = true;
    // Posts an empty call to the timer's thread, so the loop wakes right after finished is set
    // instead of at the next tick.
    QMetaObject::invokeMethod(
        &wake, [] {}, Qt::QueuedConnection);
  });
  while (!finished) {
    ShowNoted();
    // Until the modal window shows, the user's clicks wait for the command's end.
    const QEventLoop::ProcessEventsFlags input =
        window_ != nullptr ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(input | QEventLoop::WaitForMoreEvents);
  }
  // Joined before rethrowing, so the worker no longer touches error or the locals it captured by
  // reference.
  worker.join();
  if (error) std::rethrow_exception(error);
}

void QtProgress::ShowNoted() {
  if (window_ == nullptr) {
    if (running_.elapsed() < timing_.showAfter.count()) return;
    // Created the first time showAfter has passed, so a command that ends sooner never shows a
    // window.
    window_ = new ProgressWindow(parent_, [this] { Cancel(); });
    window_->setObjectName(QStringLiteral("ProgressWindow"));
    window_->setWindowTitle(title_);
    // Application-modal, so no other window of the program takes input while the command runs.
    window_->setWindowModality(Qt::ApplicationModal);
    window_->setMinimumWidth(kWindowWidth);
    auto* layout = new QVBoxLayout(window_);
    step_ = new QLabel(window_);
    step_->setObjectName(QStringLiteral("progressStep"));
    bar_ = new QProgressBar(window_);
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setRange(0, kBarSteps);
    cancel_ = new QPushButton(QString::fromUtf8(kCancelCaption), window_);
    cancel_->setObjectName(QStringLiteral("progressCancel"));
    QObject::connect(cancel_, &QPushButton::clicked, window_, [this] { Cancel(); });
    layout->addWidget(step_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    window_->show();
  }
  // The values are copied under the lock and drawn after it, so a worker noting meanwhile waits
  // only for the copy.
  std::string step;
  double done = 0;
  {
    const std::lock_guard<std::mutex> lock(noted_mutex_);
    step = notedStep_;
    done = notedDone_;
  }
  if (cancelled_) return;  // the window says it is stopping
  step_->setText(QString::fromStdString(step));
  if (done < 0) {
    bar_->setRange(0, 0);  // moves without telling how far
  } else {
    bar_->setRange(0, kBarSteps);
    // Fractions above one are capped and the rest truncated: 1.3 shows as 1000, and 0.2505 as 250.
    bar_->setValue(static_cast<int>(std::min(1.0, done) * kBarSteps));
  }
}

void QtProgress::Cancel() {
  // Set even before the window exists, so the next Report already returns false.
  cancelled_ = true;
  if (window_ == nullptr) return;
  step_->setText(QString::fromUtf8(kStoppingText));
  cancel_->setEnabled(false);
}

void QtProgress::End() {
  // Deleting the window also deletes its label, bar and button, so their pointers are cleared as
  // well.
  delete window_;
  window_ = nullptr;
  step_ = nullptr;
  bar_ = nullptr;
  cancel_ = nullptr;
  if (onRunning_) onRunning_(false);
}

}  // namespace hydro
