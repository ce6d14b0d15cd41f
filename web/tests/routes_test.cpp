// The routes of sorn-web without sockets: which path and method get which status, and the solve answers.
#include "routes.h"

#include <gtest/gtest.h>

#include <string>

#include "json_lines.h"
#include "page_files.h"
#include "sorn/solve.h"

namespace sorn::web {
namespace {

// 4 << 20 is 4,194,304 bytes, the default MaxReportBytes of ServerOptions, so these routes run
// under the server's usual report limit.
constexpr std::size_t ReportLimit = std::size_t{4} << 20;

// Every case sends the same solve body, so a POST to /api/solve gets 200 while the other routes
// must ignore the body.
TEST(Respond, RoutesByPathAndMethod) {
  struct Case {
    const char* method;
    const char* target;
    unsigned status;
    std::string_view contentType;
    // Empty except on 405, where it names the one method that the path accepts.
    std::string_view allow;
  };
  // A query string does not change the route ("/?sorn=…" and "/api/solve?x=1" route by their
  // path). A trailing slash, "/index.html", "/../etc/passwd" and an empty target are 404, and HEAD
  // is refused rather than served as GET.
  const Case cases[] = {
      {"GET", "/", 200, "text/html; charset=utf-8", ""},
      {"GET", "/?sorn=3%2Bx%3D5", 200, "text/html; charset=utf-8", ""},
      {"GET", "/sorn.css", 200, "text/css; charset=utf-8", ""},
      {"GET", "/sorn.js", 200, "text/javascript; charset=utf-8", ""},
      {"GET", "/sorn.svg", 200, "image/svg+xml", ""},
      {"GET", "/healthz", 200, "text/plain; charset=utf-8", ""},
      {"POST", "/api/solve?x=1", 200, "application/json; charset=utf-8", ""},
      {"GET", "/api/solve", 405, "text/plain; charset=utf-8", "POST"},
      {"PUT", "/api/solve", 405, "text/plain; charset=utf-8", "POST"},
      {"POST", "/", 405, "text/plain; charset=utf-8", "GET"},
      {"HEAD", "/healthz", 405, "text/plain; charset=utf-8", "GET"},
      {"DELETE", "/sorn.js", 405, "text/plain; charset=utf-8", "GET"},
      {"GET", "/index.html", 404, "text/plain; charset=utf-8", ""},
      {"GET", "/api/solve/", 404, "text/plain; charset=utf-8", ""},
      {"GET", "/../etc/passwd", 404, "text/plain; charset=utf-8", ""},
      {"POST", "/nothing", 404, "text/plain; charset=utf-8", ""},
      {"GET", "", 404, "text/plain; charset=utf-8", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.target);
    const Answer answer = Respond(c.method, c.target, R"({"Text": "x=1"})", ReportLimit);
    EXPECT_EQ(answer.Status, c.status);
    EXPECT_EQ(answer.ContentType, c.contentType);
    EXPECT_EQ(answer.Allow, c.allow);
  }
  EXPECT_EQ(Respond("GET", "/healthz", "", ReportLimit).Body, "ok\n");
}

TEST(Respond, ServesEveryPageFileAsEmbedded) {
  // Needs at least four files, so an empty table cannot pass the loop without checking anything.
  ASSERT_GE(PageFiles().size(), 4u);
  for (const PageFile& file : PageFiles()) {
    SCOPED_TRACE(file.Path);
    // Each file is requested at its own Path, and its bytes must come back unchanged.
    const Answer answer = Respond("GET", file.Path, "", ReportLimit);
    EXPECT_EQ(answer.Status, 200u);
    EXPECT_EQ(answer.Body, file.Bytes);
    EXPECT_FALSE(file.Bytes.empty());
  }
}

// The answer to a body is the sorn-cli --jsonl answer to the same request; a body that is not a request is 400
// with the reader's text.
TEST(Respond, SolvesAsTheJsonLinesModeAnswers) {
  struct Case {
    std::string body;
    unsigned status;
    std::u16string text;
    bool signs;
    // Defaults to false, so only the last case asks for steps.
    bool steps = false;
  };
  // In the pretty-printed case, the C++ escapes give the JSON "x\\2=3", which decodes to x\2=3,
  // the same text as u"x\\2=3".
  const Case cases[] = {
      {R"({"Text": "3+x=5"})", 200, u"3+x=5", false},
      {R"({"Text": "(3+x)·2=8", "ShowOptionalSigns": true})", 200, u"(3+x)\u00B72=8", true},
      {R"({"Text": "x=1.2.3"})", 200, u"x=1.2.3", false},
      {R"({"Text": "x=1:0"})", 200, u"x=1:0", false},
      {R"({"Text": ""})", 200, u"", false},
      {"{\n  \"Text\": \"x\\\\2=3\"\n}\n", 200, u"x\\2=3", false},
      {R"({"Text": "x\\2=3", "Steps": true})", 200, u"x\\2=3", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const Answer answer = Respond("POST", "/api/solve", c.body, ReportLimit);
    // The expected answer is built by calling Solve directly and formatting it with
    // cli::OutcomeLine. This ties the route to the sorn-cli --jsonl output instead of to fixed
    // text.
    SolveRequest request;
    request.Text = c.text;
    request.ShowOptionalSigns = c.signs;
    request.Steps = c.steps;
    EXPECT_EQ(answer.Status, c.status);
    EXPECT_EQ(answer.Body, cli::OutcomeLine(Solve(request)) + "\n");
  }

  // An unknown member is a 400, but its body is still a JSON line, so clients parse errors the
  // same way as outcomes.
  const Answer invalid = Respond("POST", "/api/solve", R"({"Text": "x=1", "Colour": "red"})", ReportLimit);
  EXPECT_EQ(invalid.Status, 400u);
  EXPECT_EQ(invalid.ContentType, "application/json; charset=utf-8");
  EXPECT_EQ(invalid.Body, cli::InvalidLine({"unknown member \"Colour\"; a request has only \"Text\", "
                                            "\"ShowOptionalSigns\", \"MaxReportBytes\" and \"Steps\""}) +
                              "\n");
  EXPECT_EQ(Respond("POST", "/api/solve", "", ReportLimit).Body,
            cli::InvalidLine({"the request is empty; expected a JSON object such as {\"Text\": \"3+x=5\"}"}) + "\n");
}

// The server's report-size limit holds for every request: a body may ask for a smaller one, never a larger one.
TEST(Respond, KeepsEveryReportWithinTheServersLimit) {
  // Forty "+1" terms give an 83-character equation. Its report fits in 4 MiB but not in 1024 or
  // 100 bytes, so the limit in force shows in the answer.
  std::string sum = "x=1";
  for (int i = 0; i < 40; ++i) sum += "+1";
  const auto failedWith = [](std::size_t limit) {
    return cli::OutcomeLine({OutcomeKind::Failed, ReportTooLargeText(limit), {}}) + "\n";
  };
  const std::string body = R"({"Text": ")" + sum + R"("})";
  const std::string asksMore = R"({"Text": ")" + sum + R"(", "MaxReportBytes": 1000000000})";
  const std::string asksLess = R"({"Text": ")" + sum + R"(", "MaxReportBytes": 100})";
  EXPECT_TRUE(Respond("POST", "/api/solve", body, ReportLimit).Body.starts_with(R"({"Kind":"Reported")"));
  // The effective limit is the smaller of the server's limit and the body's MaxReportBytes. For
  // example, 1024 and 1,000,000,000 give 1024, while 1024 and 100 give 100.
  EXPECT_EQ(Respond("POST", "/api/solve", body, 1024).Body, failedWith(1024));
  EXPECT_EQ(Respond("POST", "/api/solve", asksMore, 1024).Body, failedWith(1024));
  EXPECT_EQ(Respond("POST", "/api/solve", asksLess, 1024).Body, failedWith(100));
}

TEST(Respond, EarlyAnswersSayWhatWentWrong) {
  // 413 still answers with a JSON Invalid line naming the limit, while BadRequest answers in plain
  // text.
  const Answer tooLarge = BodyTooLarge(1024);
  EXPECT_EQ(tooLarge.Status, 413u);
  EXPECT_EQ(tooLarge.Body,
            R"({"Kind":"Invalid","Text":"the request is larger than the limit of 1024 bytes","ReportLines":[]})"
            "\n");
  EXPECT_EQ(HeaderTooLarge().Status, 431u);
  EXPECT_EQ(BadRequest("bad method").Body, "bad request: bad method\n");
  EXPECT_EQ(ServerBusy().Status, 503u);
}

}  // namespace
}  // namespace sorn::web
