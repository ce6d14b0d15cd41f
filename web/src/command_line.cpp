/*
 * Parses argv with CLI11 into ServerOptions, starting from the defaults that ServerOptions already
 * holds, which also become the defaults shown by --help. Two options pass through local variables.
 * --listen stays a string until SplitListen splits it into an address and a port after parsing.
 * --timeout is read in seconds and then turned into milliseconds. Any parse error, including those
 * from SplitListen, goes through app.exit, which writes the help, the version or an error message
 * and decides the status.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <string>

namespace sorn::web {

namespace {

// "127.0.0.1:8080", "[::1]:8080", "0.0.0.0:80" into its address and port; throws CLI::ValidationError.
void SplitListen(const std::string& listen, ServerOptions& options) {
  // The last colon separates the port, so an IPv6 address keeps its own colons. For example,
  // "[::1]:8080" gives "[::1]" and "8080", and the brackets are then stripped to leave "::1".
  const auto colon = listen.rfind(':');
  if (colon == std::string::npos || colon + 1 == listen.size())
    throw CLI::ValidationError("--listen", "expected ADDRESS:PORT, such as 127.0.0.1:8080, not " + listen);
  std::string address = listen.substr(0, colon);
  if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
    address = address.substr(1, address.size() - 2);
  const std::string port = listen.substr(colon + 1);
  // The length and digit checks run before stoul, so stoul sees at most five digits and never an
  // empty string. For example, "99999" passes both checks and is then refused for being over
  // 65535.
  if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos || std::stoul(port) > 65535)
    throw CLI::ValidationError("--listen", "the port must be a number from 0 to 65535, not " + port);
  options.Address = address;
  // The port is already known to be at most 65535, so the cast loses nothing.
  options.Port = static_cast<unsigned short>(std::stoul(port));
}

}  // namespace

std::optional<ServerOptions> ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                                              int* status) {
  ServerOptions options;
  CLI::App app{"sorn-web serves the page of Sorn and solves equations for it over HTTP.", "sorn-web"};
  app.set_version_flag("--version", std::string("sorn-web ") + SORN_VERSION);
  app.footer(
      "Routes: GET / (the page), GET /healthz, and POST /api/solve with one JSON request such as\n"
      "{\"Text\": \"3+x=5\"}, answered as sorn-cli --jsonl answers it. One line per request goes to standard error.\n"
      "SIGINT and SIGTERM stop the server once the requests in flight are answered.");

  std::string listen = options.Address + ":" + std::to_string(options.Port);
  double timeoutSeconds = std::chrono::duration<double>(options.Timeout).count();
  app.add_option("--listen", listen, "ADDRESS:PORT to listen on; port 0 takes a free one")->capture_default_str();
  // Zero is allowed and means one thread per core.
  app.add_option("--threads", options.Threads, "Threads that serve and solve (0: one per core)")
      ->capture_default_str()
      ->check(CLI::Range(0, 256));
  app.add_option("--max-body", options.MaxBodyBytes, "Largest request body in bytes; a larger one gets 413")
      ->capture_default_str()
      ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 30));
  app.add_option("--max-report-bytes", options.MaxReportBytes, "The engine's report-size limit for every request")
      ->capture_default_str()
      ->check(CLI::Range(std::size_t{1024}, std::size_t{64} << 20));
  app.add_option("--max-connections", options.MaxConnections, "Connections open at once; one more gets 503")
      ->capture_default_str()
      ->check(CLI::Range(std::size_t{1}, std::size_t{100000}));
  app.add_option("--timeout", timeoutSeconds, "Seconds a client has to send a whole request, and to take an answer")
      ->capture_default_str()
      ->check(CLI::Range(0.01, 3600.0));

  try {
    app.parse(argc, argv);
    // Runs inside the try so that a bad --listen is reported and given a status like any other
    // parse error.
    SplitListen(listen, options);
  } catch (const CLI::ParseError& error) {
    *status = app.exit(error, out, err) == 0 ? 0 : ExitUsage;
    return std::nullopt;
  }
  // For example, 0.01 s becomes 10 ms and 3600 s becomes 3600000 ms; lround takes the nearest
  // whole millisecond.
  options.Timeout = std::chrono::milliseconds(std::lround(timeoutSeconds * 1000));
  return options;
}

}  // namespace sorn::web
