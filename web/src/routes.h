// What sorn-web answers to one HTTP request: the routes, their statuses and bodies. No sockets here; the server
// (server.h) reads the request, calls Respond and writes the answer with the headers every answer carries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorn::web {

// An answer before it goes on the wire: status, body and the headers that differ from one answer to another.
struct Answer {
  unsigned Status = 200;
  std::string_view ContentType;
  std::string Body;
  std::string_view CacheControl = "no-store";
  std::string_view Allow;  // the methods a 405 answer names; empty otherwise
};

// The routes:
//   GET /                the page (also with a query, such as /?sorn=3%2Bx%3D5)
//   GET /sorn.css, /sorn.js, /sorn.svg   the page's style, script and icon
//   GET /healthz         200 "ok"
//   POST /api/solve      body = one request object as `sorn-cli --jsonl` reads it; 200 with the answer line of
//                        a Reported, Refused or Failed run, 400 with Kind "Invalid" for a body that is not a
//                        request, 500 with Kind "Error" when the run could not be answered (out of memory); each
//                        answer ends with a line end, as sorn-cli --jsonl writes it
// Any other path is 404; a known path with another method is 405 with Allow. The engine's report-size limit of a
// request is its "MaxReportBytes" when that is smaller than maxReportBytes, and maxReportBytes otherwise.
Answer Respond(std::string_view method, std::string_view target, std::string_view body, std::size_t maxReportBytes);

// The answers the server gives before a request is complete: a body over maxBodyBytes (413, as Kind "Invalid"),
// a header block over the limit (431), a request that breaks HTTP (400), and no room for another connection
// (503). A client too slow to send its request gets no answer: its connection is dropped.
Answer BodyTooLarge(std::size_t maxBodyBytes);
Answer HeaderTooLarge();
Answer BadRequest(std::string_view what);
Answer ServerBusy();

// The headers every answer carries, page and error alike.
inline constexpr std::string_view ContentSecurityPolicy = "default-src 'self'";
inline constexpr std::string_view ContentTypeOptions = "nosniff";
inline constexpr std::string_view ReferrerPolicy = "no-referrer";

}  // namespace sorn::web
