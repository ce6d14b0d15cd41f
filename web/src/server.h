// The HTTP server of sorn-web: connections, time-outs and limits around Respond (routes.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sorn::web {

struct ServerOptions {
  std::string Address = "127.0.0.1";  // an IPv4 or IPv6 address, not a name
  unsigned short Port = 8080;         // 0: a free port chosen by the system (Server::Port tells which)
  std::size_t Threads = 0;            // threads that serve and solve; 0: one per core
  // A longer body is answered 413 and not read. Small, because the engine's time can grow as the square of an
  // equation's length (x-1-1-…-1=1 of 8,000 operands, a 16 KiB body, takes some 10 s): a body of 4 KiB, far more
  // than anyone types, costs at most about a second.
  std::size_t MaxBodyBytes = 4096;
  std::size_t MaxReportBytes = std::size_t{4} << 20;  // the engine's report-size limit of every request
  std::size_t MaxConnections = 256;                   // connections open at once; one more is answered 503 and closed
  // A request must arrive whole within this time after the previous answer (or the connection), and an answer
  // must be taken by the client within it; otherwise the connection is dropped.
  std::chrono::milliseconds Timeout = std::chrono::seconds(10);
};

// Receives each log line (without its line end), from any serving thread.
using LogSink = std::function<void(std::string_view line)>;

// Writes the line and a line end to standard error in one write, so lines of different threads never mix.
void LogToStandardError(std::string_view line);

// Logs one line per answer: time (UTC), client, request line, status, body bytes and the time from the request's
// last byte to the answer's last byte; a connection dropped without an answer is logged with "dropped" and why.
class Server {
 public:
  // Binds and listens; throws std::runtime_error naming the address and the reason when it cannot.
  explicit Server(const ServerOptions& options, LogSink log = LogToStandardError);
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  ~Server();  // Run must have returned

  unsigned short Port() const;
  std::size_t Threads() const;

  // Stop also on SIGINT and SIGTERM. Call before Run.
  void StopOnSignals();

  // Serves on Threads() threads, the calling thread among them, until Stop; returns once every connection has
  // ended.
  void Run();

  // Safe from any thread, also more than once: stops accepting connections, closes the connections that wait for
  // a next request, and lets every request that has begun to arrive be read (within the time-out), answered and
  // written; those connections then close.
  void Stop();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace sorn::web
