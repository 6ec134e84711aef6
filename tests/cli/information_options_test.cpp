// Runs the program itself with a bare environment: no display, no platform
// plugin chosen, only the locale variables a case names.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/cli/version.h"

namespace hydro {
namespace {

// The exit code stays -1 when the pipes could not be made; out and err hold the child's whole
// output.
struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// The loop ends at end of file or on an error. End of file comes only after every write end is
// closed, which is why the parent closes its own copies before reading.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fd);
  return text;
}

ProgramRun RunProgram(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& env) {
  // argv[0] is the program path itself, which is why the usage line in the help is expected to
  // show HYDROLOAD_PROGRAM.
  std::vector<char*> argv{const_cast<char*>(HYDROLOAD_PROGRAM)};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  // execve gets only these variables and inherits none, so a case sees just the locale variables
  // it names.
  envp.push_back(nullptr);

  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    // The child points its stdout and stderr at the write ends, then closes all four originals, so
    // the parent's reads end when the child exits.
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]), close(out[1]), close(err[0]), close(err[1]);
    execve(argv[0], argv.data(), envp.data());
    // This is reached only if execve fails. _exit leaves without running the test process's exit
    // handlers or flushing its buffers in the child.
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  ProgramRun run;
  // Both streams are read to end of file before waitpid, so the child is reaped only after it has
  // closed its outputs.
  run.out = ReadAll(out[0]);
  run.err = ReadAll(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal is reported as 128 plus the signal number; for example, signal 11
  // gives 139.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

const std::vector<std::string> kEnglish{"LANG=en_US.UTF-8"};
const std::vector<std::string> kRussian{"LANG=ru_RU.UTF-8"};

TEST(InformationOptions, VersionNeedsNoDisplayInEitherLanguage) {
  const std::string expected = std::string("hydroload ") + kProgramVersion + "\n";
  // The third, empty environment has no locale variable at all.
  for (const auto& env : {kEnglish, kRussian, std::vector<std::string>{}}) {
    for (const char* option : {"--version", "-v"}) {
      const ProgramRun run = RunProgram({option}, env);
      EXPECT_EQ(run.exitCode, 0) << option << run.err;
      EXPECT_EQ(run.out, expected) << option;
      EXPECT_EQ(run.err, "") << option;
    }
  }
}

TEST(InformationOptions, HelpInEnglish) {
  for (const char* option : {"--help", "-h"}) {
    const ProgramRun run = RunProgram({option}, kEnglish);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // rfind with position 0 can only match at the start, so this checks that the output begins
    // with the usage line.
    EXPECT_EQ(run.out.rfind(std::string("Usage: ") + HYDROLOAD_PROGRAM + " [options]\n", 0), 0u)
        << run.out;
    for (const char* part : {"hydroelectric power station", "Options:\n", "-h, --help",
                             "Displays this help.", "-v, --version", "Displays the version"}) {
      EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    }
  }
}

TEST(InformationOptions, HelpInRussianFromTheLocaleOfMessages) {
  // LC_MESSAGES decides even when LANG asks for another language.
  const ProgramRun run = RunProgram({"--help"}, {"LANG=C.UTF-8", "LC_MESSAGES=ru_RU.UTF-8"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind(std::string("Использование: ") + HYDROLOAD_PROGRAM + " [параметры]\n", 0),
            0u)
      << run.out;
  for (const char* part : {"агрегатами ГЭС", "Параметры:\n", "-h, --help", "Показать эту справку.",
                           "-v, --version", "Показать версию программы."}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
  }
  // No English usage text may appear alongside the Russian.
  EXPECT_EQ(run.out.find("Usage"), std::string::npos) << run.out;
}

TEST(InformationOptions, MisspeltOptionBesideThemIsRefused) {
  // An unknown option fails the whole run even next to --version, with exit code 1 and nothing on
  // stdout.
  const ProgramRun english = RunProgram({"--version", "--verbose"}, kEnglish);
  EXPECT_EQ(english.exitCode, 1);
  EXPECT_EQ(english.out, "");
  EXPECT_EQ(english.err, "Unknown option 'verbose'.\nRun 'hydroload --help' for the options.\n");

  // A value attached to --help is refused in the same way, here in Russian.
  const ProgramRun russian = RunProgram({"--help=all"}, kRussian);
  EXPECT_EQ(russian.exitCode, 1);
  EXPECT_EQ(russian.out, "");
  EXPECT_EQ(russian.err,
            "Лишнее значение после «--help».\nПараметры программы: hydroload --help.\n");
}

TEST(InformationOptions, AnUnknownOptionOrAnArgumentAloneIsRefusedWithoutAWindow) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> env;
    std::string err;
  };
  const Case cases[] = {
      {{"--verbose"},
       kEnglish,
       "Unknown option 'verbose'.\nRun 'hydroload --help' for the options.\n"},
      {{"-x"}, kRussian, "Неизвестный параметр «x».\nПараметры программы: hydroload --help.\n"},
      {{"station.xlsx"},
       kRussian,
       "Лишний аргумент «station.xlsx»: программа не принимает имён файлов.\n"
       "Параметры программы: hydroload --help.\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram(c.arguments, c.env);  // no display: a window would fail
    EXPECT_EQ(run.exitCode, 1) << c.arguments[0];
    EXPECT_EQ(run.out, "") << c.arguments[0];
    EXPECT_EQ(run.err, c.err) << c.arguments[0];
  }
}

TEST(InformationOptions, TheToolkitsOwnOptionsPass) {
  // The toolkit's own -platform and -style options, each with its value, do not count as unknown.
  const ProgramRun run =
      RunProgram({"-platform", "offscreen", "-style", "Fusion", "--version"}, kEnglish);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, std::string("hydroload ") + kProgramVersion + "\n");
}

TEST(InformationOptions, HelpSaysWhatIsReadAndWrittenAndWhereToReadMore) {
  for (const auto& env : {kEnglish, kRussian}) {
    const ProgramRun run = RunProgram({"--help"}, env);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The help in both languages names the file types, the batch tool and the manual page.
    for (const char* part : {".xlsx", ".xls", ".ods", ".png", "hydroload-batch", "man hydroload"})
      EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
  }
}

}  // namespace
}  // namespace hydro
