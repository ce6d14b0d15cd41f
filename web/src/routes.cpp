/*
 * Turns one request's method, target and body into an Answer. The path, without its query, is
 * checked first against /api/solve, then /healthz, then the embedded page files, and anything else
 * is 404. Solve bodies are read and answered by the same cli line functions that sorn-cli --jsonl
 * uses, and exceptions from the engine become 500 answers. The answers the server gives before a
 * request is complete are also built here.
 */
#include "routes.h"

#include <algorithm>
#include <exception>
#include <new>
#include <variant>

#include "json_lines.h"
#include "page_files.h"
#include "sorn/solve.h"

namespace sorn::web {

namespace {

constexpr std::string_view JsonType = "application/json; charset=utf-8";
constexpr std::string_view TextType = "text/plain; charset=utf-8";

// The path of a request target: everything before its query.
std::string_view PathOf(std::string_view target) { return target.substr(0, target.find('?')); }

// Plain-text answers are never cached and carry no Allow header.
Answer Text(unsigned status, std::string body) { return {status, TextType, std::move(body), "no-store", {}}; }

// An answer object with the line end `sorn-cli --jsonl` writes after it, so that both give the same bytes.
Answer Json(unsigned status, std::string line) { return {status, JsonType, std::move(line) + "\n", "no-store", {}}; }

Answer Solved(std::string_view body, std::size_t maxReportBytes) {
  cli::ParsedLine parsed = cli::ParseRequest(body, maxReportBytes);
  // A body that is not a valid request gets 400 with the invalid-line object, and Solve is never
  // called.
  if (const auto* invalid = std::get_if<cli::LineError>(&parsed)) return Json(400, cli::InvalidLine(*invalid));
  auto& request = std::get<SolveRequest>(parsed);
  // A request can lower the server's limit but not raise it. For example, if the server allows
  // 1048576 bytes, a request asking for 10000000 gets 1048576, while one asking for 2048 keeps
  // 2048.
  request.MaxReportBytes = std::min(request.MaxReportBytes, maxReportBytes);
  try {
    return Json(200, cli::OutcomeLine(Solve(request), request.Steps));
  } catch (const std::bad_alloc&) {
    return Json(500, cli::ErrorLine("out of memory"));
  } catch (const std::exception& error) {
    return Json(500, cli::ErrorLine(std::string("internal error: ") + error.what()));
  }
}

Answer WrongMethod(std::string_view allow) {
  Answer answer = Text(405, "method not allowed\n");
  answer.Allow = allow;
  return answer;
}

}  // namespace

Answer Respond(std::string_view method, std::string_view target, std::string_view body, std::size_t maxReportBytes) {
  // For example, "/?sorn=3%2Bx%3D5" becomes "/", so a page link that carries a query still finds
  // index.html.
  const std::string_view path = PathOf(target);
  if (path == "/api/solve") return method == "POST" ? Solved(body, maxReportBytes) : WrongMethod("POST");
  if (path == "/healthz") return method == "GET" ? Text(200, "ok\n") : WrongMethod("GET");
  // Only an exact path match counts. A matching page file requested with a method other than GET
  // gets 405.
  for (const PageFile& file : PageFiles()) {
    if (path != file.Path) continue;
    if (method != "GET") return WrongMethod("GET");
    // The embedded bytes are copied into the body, and "no-cache" makes browsers check back before
    // reusing the page.
    return {200, file.ContentType, std::string(file.Bytes), "no-cache", {}};
  }
  return Text(404, "not found\n");
}

Answer BodyTooLarge(std::size_t maxBodyBytes) {
  return Json(413,
              cli::InvalidLine({"the request is larger than the limit of " + std::to_string(maxBodyBytes) + " bytes"}));
}

Answer HeaderTooLarge() { return Text(431, "the request's header is too large\n"); }

Answer BadRequest(std::string_view what) { return Text(400, "bad request: " + std::string(what) + "\n"); }

Answer ServerBusy() { return Text(503, "too many connections; try again\n"); }

}  // namespace sorn::web
