// sorn-cli: the command-line front end of the equation engine.
#include <csignal>
#include <iostream>

#include "command_line.h"

int main(int argc, char** argv) {
  // A closed standard output shows as a failed write, which ends the run with an error status.
  std::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  return sorn::cli::RunCommandLine(argc, argv, std::cin, std::cout, std::cerr);
}
