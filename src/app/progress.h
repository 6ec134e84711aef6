#pragma once

#include <functional>
#include <string>

namespace hydro {

// The progress window of a long command: it shows once the command has run a
// while, tells how far it is, and offers "Отмена". The windows show a real
// one; tests answer it from a script; the scenario runner has none that stops.
class Progress {
 public:
  virtual ~Progress() = default;
  // A long command captioned `title` begins; nothing shows yet.
  virtual void Begin(const std::string& title) = 0;
  // How far the command is: `step` in words and the part done, 0 to 1 (below
  // 0 when it cannot be told). False once the user asked to stop. Called on the
  // command's thread or from the work that RunAside runs.
  virtual bool Report(const std::string& step, double done) = 0;
  // Runs `work`, which touches nothing the windows show, while the windows stay
  // alive; returns when it ends and rethrows its error.
  virtual void RunAside(const std::function<void()>& work) = 0;
  // The command ended, whichever way.
  virtual void End() = 0;
};

// No window and never a stop: the work runs where it is called.
class NoProgress : public Progress {
 public:
  void Begin(const std::string&) override {}
  bool Report(const std::string&, double) override { return true; }
  void RunAside(const std::function<void()>& work) override { work(); }
  void End() override {}
};

// The one NoProgress that windows without a progress window share.
inline Progress& NoProgressWindow() {
  static NoProgress none;
  return none;
}

// Begin ... End around one command, also when it stops at an error.
class ProgressScope {
 public:
  ProgressScope(Progress& progress, const std::string& title) : progress_(progress) {
    progress_.Begin(title);
  }
  ~ProgressScope() { progress_.End(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  Progress& progress_;
};

}  // namespace hydro
