#pragma once

#include <QStringList>

#include <optional>

// The program's command line: --help, --version and --check-setup. The first
// two are answered before the window system is touched, so they work without
// a display; other arguments are refused once the window system has taken
// its own (-platform, -style, ...).
namespace TCommandLine {

// Prints the help or the version when asked for and returns the exit code;
// nothing when the program should go on.
std::optional<int> answerBeforeStart(int argc, char* argv[]);

// True when asked to check where the settings and shipped data are found
// instead of starting.
bool wantsSetupCheck(const QStringList& arguments);

// Reports arguments the program does not know and returns the exit code;
// nothing when there are none. `arguments` starts with the program name.
std::optional<int> refuseLeftovers(const QStringList& arguments);

} // namespace TCommandLine
