/*
 * Starts a program in a session of its own, with its streams on files in a scratch directory, and
 * returns its exit code and what it wrote. RunProgram gathers arguments, descriptor actions and
 * environment first, spawns, waits, and only then reads the output files, which are complete once
 * the child has ended. A bare program name goes through ProgramPath, an absolute one is used as it
 * is.
 */
#include "tests/cli/process_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/support/scratch_directory.h"

extern char** environ;

namespace kelvo::testing {

std::string ProgramPath(const std::string& program) {
  const char* bin = std::getenv("KELVO_BIN");
  // Without the variable: the test binaries sit in build/tests, the programs in build/bin.
  const std::string directory =
      bin ? bin
          : std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
  return directory + "/" + program;
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options) {
  const std::string path = program.starts_with("/") ? program : ProgramPath(program);
  // Holds pointers into path and args, which must stay unchanged until the spawn; the null at the
  // end is how the child's argument list is ended.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // Output goes to files: pipes could fill and deadlock with a chatty child.
  const ScratchDirectory streams("kelvo-streams");
  const std::string in_path = streams.Path("in"), out_path = streams.Path("out"),
                    err_path = streams.Path("err"), fd3_path = streams.Path("fd3");
  streams.Write("in", options.stdin_input);
  // Created here because the child opens its output files without O_CREAT.
  streams.Write("out", "");
  streams.Write("err", "");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  int unread[2] = {-1, -1};
  if (options.stdout_unread) {
    // Close-on-exec keeps the pipe's own descriptors out of the child, while the copy that dup2
    // makes on descriptor 1 stays open. With the read end closed before the spawn, the child's
    // first write already finds no reader.
    if (pipe2(unread, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    close(unread[0]);
    posix_spawn_file_actions_adddup2(&actions, unread[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_TRUNC, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_TRUNC, 0);
  // Must come after the dup2 above: actions run in order, and the pipe's write end may itself be
  // number 3, which this open replaces.
  if (!options.fd3_input.empty()) {
    streams.Write("fd3", options.fd3_input);
    posix_spawn_file_actions_addopen(&actions, 3, fd3_path.c_str(), O_RDONLY, 0);
  }
  if (!options.working_directory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.working_directory.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);  // no controlling terminal

  std::vector<char*> environment;
  for (char** variable = environ; *variable != nullptr; ++variable)
    environment.push_back(*variable);
  for (const std::string& variable : options.environment) {
    environment.push_back(const_cast<char*>(variable.c_str()));
  }
  environment.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environment.data()) !=
      0) {
    throw std::runtime_error("cannot start " + path);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (unread[1] >= 0) close(unread[1]);
  int status = 0;
  waitpid(pid, &status, 0);

  ProcessResult result;
  // A death by signal is given as a shell gives it: SIGPIPE, 13, becomes 141.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = streams.Read("out");
  result.err = streams.Read("err");
  return result;
}

}  // namespace kelvo::testing
