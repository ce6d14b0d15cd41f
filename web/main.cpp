// sorn-web: the page of Sorn and its HTTP interface, served by the equation engine.
#include <csignal>
#include <iostream>
#include <stdexcept>

#include "command_line.h"
#include "server.h"

int main(int argc, char** argv) {
  // A client that goes away shows as a failed write on its connection, not as the end of the program.
  std::signal(SIGPIPE, SIG_IGN);
  int status = 0;
  const auto options = sorn::web::ParseCommandLine(argc, argv, std::cout, std::cerr, &status);
  if (!options) return status;
  try {
    sorn::web::Server server(*options);
    server.StopOnSignals();
    sorn::web::LogToStandardError(
        "sorn-web: listening on http://" +
        (options->Address.find(':') == std::string::npos ? options->Address : "[" + options->Address + "]") + ":" +
        std::to_string(server.Port()) + "/ with " + std::to_string(server.Threads()) + " threads, at most " +
        std::to_string(options->MaxConnections) + " connections, bodies up to " +
        std::to_string(options->MaxBodyBytes) + " bytes, reports up to " + std::to_string(options->MaxReportBytes) +
        " bytes, time-out " + std::to_string(options->Timeout.count()) + " ms");
    server.Run();
    sorn::web::LogToStandardError("sorn-web: stopped");
    return sorn::web::ExitStopped;
  } catch (const std::exception& error) {
    sorn::web::LogToStandardError(std::string("sorn-web: ") + error.what());
    return sorn::web::ExitCannotListen;
  }
}
