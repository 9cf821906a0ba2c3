// What the first-frame benchmarks share: a program's start with its output dropped, the X events
// that follow it, the end of a start, and the command line that names the programs started in
// turns ("STARTS NAME COMMAND... [-- NAME COMMAND...]...").
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace pelzak::bench {

struct NamedCommand {
    std::string name;
    std::vector<std::string> command;
};

// The programs named from argv[from] on, "--" between them.
std::vector<NamedCommand> named_commands(int argc, char** argv, int from);

// Starts the command with its standard output and error going nowhere; -1 where it cannot.
pid_t start_quietly(const std::vector<std::string>& command);

// The next X event, or false after timeout_ms.
bool next_event(Display* display, XEvent& event, int timeout_ms);

// Ends the started program (SIGTERM), waits for it, and drops what its window left on the
// connection.
void end_start(Display* display, pid_t pid);

double median(std::vector<double> v);

// A window read after it went away is no fault of the measurement: X errors are let go.
int ignore_x_error(Display* display, XErrorEvent* error);

}  // namespace pelzak::bench
