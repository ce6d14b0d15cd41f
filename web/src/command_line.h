// The command line of sorn-web: its options, --help and --version.
#pragma once

#include <optional>
#include <ostream>

#include "server.h"

namespace sorn::web {

// Exit statuses (as in sysexits.h).
inline constexpr int ExitStopped = 0;        // stopped by SIGINT or SIGTERM after the requests in flight
inline constexpr int ExitUsage = 64;         // bad command line
inline constexpr int ExitCannotListen = 69;  // the address could not be bound

// The options of argv, or nullopt when the program should end with *status: after --help or --version (0) or a
// usage error (ExitUsage), with the text written to out or err.
std::optional<ServerOptions> ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                                              int* status);

}  // namespace sorn::web
