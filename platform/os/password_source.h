#pragma once
// Where a password comes from on the command line: a file, an open descriptor or the terminal.
// Each gives the password in code page 437; the text is read in the locale's encoding. An empty
// password is returned as such (the caller refuses it). Every copy made on the way is cleared.

#include <string>
#include <string_view>

#include "platform/os/outcome.h"
#include "platform/os/secret.h"

namespace kelvo {

// The first line of the file; a trailing CR is dropped.
Outcome<Secret> ReadPasswordFile(const std::string& path);

// The first line from an open descriptor, read byte by byte so that nothing after its newline
// is consumed.
Outcome<Secret> ReadPasswordFd(int fd);

// The value of an environment variable, up to a newline; the value is cleared and the variable
// removed from the environment, so child programs never see it. Call it before any thread starts.
Outcome<Secret> TakePasswordFromEnvironment(const std::string& variable);

// A password asked for on the terminal.
struct PasswordQuestion {
  std::string_view name;     // "password": prompted "password: ", then "repeat password: "
  std::string_view instead;  // how else to give it, for the message when there is no terminal
};

// Asks on /dev/tty with echo off, twice with confirm. The terminal mode comes back even when
// SIGHUP, SIGINT, SIGQUIT or SIGTERM ends the wait: the signal then takes its default action
// once the mode is restored.
Outcome<Secret> AskPasswordOnTerminal(const PasswordQuestion& question, bool confirm);

}  // namespace kelvo
