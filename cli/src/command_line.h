// The command line of sorn-cli: its options, --help and --version, and the choice of mode.
#pragma once

#include <istream>
#include <ostream>

namespace sorn::cli {

// Parses argv and runs the chosen mode over the given streams; returns the exit status (see modes.h).
int RunCommandLine(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace sorn::cli
