// The two modes and the command line of sorn-cli, over string streams.
#include "modes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "command_line.h"
#include "json_lines.h"

namespace sorn::cli {
namespace {

// A stand-in for the engine, steered by the text: "R..." is refused, "F..." failed, "T..." throws; anything else
// is reported as two lines, the text and whether optional signs were asked for.
SolveOutcome FakeSolve(const SolveRequest& request) {
  const std::u16string& text = request.Text;
  if (text.starts_with(u"R")) return {OutcomeKind::Refused, u"Refused " + text, {}};
  if (text.starts_with(u"F")) return {OutcomeKind::Failed, u"Failed " + text, {}};
  if (text.starts_with(u"T")) throw std::runtime_error("engine fault");
  return {OutcomeKind::Reported, u"", {text, request.ShowOptionalSigns ? u"signs" : u"plain"}};
}

// An output that takes `room` bytes and then fails, as a pipe whose reader has gone.
class ClosingBuffer : public std::streambuf {
 public:
  explicit ClosingBuffer(std::size_t room) : room_(room) {}
  std::string taken;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (room_ == 0) return traits_type::eof();
    --room_;
    taken.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  std::size_t room_;
};

// An input that cannot be read.
class BrokenInput : public std::streambuf {
 protected:
  int_type underflow() override { throw std::runtime_error("read error"); }
};

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result JsonLines(const std::string& input, const Solver& solve = FakeSolve) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunJsonLines(in, out, err, solve);
  return {status, out.str(), err.str()};
}

Result Equations(const std::vector<std::string>& equations, bool signs = false) {
  std::ostringstream out, err;
  const int status = RunEquations(equations, signs, out, err, FakeSolve);
  return {status, out.str(), err.str()};
}

Result CommandLine(std::vector<const char*> args, const std::string& input = "") {
  args.insert(args.begin(), "sorn-cli");
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunCommandLine(static_cast<int>(args.size()), args.data(), in, out, err);
  return {status, out.str(), err.str()};
}

TEST(RunJsonLines, AnswersThousandsOfLinesOnePerLineInOrder) {
  std::string input;
  constexpr int count = 5000;
  for (int i = 0; i < count; ++i)
    input += R"({"Text": ")" + std::to_string(i) + R"(", "ShowOptionalSigns": )" + (i % 3 == 0 ? "true" : "false") + "}\n";
  const Result run = JsonLines(input);
  EXPECT_EQ(run.status, ExitAllReported);
  EXPECT_EQ(run.err, "");
  const auto answers = LinesOf(run.out);
  ASSERT_EQ(answers.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string signs = i % 3 == 0 ? "signs" : "plain";
    ASSERT_EQ(answers[i], R"({"Kind":"Reported","Text":"","ReportLines":[")" + std::to_string(i) + R"(",")" + signs + "\"]}");
  }
}

// FakeSolve after a pause of 0 to 60 microseconds that depends on the text, so that the answers of lines solved
// side by side are ready out of order.
SolveOutcome SlowFakeSolve(const SolveRequest& request) {
  std::this_thread::sleep_for(std::chrono::microseconds(std::hash<std::u16string>{}(request.Text) % 61));
  return FakeSolve(request);
}

// Every count of solving threads answers exactly as one thread does: one line per input line, in input order, with the
// invalid lines and faults in their places and the same exit status.
TEST(RunJsonLines, ThreadsAnswerEveryLineInInputOrder) {
  std::string input;
  for (int i = 0; i < 4000; ++i) {
    if (i % 397 == 5) input += "[]\n";
    else if (i % 1009 == 7) input += "{\"Text\": \"T" + std::to_string(i) + "\"}\n";
    else input += R"({"Text": ")" + std::to_string(i) + R"(", "ShowOptionalSigns": )" + (i % 3 ? "false" : "true") + "}\n";
  }
  std::istringstream referenceIn(input);
  std::ostringstream reference, referenceErr;
  const int referenceStatus = RunJsonLines(referenceIn, reference, referenceErr, FakeSolve, 1);
  ASSERT_EQ(referenceStatus, ExitInternalError);
  ASSERT_EQ(LinesOf(reference.str()).size(), 4000u);

  for (const std::size_t threads : {2, 3, 8, 64}) {
    SCOPED_TRACE("threads: " + std::to_string(threads));
    std::istringstream in(input);
    std::ostringstream out, err;
    EXPECT_EQ(RunJsonLines(in, out, err, SlowFakeSolve, threads), referenceStatus);
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(out.str() == reference.str()) << "the answers differ from those of one thread";
  }
}

// A closed output ends the run with the I/O status and one message, and reading stops soon after.
TEST(RunJsonLines, ThreadsStopWhenTheOutputCloses) {
  const std::string answer = OutcomeLine(FakeSolve({u"a", false})) + "\n";
  for (const std::size_t threads : {1, 2, 8}) {
    SCOPED_TRACE("threads: " + std::to_string(threads));
    ClosingBuffer closing(answer.size() * 100 + 10);
    std::ostream out(&closing);
    std::ostringstream err;
    std::string input;
    for (int i = 0; i < 20000; ++i) input += "{\"Text\": \"a\"}\n";
    std::istringstream in(input);
    EXPECT_EQ(RunJsonLines(in, out, err, SlowFakeSolve, threads), ExitIoError);
    EXPECT_EQ(closing.taken.substr(0, 100 * answer.size()), [&] {
      std::string expected;
      for (int i = 0; i < 100; ++i) expected += answer;
      return expected;
    }());
    EXPECT_EQ(err.str(), "sorn-cli: cannot write to standard output\n");
    EXPECT_GT(in.rdbuf()->in_avail(), static_cast<std::streamsize>(input.size() / 2)) << "reading stops";
  }
}

TEST(RunJsonLines, LineEndsAndExitStatus) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> kinds;  // of the answers, in order
    int status;
  };
  const Case cases[] = {
      {"no input", "", {}, ExitAllReported},
      {"last line without a line end", "{\"Text\": \"a\"}\n{\"Text\": \"b\"}", {"Reported", "Reported"}, ExitAllReported},
      {"CR LF line ends", "{\"Text\": \"a\"}\r\n{\"Text\": \"b\"}\r\n", {"Reported", "Reported"}, ExitAllReported},
      {"refused and failed are results", "{\"Text\": \"R1\"}\n{\"Text\": \"F2\"}\n{\"Text\": \"3\"}\n",
       {"Refused", "Failed", "Reported"}, ExitAllReported},
      {"an invalid line and the run goes on", "{\"Text\": \"a\"}\n[]\n{\"Text\": \"b\"}\n",
       {"Reported", "Invalid", "Reported"}, ExitInvalidLine},
      {"empty lines are invalid", "\n\r\n{\"Text\": \"a\"}\n\n", {"Invalid", "Invalid", "Reported", "Invalid"}, ExitInvalidLine},
      {"a NUL byte is invalid", std::string("{\"Text\": \"a\"}\0\n", 15), {"Invalid"}, ExitInvalidLine},
      {"a fault answers its own line only", "{\"Text\": \"T\"}\n{\"Text\": \"a\"}\n[]\n", {"Error", "Reported", "Invalid"},
       ExitInternalError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result run = JsonLines(c.input);
    EXPECT_EQ(run.status, c.status);
    const auto answers = LinesOf(run.out);
    ASSERT_EQ(answers.size(), c.kinds.size()) << run.out;
    for (std::size_t i = 0; i < answers.size(); ++i)
      EXPECT_TRUE(answers[i].starts_with(R"({"Kind":")" + c.kinds[i] + "\"")) << answers[i];
  }
}

TEST(RunJsonLines, InvalidAndErrorAnswersNameTheirLine) {
  const Result run = JsonLines("{\"Text\": \"a\"}\r\n\r\n{\"Text\": 1}\n{\"Text\": \"T\"}");
  const auto answers = LinesOf(run.out);
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[1], InvalidLine({"line 2: the line is empty; expected a JSON object such as {\"Text\": \"3+x=5\"}"}));
  EXPECT_EQ(answers[2], InvalidLine({"line 3: \"Text\" must be a string, not a number"}));
  EXPECT_EQ(answers[3], ErrorLine("line 4: internal error: engine fault"));
}

TEST(RunJsonLines, StopsWithAnErrorWhenTheOutputCloses) {
  const std::string answer = OutcomeLine(FakeSolve({u"a", false})) + "\n";
  ClosingBuffer closing(answer.size() * 2 + 10);
  std::ostream out(&closing);
  std::ostringstream err;
  std::istringstream in("{\"Text\": \"a\"}\n{\"Text\": \"a\"}\n{\"Text\": \"a\"}\n" + std::string(1000, '\n'));
  EXPECT_EQ(RunJsonLines(in, out, err, FakeSolve), ExitIoError);
  EXPECT_EQ(closing.taken.substr(0, 2 * answer.size()), answer + answer);
  EXPECT_EQ(err.str(), "sorn-cli: cannot write to standard output\n");
  EXPECT_GT(in.rdbuf()->in_avail(), 900) << "reading goes on after the output closed";
}

TEST(RunJsonLines, AnUnreadableInputIsAnError) {
  BrokenInput broken;
  std::istream in(&broken);
  std::ostringstream out, err;
  EXPECT_EQ(RunJsonLines(in, out, err, FakeSolve), ExitIoError);
  EXPECT_EQ(err.str(), "sorn-cli: cannot read line 1 of standard input\n");
}

TEST(RunEquations, PrintsEachOutcomeWhereItBelongs) {
  struct Case {
    const char* name;
    std::vector<std::string> equations;
    bool signs;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"reported", {"3+x=5"}, false, ExitAllReported, "3+x=5\nplain\n", ""},
      {"optional signs", {"3+x=5"}, true, ExitAllReported, "3+x=5\nsigns\n", ""},
      {"UTF-8 both ways", {"2\xC2\xB7x=\xC3\xA6"}, false, ExitAllReported, "2\xC2\xB7x=\xC3\xA6\nplain\n", ""},
      {"refused", {"R1"}, false, ExitNotSolved, "", "Feilmelding: Refused R1\n"},
      {"failed", {"F1"}, false, ExitNotSolved, "", "Failed F1\n"},
      {"every equation runs", {"R1", "a", "F2", "b"}, false, ExitNotSolved, "a\nplain\nb\nplain\n",
       "Feilmelding: Refused R1\nFailed F2\n"},
      {"an engine fault", {"T", "a", "R1"}, false, ExitInternalError, "a\nplain\n",
       "sorn-cli: equation 1: internal error: engine fault\nFeilmelding: Refused R1\n"},
      {"invalid UTF-8 stops before any is solved", {"a", "x=\xC3"}, false, ExitUsage, "",
       "sorn-cli: equation 2 is not valid UTF-8 (byte 3)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result run = Equations(c.equations, c.signs);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(RunEquations, StopsWithAnErrorWhenTheOutputCloses) {
  ClosingBuffer closing(3);
  std::ostream out(&closing);
  std::ostringstream err;
  EXPECT_EQ(RunEquations({"abc", "R1"}, false, out, err, FakeSolve), ExitIoError);
  EXPECT_EQ(err.str(), "sorn-cli: cannot write to standard output\n");
}

TEST(RunCommandLine, UsageErrorsHelpAndVersion) {
  struct Case {
    const char* name;
    std::vector<const char*> args;
    int status;
    std::string out;  // a part of standard output
    std::string err;  // a part of standard error
  };
  const Case cases[] = {
      {"no equation", {}, ExitUsage, "", "EQUATION (or --jsonl) is required"},
      {"only the signs flag", {"--optional-signs"}, ExitUsage, "", "is required"},
      {"unknown option", {"--bogus", "x=1"}, ExitUsage, "", "--bogus"},
      {"equation that begins with -", {"-x=1"}, ExitAllReported, "Utfall:\nx=-1\n", ""},
      {"jsonl with an equation", {"--jsonl", "x=1"}, ExitUsage, "", "excludes"},
      {"jsonl with the signs flag", {"--jsonl", "--optional-signs"}, ExitUsage, "", "excludes"},
      {"help", {"--help"}, ExitAllReported, "Usage: sorn-cli", ""},
      {"short help", {"-h"}, ExitAllReported, "--optional-signs", ""},
      {"version", {"--version"}, ExitAllReported, "sorn-cli 1.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result run = CommandLine(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    if (c.status == ExitUsage) {
      EXPECT_EQ(run.out, "");
    }
  }
}

// The engine's input rules are in place; these equations are refused whatever the later stages do.
TEST(RunCommandLine, RunsTheEngine) {
  const Result refused = CommandLine({"x=1.2.3", "--", "-X=1"});
  EXPECT_EQ(refused.status, ExitNotSolved);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "Feilmelding: Det skal kun vere eitt stikk i tal.\nFeilmelding: Sornet skal ha \xC3\xA9i nufe som x.\n");

  const Result lines = CommandLine({"--jsonl"}, "{\"Text\": \"x = 1.2.3\"}\n{\"Text\": \"\"}\n");
  EXPECT_EQ(lines.status, ExitAllReported);
  EXPECT_EQ(lines.out,
            "{\"Kind\":\"Refused\",\"Text\":\"Det skal kun vere eitt stikk i tal.\",\"ReportLines\":[]}\n"
            "{\"Kind\":\"Refused\",\"Text\":\"Sornet skal ha eitt likheitsteikn.\",\"ReportLines\":[]}\n");
}

}  // namespace
}  // namespace sorn::cli
