// The server on a free loopback port, talked to over real sockets: routes and headers, the answers of
// sorn-cli --jsonl, the limits and time-outs, and stopping with requests in flight.
#include "server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace sorn::web {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// How long any read of a test waits before it gives up, so that no test can hang.
constexpr auto PatienceLimit = 20s;

struct HttpAnswer {
  int Status = 0;                              // 0: the connection closed, or nothing came, before a whole answer
  std::map<std::string, std::string> Headers;  // names in lower case
  std::string Body;

  std::string Header(const std::string& name) const {
    const auto found = Headers.find(name);
    return found == Headers.end() ? "" : found->second;
  }
};

// A blocking client connection to 127.0.0.1.
class Connection {
 public:
  // receiveBuffer, when not 0, makes the connection's receive buffer that small (before it connects).
  explicit Connection(unsigned short port, int receiveBuffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { ::close(fd_); }

  bool Connected() const { return connected_; }

  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  // Reads one answer; its body by Content-Length.
  HttpAnswer Receive() {
    HttpAnswer answer;
    std::size_t headerEnd;
    while ((headerEnd = pending_.find("\r\n\r\n")) == std::string::npos)
      if (!ReadMore()) return answer;
    std::istringstream header(pending_.substr(0, headerEnd));
    std::string line;
    std::getline(header, line);
    const int status = std::stoi(line.substr(9, 3));
    while (std::getline(header, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto colon = line.find(':');
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      answer.Headers[name] = line.substr(std::min(line.size(), colon + 2));
    }
    const std::size_t length = std::stoul(answer.Headers["content-length"]);
    while (pending_.size() < headerEnd + 4 + length)
      if (!ReadMore()) return answer;
    answer.Body = pending_.substr(headerEnd + 4, length);
    pending_.erase(0, headerEnd + 4 + length);
    answer.Status = status;
    return answer;
  }

  HttpAnswer Exchange(std::string_view request) {
    if (!Send(request)) return {};
    return Receive();
  }

  // True when the server has closed the connection (end of input or a reset) within `within`.
  bool ClosedWithin(std::chrono::milliseconds within) {
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(within.count())) <= 0) return false;
    char byte;
    return ::recv(fd_, &byte, 1, 0) <= 0;
  }

 private:
  bool ReadMore() {
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(std::chrono::milliseconds(PatienceLimit).count())) <= 0) return false;
    char buffer[65536];
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int fd_ = -1;
  bool connected_ = false;
  std::string pending_;
};

std::string Post(std::string_view body, std::string_view extraHeaders = "") {
  return "POST /api/solve HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n" + std::string(extraHeaders) + "\r\n" + std::string(body);
}

std::string Get(std::string_view target) {
  return "GET " + std::string(target) + " HTTP/1.1\r\nHost: localhost\r\n\r\n";
}

// A server of its own on a free port, serving on its own threads for the life of the object.
class RunningServer {
 public:
  explicit RunningServer(ServerOptions options)
      : server_(WithFreePort(std::move(options)), [this](std::string_view line) { Note(line); }),
        thread_([this] { server_.Run(); }) {}
  RunningServer(const RunningServer&) = delete;
  RunningServer& operator=(const RunningServer&) = delete;
  ~RunningServer() {
    server_.Stop();
    if (thread_.joinable()) thread_.join();
  }

  unsigned short Port() const { return server_.Port(); }
  void Stop() { server_.Stop(); }
  void Join() { thread_.join(); }

  std::vector<std::string> Log() {
    const std::lock_guard lock(mutex_);
    return log_;
  }

 private:
  static ServerOptions WithFreePort(ServerOptions options) {
    options.Address = "127.0.0.1";
    options.Port = 0;
    return options;
  }
  void Note(std::string_view line) {
    const std::lock_guard lock(mutex_);
    log_.emplace_back(line);
  }

  std::mutex mutex_;
  std::vector<std::string> log_;
  Server server_;
  std::thread thread_;
};

ServerOptions Options(std::size_t threads = 2, std::chrono::milliseconds timeout = 10s) {
  ServerOptions options;
  options.Threads = threads;
  options.Timeout = timeout;
  options.MaxBodyBytes = 64 * 1024;
  return options;
}

void ExpectSecurityHeaders(const HttpAnswer& answer) {
  EXPECT_EQ(answer.Header("content-security-policy"), "default-src 'self'");
  EXPECT_EQ(answer.Header("x-content-type-options"), "nosniff");
  EXPECT_EQ(answer.Header("referrer-policy"), "no-referrer");
  EXPECT_EQ(answer.Headers.count("access-control-allow-origin"), 0u);
}

// Every answer, error or not, carries the security headers; statuses as the routes give them.
TEST(WebServer, AnswersEveryRouteWithTheSecurityHeaders) {
  RunningServer server(Options());
  struct Case {
    std::string request;
    int status;
    std::string contentType;
  };
  const Case cases[] = {
      {Get("/"), 200, "text/html; charset=utf-8"},
      {Get("/?sorn=3%2Bx%3D5"), 200, "text/html; charset=utf-8"},
      {Get("/sorn.js"), 200, "text/javascript; charset=utf-8"},
      {Get("/healthz"), 200, "text/plain; charset=utf-8"},
      {Post(R"({"Text": "3+x=5"})"), 200, "application/json; charset=utf-8"},
      {Post(R"({"Txt": "3+x=5"})"), 400, "application/json; charset=utf-8"},
      {Get("/missing"), 404, "text/plain; charset=utf-8"},
      {"DELETE / HTTP/1.1\r\nHost: localhost\r\n\r\n", 405, "text/plain; charset=utf-8"},
      {Get("/api/solve"), 405, "text/plain; charset=utf-8"},
      {Post(std::string(70 * 1024, ' ')), 413, "application/json; charset=utf-8"},
      {"GET / HTTP/1.1\r\nHost: localhost\r\nX-Long: " + std::string(9000, 'a') + "\r\n\r\n", 431,
       "text/plain; charset=utf-8"},
      {"HELLO\r\n\r\n", 400, "text/plain; charset=utf-8"},
      {"POST /api/solve HTTP/1.1\r\nHost: localhost\r\nContent-Length: many\r\n\r\n", 400, "text/plain; charset=utf-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.substr(0, 60));
    Connection connection(server.Port());
    const HttpAnswer answer = connection.Exchange(c.request);
    EXPECT_EQ(answer.Status, c.status);
    EXPECT_EQ(answer.Header("content-type"), c.contentType);
    ExpectSecurityHeaders(answer);
  }

  Connection connection(server.Port());
  EXPECT_EQ(connection.Exchange(Get("/healthz")).Body, "ok\n");
  EXPECT_EQ(connection.Exchange("PUT /healthz HTTP/1.1\r\nHost: localhost\r\n\r\n").Header("allow"), "GET");
  EXPECT_EQ(connection.Exchange(Get("/api/solve")).Header("allow"), "POST");
  // One line per answer in the log, with the request line and the status.
  const auto log = server.Log();
  const auto logged = [](const std::string& line) { return line.find("\"PUT /healthz\" 405 ") != std::string::npos; };
  EXPECT_NE(std::find_if(log.begin(), log.end(), logged), log.end());
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The body of POST /api/solve is one sorn-cli --jsonl request and the answer is its answer line, byte for byte
// with its line end; for a body that is not a request only the "line N: " of the JSON Lines text is left out.
TEST(WebServer, AnswersAsSornCliJsonLinesDoes) {
  const std::vector<std::string> requests = {
      R"({"Text": "3+x=5"})",
      R"({"Text": "(3+x)·2=8", "ShowOptionalSigns": true})",
      R"({"Text": "x/2=9"})",
      R"({"Text": "x\\2=3"})",
      R"({"Text": "x=1.2.3"})",
      R"({"Text": "x=1:0"})",
      R"({"Text": "2·x=-8"})",
      R"({"Text": "  x = 12345678901234567890 "})",
      R"({"Text": "x=\u00e6"})",
      R"({"ShowOptionalSigns": false, "Text": "((x-8)\\2)·6+10=40"})",
      R"({"Text": ""})",
      R"({"Text": 5})",
      R"({"Text": "3+x=5", "MaxReportBytes": 100})",
      R"({"Text": "x\\2=3", "Steps": true})",
      R"({"Text": "(3+x)·2=8", "Steps": true, "ShowOptionalSigns": true})",
      R"({"Text": "x=1", "Other": true})",
      R"({"Text": "x=1")",
      R"([])",
  };
  const fs::path dir = fs::path(testing::TempDir()) / ("sorn_web_" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    std::ofstream in(dir / "in");
    for (const auto& request : requests) in << request << '\n';
  }
  const std::string command =
      std::string(SORN_CLI_PATH) + " --jsonl <" + (dir / "in").string() + " >" + (dir / "out").string();
  ASSERT_NE(std::system(command.c_str()), -1);
  std::istringstream out(ReadFile(dir / "out"));
  fs::remove_all(dir);

  RunningServer server(Options());
  Connection connection(server.Port());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(requests[i]);
    std::string expected;
    ASSERT_TRUE(std::getline(out, expected));
    expected += '\n';
    const std::string prefix = "line " + std::to_string(i + 1) + ": ";
    const bool invalid = expected.starts_with(R"({"Kind":"Invalid")");
    if (invalid) expected.erase(expected.find(prefix), prefix.size());
    const HttpAnswer answer = connection.Exchange(Post(requests[i]));
    EXPECT_EQ(answer.Status, invalid ? 400 : 200);
    EXPECT_EQ(answer.Body, expected);
  }
}

// A body over the limit is answered as soon as its size is known, never read whole: a Content-Length over the
// limit at once, a chunked body once the limit is passed.
TEST(WebServer, AnswersABodyOverTheLimitWithoutWaitingForIt) {
  RunningServer server(Options());
  {
    Connection connection(server.Port());
    const HttpAnswer answer = connection.Exchange(
        "POST /api/solve HTTP/1.1\r\nHost: localhost\r\nContent-Length: 1000000000\r\n\r\n{\"Text\": \"");
    EXPECT_EQ(answer.Status, 413);
    EXPECT_EQ(answer.Body, R"({"Kind":"Invalid","Text":"the request is larger than the limit of 65536 bytes",)"
                           R"("ReportLines":[]})"
                           "\n");
    EXPECT_EQ(answer.Header("connection"), "close");
  }
  {
    Connection connection(server.Port());
    std::string chunked = "POST /api/solve HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 5; ++i) chunked += "4000\r\n" + std::string(0x4000, ' ') + "\r\n";
    const HttpAnswer answer = connection.Exchange(chunked);
    EXPECT_EQ(answer.Status, 413);
  }
  {
    // Within the limit a chunked body is read as any other.
    Connection connection(server.Port());
    const HttpAnswer answer = connection.Exchange(
        "POST /api/solve HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n"
        "8\r\n{\"Text\":\r\n9\r\n \"3+x=5\"}\r\n0\r\n\r\n");
    EXPECT_EQ(answer.Status, 200);
    EXPECT_TRUE(answer.Body.starts_with(R"({"Kind":"Reported")")) << answer.Body;
  }
}

// Clients that send half a request and wait hold no thread: with one serving thread and eight of them waiting,
// another client is answered while they are still connected, and they are dropped after the time-out.
TEST(WebServer, DropsSlowClientsAfterTheTimeoutWhileServingOthers) {
  constexpr auto timeout = 2s;
  RunningServer server(Options(1, timeout));
  const std::string request = Post(R"({"Text": "3+x=5"})");
  std::vector<std::unique_ptr<Connection>> slow;
  for (int i = 0; i < 8; ++i) {
    slow.push_back(std::make_unique<Connection>(server.Port()));
    ASSERT_TRUE(slow.back()->Send(request.substr(0, request.size() / 2)));
  }
  const auto start = std::chrono::steady_clock::now();
  Connection other(server.Port());
  const HttpAnswer answer = other.Exchange(request);
  EXPECT_EQ(answer.Status, 200);
  if (std::chrono::steady_clock::now() - start < timeout / 2) {
    for (auto& connection : slow) EXPECT_FALSE(connection->ClosedWithin(0ms)) << "dropped before the time-out";
  }
  for (auto& connection : slow) EXPECT_TRUE(connection->ClosedWithin(PatienceLimit));
  EXPECT_EQ(Connection(server.Port()).Exchange(request).Status, 200);

  const auto log = server.Log();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) {
                            return line.find(" dropped 0 no whole request within the time-out") != std::string::npos;
                          }),
            8);
}

// A client that does not take its answer is dropped after the time-out too: an answer of some 9 MB, far more
// than the sockets' buffers hold, to a client that reads nothing.
TEST(WebServer, DropsAClientThatDoesNotTakeItsAnswer) {
  ServerOptions options = Options(2, 1s);
  options.MaxReportBytes = std::size_t{32} << 20;
  RunningServer server(options);
  std::string sum = "x=1";
  for (int i = 0; i < 3000; ++i) sum += "+1";
  Connection reader(server.Port(), 4096);
  ASSERT_TRUE(reader.Send(Post(R"({"Text": ")" + sum + R"("})")));
  const auto notDelivered = [&] {
    const auto log = server.Log();
    return std::any_of(log.begin(), log.end(), [](const std::string& line) {
      return line.find("\"POST /api/solve\" 200 ") != std::string::npos &&
             line.find(" not delivered: ") != std::string::npos;
    });
  };
  for (auto waited = 0ms; waited < PatienceLimit && !notDelivered(); waited += 50ms) std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(notDelivered());
  EXPECT_EQ(Connection(server.Port()).Exchange(Get("/healthz")).Status, 200);
}

TEST(WebServer, AnswersPipelinedRequestsInOrderOnOneConnection) {
  RunningServer server(Options());
  Connection connection(server.Port());
  ASSERT_TRUE(connection.Send(Post(R"({"Text": "x+1=2"})") + Get("/healthz") + Post(R"({"Text": "x=1=2"})")));
  const HttpAnswer first = connection.Receive();
  const HttpAnswer second = connection.Receive();
  const HttpAnswer third = connection.Receive();
  EXPECT_TRUE(first.Body.starts_with(R"({"Kind":"Reported")"));
  EXPECT_EQ(second.Body, "ok\n");
  EXPECT_TRUE(third.Body.starts_with(R"({"Kind":"Refused")"));

  Connection oneShot(server.Port());
  const HttpAnswer closing = oneShot.Exchange("GET /healthz HTTP/1.0\r\n\r\n");
  EXPECT_EQ(closing.Status, 200);
  EXPECT_TRUE(oneShot.ClosedWithin(PatienceLimit));
}

// Connections beyond the limit are answered 503 and closed; once one closes there is room again.
TEST(WebServer, RefusesConnectionsBeyondTheLimit) {
  ServerOptions options = Options();
  options.MaxConnections = 2;
  RunningServer server(options);
  auto first = std::make_unique<Connection>(server.Port());
  Connection second(server.Port());
  EXPECT_EQ(first->Exchange(Get("/healthz")).Status, 200);
  EXPECT_EQ(second.Exchange(Get("/healthz")).Status, 200);

  Connection third(server.Port());
  const HttpAnswer refused = third.Exchange(Get("/healthz"));
  EXPECT_EQ(refused.Status, 503);
  ExpectSecurityHeaders(refused);
  EXPECT_TRUE(third.ClosedWithin(PatienceLimit));

  first.reset();
  int status = 0;
  for (auto waited = 0ms; waited < PatienceLimit && status != 200; waited += 50ms) {
    std::this_thread::sleep_for(50ms);
    status = Connection(server.Port()).Exchange(Get("/healthz")).Status;
  }
  EXPECT_EQ(status, 200);
}

// Stopping closes connections that wait for a next request, answers the request that has begun to arrive, and
// refuses new connections.
TEST(WebServer, StopFinishesTheRequestsInFlight) {
  RunningServer server(Options());
  Connection idle(server.Port());
  ASSERT_EQ(idle.Exchange(Get("/healthz")).Status, 200);
  Connection busy(server.Port());
  const std::string request = Post(R"({"Text": "3+x=5"})");
  ASSERT_TRUE(busy.Send(request.substr(0, 20)));
  std::this_thread::sleep_for(100ms);  // the server has read the first bytes

  server.Stop();
  EXPECT_TRUE(idle.ClosedWithin(PatienceLimit));
  ASSERT_TRUE(busy.Send(request.substr(20)));
  const HttpAnswer answer = busy.Receive();
  EXPECT_EQ(answer.Status, 200);
  EXPECT_EQ(answer.Header("connection"), "close");
  server.Join();
  EXPECT_FALSE(Connection(server.Port()).Connected());
}

// The program itself: its log, SIGTERM with a request in flight, and its exit statuses.
class SornWebProcess : public testing::Test {
 protected:
  // Starts sorn-web with the arguments, standard error into a pipe; returns the port from its first line.
  unsigned short Start(const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return 0;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(pipeEnds[1], STDERR_FILENO);
      ::close(pipeEnds[0]);
      std::vector<char*> argv{const_cast<char*>(SORN_WEB_PATH)};
      for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      ::execv(SORN_WEB_PATH, argv.data());
      ::_exit(127);
    }
    ::close(pipeEnds[1]);
    err_ = pipeEnds[0];
    firstLine_ = ReadLine();
    const auto at = firstLine_.find("http://127.0.0.1:");
    if (at == std::string::npos) return 0;
    return static_cast<unsigned short>(std::stoul(firstLine_.substr(at + 17)));
  }

  // The next line of its standard error, or what there is when it ends or PatienceLimit passes.
  std::string ReadLine() {
    std::string line;
    char c;
    pollfd waiting{err_, POLLIN, 0};
    while (::poll(&waiting, 1, static_cast<int>(std::chrono::milliseconds(PatienceLimit).count())) > 0 &&
           ::read(err_, &c, 1) == 1 && c != '\n')
      line += c;
    return line;
  }

  // The exit status, or -1 when it did not end within PatienceLimit (it is then killed).
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + PatienceLimit;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        return -1;
      }
      std::this_thread::sleep_for(10ms);
    }
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (err_ >= 0) ::close(err_);
  }

  pid_t pid_ = 0;
  int err_ = -1;
  std::string firstLine_;
};

TEST_F(SornWebProcess, StopsOnSigtermAfterAnsweringTheRequestInFlight) {
  const unsigned short port = Start({"--listen", "127.0.0.1:0", "--threads", "2"});
  ASSERT_NE(port, 0);
  Connection connection(port);
  const std::string request = Post(R"({"Text": "3+x=5"})");
  ASSERT_TRUE(connection.Send(request.substr(0, 30)));
  std::this_thread::sleep_for(100ms);
  ::kill(pid_, SIGTERM);
  EXPECT_NE(ReadLine().find("signal 15, finishing the requests in flight"), std::string::npos);
  ASSERT_TRUE(connection.Send(request.substr(30)));
  EXPECT_EQ(connection.Receive().Status, 200);
  EXPECT_NE(ReadLine().find(" 127.0.0.1:"), std::string::npos);  // the answer's log line
  EXPECT_EQ(ReadLine(), "sorn-web: stopped");
  EXPECT_EQ(Wait(), 0);
}

TEST_F(SornWebProcess, ExitsWithAClearTextWhenItCannotStart) {
  Start({"--listen", "localhost"});
  EXPECT_NE(firstLine_.find("expected ADDRESS:PORT"), std::string::npos) << firstLine_;
  EXPECT_EQ(Wait(), 64);
  ::close(err_);

  const unsigned short port = Start({"--listen", "127.0.0.1:0"});
  ASSERT_NE(port, 0);
  const pid_t first = pid_;
  const int firstErr = err_;
  Start({"--listen", "127.0.0.1:" + std::to_string(port)});
  EXPECT_NE(firstLine_.find("sorn-web: cannot listen on 127.0.0.1 port " + std::to_string(port)), std::string::npos)
      << firstLine_;
  EXPECT_EQ(Wait(), 69);
  ::close(err_);
  pid_ = first;
  err_ = firstErr;
}

}  // namespace
}  // namespace sorn::web
