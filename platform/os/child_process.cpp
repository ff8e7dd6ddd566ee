#include "platform/os/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/system_failure.h"
#include "platform/os/unique_fd.h"

namespace kelvo {
namespace {

// Interrupt and quit typed at the terminal go to the whole foreground group; while a child
// has the terminal they are meant for it, as system() has it.
class TerminalSignalsIgnored {
 public:
  TerminalSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &saved_interrupt_);
    sigaction(SIGQUIT, &ignore, &saved_quit_);
  }
  ~TerminalSignalsIgnored() { Restore(); }
  TerminalSignalsIgnored(const TerminalSignalsIgnored&) = delete;
  TerminalSignalsIgnored& operator=(const TerminalSignalsIgnored&) = delete;

  void Restore() const {
    sigaction(SIGINT, &saved_interrupt_, nullptr);
    sigaction(SIGQUIT, &saved_quit_, nullptr);
  }

 private:
  struct sigaction saved_interrupt_ {};
  struct sigaction saved_quit_ {};
};

}  // namespace

Outcome<int> RunChildProgram(const std::vector<std::string>& argv) {
  if (argv.empty()) return Failure{"no program to start"};
  const std::string what = "cannot start " + Quoted(argv[0]);
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  // The child reports a failed exec through this pipe; a successful exec closes it unwritten.
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return SystemFailure(what, errno);
  const UniqueFd report_read(ends[0]);
  UniqueFd report_write(ends[1]);
  const TerminalSignalsIgnored ignored;
  const pid_t pid = fork();
  if (pid < 0) return SystemFailure(what, errno);
  if (pid == 0) {
    ignored.Restore();
    execv(arguments[0], arguments.data());
    const int error = errno;
    (void)!write(report_write.get(), &error, sizeof error);
    _exit(127);
  }
  report_write.Close();  // else the read below would wait for our own end too
  int exec_error = 0;
  ssize_t got;
  do {
    got = read(report_read.get(), &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return SystemFailure(what, errno);
  }
  if (got == static_cast<ssize_t>(sizeof exec_error)) return SystemFailure(what, exec_error);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace kelvo
