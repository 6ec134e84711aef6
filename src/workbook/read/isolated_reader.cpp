// The window's side of the reader process:
//   1. the name must be a regular file (no pipe, device or folder reaches the child);
//   2. a private temporary folder is made; the child gets it as TMPDIR;
//   3. fork; the child sets its limits (address space, processor time, file
//      size, no core file), sends its standard streams to /dev/null, writes its
//      reply into fd 3 and execs hydroload-reader FILE;
//   4. the window reads the pipe with poll until end of file, the wall-clock
//      deadline or the reply cap, then reaps the child (killing it if needed);
//   5. the reply is checked to the last byte (DecodeReaderReply);
//   6. the child is killed and reaped, and the folder removed, on every way out.
#include "workbook/read/isolated_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tables/errors.h"
#include "workbook/read/reader_errors.h"
#include "workbook/read/reader_process.h"
#include "workbook/read/reader_reply.h"
#include "workbook/regular_file.h"
#include "workbook/temporary_folder.h"

extern char** environ;

namespace hydro {
namespace {

constexpr const char* kReaderName = "hydroload-reader";
constexpr int kReplyFd = 3;

using Clock = std::chrono::steady_clock;

std::string Quoted(const std::string& file) {
  return "«" + file + "»";
}

EWorkbookError NotRead(const std::string& file, const std::string& why) {
  return EWorkbookError("Книга " + Quoted(file) + " не прочитана: " + why);
}

EWorkbookError TooLargeOrDamaged(const std::string& file, const std::string& why) {
  return EWorkbookError("Книга " + Quoted(file) + " слишком велика или повреждена: " + why);
}

std::string MiB(std::size_t bytes) {
  return std::to_string(bytes >> 20) + " МиБ";
}

bool IsExecutable(const std::string& path) {
  return !path.empty() && ::access(path.c_str(), X_OK) == 0;
}

// A folder of its own for the child's temporary files, removed with all in it.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::string& fileName) {
    const std::string problem = TemporaryFolderProblem();
    if (!problem.empty()) throw NotRead(fileName, problem);
    std::string pattern = TemporaryFolder() + "/hydroload-read-XXXXXX";
    if (!::mkdtemp(pattern.data()))
      throw NotRead(fileName, "не удалось создать временную папку в «" + TemporaryFolder() + "» (" +
                                  std::strerror(errno) + ")");
    path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// How the child ended.
struct Ending {
  bool timedOut = false;
  bool replyTooLong = false;
  int status = 0;  // from waitpid
};

// The running child: killed and reaped when it goes, whatever happened.
class ReaderChild {
 public:
  ReaderChild(const std::string& program, const std::string& fileName,
              const std::string& tempFolder, const ReaderLimits& limits, bool allSheets) {
    // Everything the child needs is made before fork: after it, in a program
    // with threads, the child may only make system calls.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
    env.push_back("TMPDIR=" + tempFolder);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string programCopy = program;
    std::string fileCopy = fileName;
    std::string allCopy = kAllSheetsArgument;
    char* argvFirst[] = {programCopy.data(), fileCopy.data(), nullptr};
    char* argvAll[] = {programCopy.data(), allCopy.data(), fileCopy.data(), nullptr};
    char** argv = allSheets ? argvAll : argvFirst;

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw NotRead(fileName, std::strerror(errno));
    Descriptor readEnd(fds[0]);
    Descriptor writeEnd(fds[1]);
    Descriptor devNull(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (devNull.Get() < 0) throw NotRead(fileName, std::strerror(errno));

    const rlimit addressSpace{limits.addressSpace, limits.addressSpace};
    const rlimit processor{static_cast<rlim_t>(limits.processorSeconds),
                           static_cast<rlim_t>(limits.processorSeconds) + 1};
    const rlimit fileSize{limits.addressSpace, limits.addressSpace};
    const rlimit noCore{0, 0};
    const pid_t parent = ::getpid();

    pid_ = ::fork();
    if (pid_ < 0) throw NotRead(fileName, std::strerror(errno));
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(126);
      const int reply = ::fcntl(writeEnd.Get(), F_DUPFD, 10);
      const int null = ::fcntl(devNull.Get(), F_DUPFD, 10);
      if (reply < 0 || null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 ||
          ::dup2(null, 2) < 0 || ::dup2(reply, kReplyFd) < 0)
        ::_exit(126);
      ::close_range(kReplyFd + 1, ~0U, 0);
      sigset_t none;
      ::sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::signal(SIGPIPE, SIG_DFL);
      ::setrlimit(RLIMIT_AS, &addressSpace);
      ::setrlimit(RLIMIT_CPU, &processor);
      ::setrlimit(RLIMIT_FSIZE, &fileSize);
      ::setrlimit(RLIMIT_CORE, &noCore);
      ::execve(argv[0], argv, envp.data());
      ::_exit(127);
    }
    writeEnd.Close();
    fd_ = readEnd.Release();
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }

  ~ReaderChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    if (fd_ >= 0) ::close(fd_);
  }
  ReaderChild(const ReaderChild&) = delete;
  ReaderChild& operator=(const ReaderChild&) = delete;

  // Reads the reply to its end, then waits for the child to end, both within
  // the deadline.
  Ending Collect(std::string& reply, std::size_t maxReply, Clock::time_point deadline) {
    Ending ending;
    char buffer[1 << 16];
    while (true) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        ending.timedOut = true;
        break;
      }
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
      if (ready < 0 && errno != EINTR) break;
      if (ready <= 0) continue;
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        break;
      }
      if (reply.size() + static_cast<std::size_t>(n) > maxReply) {
        ending.replyTooLong = true;
        break;
      }
      reply.append(buffer, static_cast<std::size_t>(n));
    }
    // The reply is complete, yet the child may still not end.
    while (!ending.timedOut && !ending.replyTooLong) {
      const pid_t done = ::waitpid(pid_, &ending.status, WNOHANG);
      if (done == pid_) {
        pid_ = -1;
        return ending;
      }
      if (done < 0 && errno == ECHILD) {  // reaped by someone else: never kill a stranger
        pid_ = -1;
        return ending;
      }
      if (done < 0 && errno != EINTR) break;
      if (Clock::now() >= deadline) {
        ending.timedOut = true;
        break;
      }
      ::usleep(2000);
    }
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, &ending.status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return ending;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
};

[[noreturn]] void ThrowChildError(const std::string& fileName, const ReaderReply& reply,
                                  const ReaderLimits& limits) {
  const std::string& kind = reply.errorKind;
  const std::string& message = reply.errorMessage;
  const std::string& detail = reply.errorDetail;
  if (kind == "EWorkbookError") throw EWorkbookError(message, detail);
  if (kind == "EConvertError") throw EConvertError(message, detail);
  if (kind == "EVariantTypeCastError") throw EVariantTypeCastError(message, detail);
  if (kind == "EOutOfMemory")
    throw TooLargeOrDamaged(fileName,
                            "для её чтения не хватило " + MiB(limits.addressSpace) + " памяти");
  throw DamagedWorkbook(fileName, message);
}

// A workbook is read only from a regular file: throws EWorkbookError naming
// the file for a missing or unreadable name, a folder, a pipe, a device.
void RequireRegularWorkbookFile(const std::string& fileName) {
  int error = 0;
  const FileType type = TypeOfFile(fileName, &error);
  switch (type) {
    case FileType::kRegular:
      return;
    case FileType::kMissing:
      throw WorkbookNotFound(fileName);
    case FileType::kOther:
      if (error != 0) throw WorkbookUnreadable(fileName, error);
      [[fallthrough]];
    default:
      throw EWorkbookError(Quoted(fileName) + " — " + FileTypeText(type) +
                           ": книгу можно загрузить только из обычного файла");
  }
}

std::string SignalText(int signal) {
  const char* name = ::sigabbrev_np(signal);
  return "сигнал " + std::to_string(signal) + (name ? std::string(" SIG") + name : "");
}

}  // namespace

std::string ReaderProgram() {
  const char* set = std::getenv("HYDROLOAD_READER");
  if (set && *set) return set;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::string beside = (self.parent_path() / kReaderName).string();
    if (IsExecutable(beside)) return beside;
  }
#ifdef HYDRO_BUILD_TREE_READER
  if (IsExecutable(HYDRO_BUILD_TREE_READER)) return HYDRO_BUILD_TREE_READER;
#endif
  return error ? std::string(kReaderName) : (self.parent_path() / kReaderName).string();
}

namespace {

ReaderReply ReadIsolated(const std::string& fileName, const ReaderLimits& limits, bool allSheets) {
  RequireRegularWorkbookFile(fileName);
  const std::string program = limits.program.empty() ? ReaderProgram() : limits.program;
  if (!IsExecutable(program))
    throw NotRead(fileName, "не найдена программа чтения книг " + Quoted(program) +
                                "; переустановите программу");
  const std::size_t maxReply = limits.maxReply ? limits.maxReply : kMaxReaderReply;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(limits.wallSeconds);

  const PrivateFolder folder(fileName);
  std::string bytes;
  Ending ending;
  {
    ReaderChild child(program, fileName, folder.Path(), limits, allSheets);
    ending = child.Collect(bytes, maxReply, deadline);
  }
  if (ending.timedOut)
    throw TooLargeOrDamaged(fileName, "её чтение не закончилось за " +
                                          std::to_string(limits.wallSeconds) + " с и прервано");
  if (ending.replyTooLong)
    throw TooLargeOrDamaged(fileName,
                            "программа чтения книг выдала больше " + MiB(maxReply) + " данных");
  if (WIFSIGNALED(ending.status)) {
    const int signal = WTERMSIG(ending.status);
    if (signal == SIGXCPU || signal == SIGKILL)
      throw TooLargeOrDamaged(fileName, "её чтение заняло больше " +
                                            std::to_string(limits.processorSeconds) +
                                            " с процессорного времени и прервано");
    if (signal == SIGXFSZ)
      throw TooLargeOrDamaged(fileName, "её временный файл превысил " + MiB(limits.addressSpace));
    throw DamagedWorkbook(fileName,
                          "программа чтения книг аварийно завершилась, " + SignalText(signal));
  }
  const int code = WIFEXITED(ending.status) ? WEXITSTATUS(ending.status) : -1;
  if (code == 126 || code == 127)
    throw NotRead(fileName, "не удалось запустить программу чтения книг " + Quoted(program));
  const ReaderReply reply = DecodeReaderReply(bytes);
  if (!reply.fault.empty() || code != 0)
    throw NotRead(
        fileName,
        "программа чтения книг вернула неверный ответ (" +
            (reply.fault.empty() ? "код завершения " + std::to_string(code) : reply.fault) + ")");
  if (reply.isError) ThrowChildError(fileName, reply, limits);
  return reply;
}

}  // namespace

SheetValues ReadFirstSheetIsolated(const std::string& fileName, const ReaderLimits& limits) {
  return ReadIsolated(fileName, limits, false).values;
}

std::vector<NamedSheet> ReadAllSheetsIsolated(const std::string& fileName,
                                              const ReaderLimits& limits) {
  return ReadIsolated(fileName, limits, true).sheets;
}

}  // namespace hydro
