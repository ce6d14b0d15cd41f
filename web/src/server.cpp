#include "server.h"

#include <unistd.h>

#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <csignal>
#include <ctime>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include "routes.h"

namespace sorn::web {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// The most bytes of a request line and its header fields together.
constexpr std::uint32_t HeaderLimit = 8 * 1024;
// How long a connection answered with an error is still read (and what arrives thrown away) before it is closed,
// so that the client can read the answer before the close resets the connection.
constexpr auto LingerTime = std::chrono::seconds(2);
// How long to wait before accepting again after accept failed (such as when no file descriptor is left).
constexpr auto AcceptRetryTime = std::chrono::milliseconds(100);
// The most bytes of a request target in a log line.
constexpr std::size_t LoggedTargetBytes = 200;

// "2024-05-01T12:00:00.123Z"
std::string UtcTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  return std::string(text, length) + "." + std::to_string(1000 + millis).substr(1) + "Z";
}

// A text from the client as it goes into a log line: at most maxBytes, every byte outside printable ASCII (and
// the quote and backslash) as \xNN, so that a log line stays one line of plain text.
std::string Loggable(std::string_view text, std::size_t maxBytes) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < maxBytes; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += Hex[c >> 4];
      out += Hex[c & 0xF];
    }
  }
  if (text.size() > maxBytes) out += "...";
  return out;
}

std::string Milliseconds(Clock::duration duration) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
  return std::to_string(micros / 1000) + "." + std::to_string(1000 + micros % 1000).substr(1) + "ms";
}

// The answer as an HTTP response with the headers every answer carries.
http::response<http::string_body> ResponseOf(Answer answer, unsigned version, bool keepAlive) {
  http::response<http::string_body> response{static_cast<http::status>(answer.Status), version};
  response.set(http::field::content_type, answer.ContentType);
  response.set(http::field::cache_control, answer.CacheControl);
  response.set("Content-Security-Policy", ContentSecurityPolicy);
  response.set("X-Content-Type-Options", ContentTypeOptions);
  response.set("Referrer-Policy", ReferrerPolicy);
  if (!answer.Allow.empty()) response.set(http::field::allow, answer.Allow);
  response.keep_alive(keepAlive);
  response.body() = std::move(answer.Body);
  response.prepare_payload();
  return response;
}

}  // namespace

class Session;

struct Server::State {
  State(const ServerOptions& options, LogSink log)
      : options(options), log(std::move(log)), acceptor(asio::make_strand(context)), retry(acceptor.get_executor()) {}

  void Accept();
  void Accepted(tcp::socket socket);
  void Refuse(tcp::socket socket);
  void StopOnStrand();

  void Remember(const std::shared_ptr<Session>& session);
  void Forget(const Session* session);

  const ServerOptions options;
  const LogSink log;
  asio::io_context context;
  tcp::acceptor acceptor;  // on its own strand, with `retry` and `signals`
  asio::steady_timer retry;
  std::optional<asio::signal_set> signals;
  std::atomic<bool> stopping = false;
  std::atomic<std::size_t> connections = 0;

  std::mutex sessionsMutex;  // guards sessions
  std::unordered_map<const Session*, std::weak_ptr<Session>> sessions;
};

// One connection: reads a request, answers it, and reads the next while the client keeps the connection, each
// step on the connection's strand with the time-out of the options. Nothing of a request is kept once its answer
// is written.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(Server::State& server, tcp::socket socket) : server_(server), stream_(std::move(socket)) {
    ++server_.connections;
    beast::error_code error;
    stream_.socket().set_option(tcp::no_delay(true), error);
    const auto endpoint = stream_.socket().remote_endpoint(error);
    if (!error) client_ = endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    server_.Forget(this);
    --server_.connections;
  }

  auto Executor() { return stream_.get_executor(); }

  void Start() {
    server_.Remember(shared_from_this());
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->ReadRequest(); });
  }

  // Ends the connection if it waits for a next request; one that is being read, answered or written goes on
  // and closes after its answer. On the connection's strand.
  void CloseIfIdle() {
    if (!waitingForNext_) return;
    beast::error_code error;
    stream_.socket().shutdown(tcp::socket::shutdown_both, error);
    stream_.socket().cancel(error);
  }

 private:
  void ReadRequest() {
    waitingForNext_ = answered_ > 0 && buffer_.size() == 0;
    if (waitingForNext_ && server_.stopping) return Close();
    parser_.emplace();
    parser_->header_limit(HeaderLimit);
    parser_->body_limit(server_.options.MaxBodyBytes);
    stream_.expires_after(server_.options.Timeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            beast::bind_front_handler(&Session::OnHeader, shared_from_this()));
  }

  // A client that asks whether to send its body ("Expect: 100-continue", as curl does for large bodies) is told
  // to go on; one whose body is over the limit has already failed with body_limit.
  void OnHeader(beast::error_code error, std::size_t) {
    waitingForNext_ = false;
    if (error) return OnRead(error, 0);
    if (parser_->is_done()) return OnRead({}, 0);
    if (!beast::iequals(parser_->get()[http::field::expect], "100-continue")) return ReadBody();
    http::async_write(stream_, continue_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->Close();
      self->ReadBody();
    });
  }

  void ReadBody() {
    http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::OnRead, shared_from_this()));
  }

  void OnRead(beast::error_code error, std::size_t) {
    if (!error) return Handle(parser_->release());
    if (error == beast::error::timeout) {
      // The stream has closed the socket; a connection that sent nothing more was merely idle.
      if (parser_->got_some()) {
        NoteRequestLine();
        Log("dropped", 0, "no whole request within the time-out");
      }
      return;
    }
    if (error == http::error::body_limit) return Fail(BodyTooLarge(server_.options.MaxBodyBytes));
    if (error == http::error::header_limit) return Fail(HeaderTooLarge());
    if (error.category() == http::make_error_code(http::error::bad_method).category() &&
        error != http::error::end_of_stream && error != http::error::partial_message)
      return Fail(BadRequest(error.message()));
    if (parser_->got_some()) {
      NoteRequestLine();
      Log("dropped", 0, error.message());
    }
    Close();
  }

  void Handle(http::request<http::string_body> request) {
    started_ = Clock::now();
    requestLine_ = std::string(request.method_string()) + " " + Loggable(request.target(), LoggedTargetBytes);
    Answer answer = Respond(request.method_string(), request.target(), request.body(), server_.options.MaxReportBytes);
    const bool keepAlive = request.keep_alive() && !server_.stopping;
    Write(std::move(answer), request.version(), keepAlive, false);
  }

  // Answers a request that could not be read whole, then closes.
  void Fail(Answer answer) {
    started_ = Clock::now();
    NoteRequestLine();
    Write(std::move(answer), 11, false, true);
  }

  // The request line of the request being read, for the log, or "-" while it has not arrived.
  void NoteRequestLine() {
    requestLine_ = "-";
    const auto& header = parser_->get();
    if (!header.target().empty())
      requestLine_ = std::string(header.method_string()) + " " + Loggable(header.target(), LoggedTargetBytes);
  }

  void Write(Answer answer, unsigned version, bool keepAlive, bool linger) {
    parser_.reset();
    response_ = ResponseOf(std::move(answer), version, keepAlive);
    stream_.expires_after(server_.options.Timeout);
    http::async_write(stream_, response_,
                      beast::bind_front_handler(&Session::OnWrite, shared_from_this(), keepAlive, linger));
  }

  void OnWrite(bool keepAlive, bool linger, beast::error_code error, std::size_t) {
    ++answered_;
    Log(std::to_string(response_.result_int()), response_.body().size(),
        error ? "not delivered: " + error.message() : Milliseconds(Clock::now() - started_));
    response_ = {};
    if (error) return Close();
    if (linger) return Linger();
    if (!keepAlive) return Close();
    ReadRequest();
  }

  // Sends no more and reads, throwing away what arrives, until the client closes or LingerTime has passed.
  void Linger() {
    beast::error_code error;
    stream_.socket().shutdown(tcp::socket::shutdown_send, error);
    stream_.expires_after(LingerTime);
    buffer_.clear();
    ReadAndDiscard();
  }

  void ReadAndDiscard() {
    stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](beast::error_code error, std::size_t) {
      self->buffer_.clear();
      if (error) return self->Close();
      self->ReadAndDiscard();
    });
  }

  void Close() {
    beast::error_code error;
    stream_.socket().shutdown(tcp::socket::shutdown_send, error);
    stream_.socket().close(error);
  }

  void Log(const std::string& status, std::size_t bytes, const std::string& how) const {
    server_.log(UtcTime() + " " + client_ + " \"" + requestLine_ + "\" " + status + " " + std::to_string(bytes) + " " +
                how);
  }

  Server::State& server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
  http::response<http::empty_body> continue_{http::status::continue_, 11};
  std::string client_ = "-";
  std::string requestLine_ = "-";
  Clock::time_point started_;
  std::size_t answered_ = 0;
  bool waitingForNext_ = false;
};

namespace {

// The answer to a connection beyond the limit, written once when the program starts.
const std::string& BusyResponse() {
  static const std::string text = [] {
    std::ostringstream out;
    out << ResponseOf(ServerBusy(), 11, false);
    return out.str();
  }();
  return text;
}

}  // namespace

void Server::State::Remember(const std::shared_ptr<Session>& session) {
  const std::lock_guard lock(sessionsMutex);
  sessions.emplace(session.get(), session);
}

void Server::State::Forget(const Session* session) {
  const std::lock_guard lock(sessionsMutex);
  sessions.erase(session);
}

void Server::State::Accept() {
  acceptor.async_accept(asio::make_strand(context), [this](beast::error_code error, tcp::socket socket) {
    if (!acceptor.is_open()) return;
    if (!error) {
      Accepted(std::move(socket));
      return Accept();
    }
    log(UtcTime() + " sorn-web: cannot accept a connection: " + error.message());
    retry.expires_after(AcceptRetryTime);
    retry.async_wait([this](beast::error_code) {
      if (acceptor.is_open()) Accept();
    });
  });
}

void Server::State::Accepted(tcp::socket socket) {
  if (connections.load() >= options.MaxConnections) return Refuse(std::move(socket));
  std::make_shared<Session>(*this, std::move(socket))->Start();
}

// Answers 503 without waiting: the answer fits in a new connection's send buffer, and whatever the client has
// sent already is read first, so that the close does not reset the connection before the client reads it.
void Server::State::Refuse(tcp::socket socket) {
  beast::error_code error;
  socket.non_blocking(true, error);
  char scratch[4096];
  socket.read_some(asio::buffer(scratch), error);
  socket.write_some(asio::buffer(BusyResponse()), error);
  socket.shutdown(tcp::socket::shutdown_both, error);
  socket.close(error);
  log(UtcTime() + " - \"-\" 503 0 refused: " + std::to_string(options.MaxConnections) + " connections open");
}

void Server::State::StopOnStrand() {
  if (stopping.exchange(true)) return;
  beast::error_code error;
  acceptor.close(error);
  retry.cancel();
  if (signals) signals->cancel(error);
  std::vector<std::shared_ptr<Session>> open;
  {
    const std::lock_guard lock(sessionsMutex);
    for (const auto& [key, session] : sessions)
      if (auto alive = session.lock()) open.push_back(std::move(alive));
  }
  for (auto& session : open) asio::post(session->Executor(), [session] { session->CloseIfIdle(); });
}

Server::Server(const ServerOptions& options, LogSink log) : state_(std::make_unique<State>(options, std::move(log))) {
  const std::string where = options.Address + " port " + std::to_string(options.Port);
  beast::error_code error;
  const auto address = asio::ip::make_address(options.Address, error);
  if (error) throw std::runtime_error("cannot listen on " + where + ": not an IP address");
  const tcp::endpoint endpoint{address, options.Port};
  auto& acceptor = state_->acceptor;
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) throw std::runtime_error("cannot listen on " + where + ": " + error.message());
}

Server::~Server() = default;

unsigned short Server::Port() const {
  beast::error_code error;
  return state_->acceptor.local_endpoint(error).port();
}

std::size_t Server::Threads() const {
  if (state_->options.Threads > 0) return state_->options.Threads;
  return std::max(1u, std::thread::hardware_concurrency());
}

void Server::StopOnSignals() {
  State& state = *state_;
  state.signals.emplace(state.acceptor.get_executor(), SIGINT, SIGTERM);
  state.signals->async_wait([&state](beast::error_code error, int signal) {
    if (error) return;
    state.log(UtcTime() + " sorn-web: signal " + std::to_string(signal) + ", finishing the requests in flight");
    state.StopOnStrand();
  });
}

void Server::Run() {
  State& state = *state_;
  asio::dispatch(state.acceptor.get_executor(), [&state] { state.Accept(); });
  const auto serve = [&state] {
    for (;;) {
      try {
        state.context.run();
        return;
      } catch (const std::exception& error) {
        state.log(UtcTime() + " sorn-web: " + error.what());
      }
    }
  };
  std::vector<std::thread> others;
  for (std::size_t i = 1; i < Threads(); ++i) others.emplace_back(serve);
  serve();
  for (auto& thread : others) thread.join();
}

void Server::Stop() {
  State& state = *state_;
  asio::post(state.acceptor.get_executor(), [&state] { state.StopOnStrand(); });
}

void LogToStandardError(std::string_view line) {
  std::string text(line);
  text += '\n';
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, p, left);
    if (written <= 0) return;
    p += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace sorn::web
