// The modes and the command line of sorn-cli, over string streams.
#include "modes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "command_line.h"
#include "json_lines.h"

namespace sorn::cli {
namespace {

// A stand-in for the engine, steered by the text: "R..." is refused, "F..." failed, "T..." throws; anything else
// is reported as two lines, the text and whether optional signs were asked for.
SolveOutcome FakeSolve(const SolveRequest& request) {
  // The first character of the text picks the outcome. A reported outcome's second line records
  // ShowOptionalSigns, so a test can see that the flag reached the solver.
  const std::u16string& text = request.Text;
  if (text.starts_with(u"R")) return {OutcomeKind::Refused, u"Refused " + text, {}};
  if (text.starts_with(u"F")) return {OutcomeKind::Failed, u"Failed " + text, {}};
  if (text.starts_with(u"T")) throw std::runtime_error("engine fault");
  return {OutcomeKind::Reported, u"", {text, request.ShowOptionalSigns ? u"signs" : u"plain"}};
}

// FakeSolve after a pause of 0 to 60 microseconds that depends on the text, so that the answers of lines solved
// side by side are ready out of order.
SolveOutcome SlowFakeSolve(const SolveRequest& request) {
  // The pause is the text's hash modulo 61. The same text always waits as long, while neighbouring
  // lines differ, so lines solved on several threads finish out of order.
  std::this_thread::sleep_for(std::chrono::microseconds(std::hash<std::u16string>{}(request.Text) % 61));
  return FakeSolve(request);
}

// An output that takes `room` bytes and then fails, as a pipe whose reader has gone.
class ClosingBuffer : public std::streambuf {
 public:
  // No put area is ever set, so each written character reaches overflow one at a time and room_
  // counts bytes exactly.
  explicit ClosingBuffer(std::size_t room) : room_(room) {}
  std::string taken;

 protected:
  int_type overflow(int_type c) override {
    // An eof argument is a flush request and succeeds. Once room_ is 0, every character returns
    // eof, which makes the ostream set badbit.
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
  // A stream input function that meets this exception sets badbit, and rethrows only if badbit is
  // in its exceptions mask.
  int_type underflow() override { throw std::runtime_error("read error"); }
};

// A program at the other end of two pipes: it gives the next input line only once the answers to every earlier
// line have been flushed to it (or, once, ten seconds have passed, and the run is marked stalled). It says it has
// nothing at hand, as a pipe that the program has not written to yet.
class Conversation {
 public:
  // `answered(flushed, n)` tells whether the flushed output holds the answers to the first n lines.
  Conversation(std::vector<std::string> lines, std::function<bool(const std::string&, std::size_t)> answered)
      : input_(this), output_(this), lines_(std::move(lines)), answered_(std::move(answered)) {}

  // The istream and ostream under test wrap these two buffers, and their underflow and sync calls
  // drive the exchange.
  std::streambuf* Input() { return &input_; }
  std::streambuf* Output() { return &output_; }
  bool Stalled() const { return stalled_; }
  // Reads under the mutex because sync, on the writing thread, appends to flushed_.
  std::string Flushed() {
    const std::lock_guard lock(mutex_);
    return flushed_;
  }

 private:
  class InputBuffer : public std::streambuf {
   public:
    explicit InputBuffer(Conversation* owner) : owner_(owner) {}

   protected:
    // Hands out one whole line per refill. Leftover bytes of the current line come first, and only
    // then does the next line wait for answers to all lines given so far. With no showmanyc
    // override, in_avail reports nothing pending between lines.
    int_type underflow() override {
      if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
      std::unique_lock lock(owner_->mutex_);
      if (owner_->given_ == owner_->lines_.size()) return traits_type::eof();
      const auto answered = [&] { return owner_->answered_(owner_->flushed_, owner_->given_); };
      // The predicate makes wait_for re-check after spurious wakeups. After one ten-second timeout
      // stalled_ is set and later refills skip waiting, so a faulty run costs ten seconds once
      // rather than per line.
      if (!owner_->stalled_ && !owner_->changed_.wait_for(lock, std::chrono::seconds(10), answered))
        owner_->stalled_ = true;  // and the rest of the lines come without waiting
      // current_ owns the bytes that the get area points into, so they stay valid until the next
      // refill replaces them.
      current_ = owner_->lines_[owner_->given_++];
      setg(current_.data(), current_.data(), current_.data() + current_.size());
      return traits_type::to_int_type(*gptr());
    }

   private:
    Conversation* owner_;
    std::string current_;
  };
  class OutputBuffer : public std::streambuf {
   public:
    explicit OutputBuffer(Conversation* owner) : owner_(owner) {}

   protected:
    // With no put area, single characters and bulk writes both collect in written_, which the
    // reader does not see until sync.
    int_type overflow(int_type c) override {
      if (!traits_type::eq_int_type(c, traits_type::eof())) written_.push_back(traits_type::to_char_type(c));
      return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
      written_.append(s, static_cast<std::size_t>(n));
      return n;
    }
    // Only a flush moves written_ into flushed_ and wakes the reader. An answer written but not
    // flushed leaves the reader waiting, which ends in a stall.
    int sync() override {
      const std::lock_guard lock(owner_->mutex_);
      owner_->flushed_ += written_;
      written_.clear();
      owner_->changed_.notify_all();
      return 0;
    }

   private:
    Conversation* owner_;
    std::string written_;  // by the one thread that writes at a time
  };

  InputBuffer input_;
  OutputBuffer output_;
  const std::vector<std::string> lines_;
  const std::function<bool(const std::string&, std::size_t)> answered_;
  // Guards given_, flushed_ and stalled_ between the thread reading input and the thread that
  // flushes output.
  std::mutex mutex_;
  std::condition_variable changed_;
  // Number of lines handed out so far; it is also the n passed to answered_.
  std::size_t given_ = 0;
  std::string flushed_;
  bool stalled_ = false;
};

std::size_t Count(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  // Counts non-overlapping matches, resuming after each one: Count("aaaa", "aa") is 2.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Each answer is flushed before the reader waits for the next line, in every mode and with any number of threads.
TEST(LineModes, FlushBeforeWaitingForTheNextLine) {
  std::vector<std::string> requests, equations;
  for (int i = 0; i < 200; ++i) {
    // Every 17th request from i = 3 is "[]", 12 of the 200, so the run ends with ExitInvalidLine.
    // Every 13th equation from i = 4 starts with "R" and is refused, 16 of the 200.
    requests.push_back(i % 17 == 3 ? "[]\n" : "{\"Text\": \"" + std::to_string(i) + "\"}\r\n");
    equations.push_back(i % 13 == 4 ? "R" + std::to_string(i) + "\n" : std::to_string(i) + "\n");
  }
  // Line n may be taken only once exactly n answers, each ending in one newline, have been
  // flushed.
  const auto answerLines = [](const std::string& flushed, std::size_t n) { return Count(flushed, "\n") == n; };
  for (const std::size_t threads : {1, 2, 8}) {
    SCOPED_TRACE("threads: " + std::to_string(threads));
    Conversation conversation(requests, answerLines);
    std::istream in(conversation.Input());
    std::ostream out(conversation.Output());
    std::ostringstream err;
    // SlowFakeSolve lets answers finish out of order, yet no stall may occur at any thread count:
    // each answer is flushed before the next line is taken.
    EXPECT_EQ(RunJsonLines(in, out, err, SlowFakeSolve, threads), ExitInvalidLine);
    EXPECT_FALSE(conversation.Stalled()) << "an answer was not flushed while the reader waited";
    EXPECT_EQ(Count(conversation.Flushed(), "\n"), requests.size());
  }
  std::size_t refused = 0;
  for (const auto& equation : equations) refused += equation.starts_with("R");
  // Refusals go to err, a separate stream, so only reports reach the conversation; the predicate
  // counts "plain\n" for the non-refused lines among the first n.
  const auto reports = [&](const std::string& flushed, std::size_t n) {
    // Refusals go to err at once; every other line has its report on out.
    std::size_t expected = 0;
    for (std::size_t i = 0; i < n; ++i) expected += !equations[i].starts_with("R");
    return Count(flushed, "plain\n") == expected;
  };
  Conversation conversation(equations, reports);
  std::istream in(conversation.Input());
  std::ostream out(conversation.Output());
  std::ostringstream err;
  // ExitNotSolved because of the refused lines.
  EXPECT_EQ(RunLines(in, out, err, false, FakeSolve), ExitNotSolved);
  EXPECT_FALSE(conversation.Stalled()) << "a report was not flushed while the reader waited";
  EXPECT_EQ(Count(conversation.Flushed(), "plain\n"), equations.size() - refused);
  EXPECT_EQ(Count(err.str(), "Feilmelding: "), refused);
}

// Splits at '\n'. A last line without a line end is kept, and a final line end adds no empty
// entry.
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

// Runs RunJsonLines with its default thread count.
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

// Puts the program name first, where argv[0] holds it.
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
  // Every third line, from 0, asks for optional signs.
  for (int i = 0; i < count; ++i)
    input +=
        R"({"Text": ")" + std::to_string(i) + R"(", "ShowOptionalSigns": )" + (i % 3 == 0 ? "true" : "false") + "}\n";
  const Result run = JsonLines(input);
  EXPECT_EQ(run.status, ExitAllReported);
  EXPECT_EQ(run.err, "");
  const auto answers = LinesOf(run.out);
  ASSERT_EQ(answers.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string signs = i % 3 == 0 ? "signs" : "plain";
    // ASSERT stops at the first wrong answer rather than reporting thousands.
    ASSERT_EQ(answers[i],
              R"({"Kind":"Reported","Text":"","ReportLines":[")" + std::to_string(i) + R"(",")" + signs + "\"]}");
  }
}

// Every count of solving threads answers exactly as one thread does: one line per input line, in input order, with the
// invalid lines and faults in their places and the same exit status.
TEST(RunJsonLines, ThreadsAnswerEveryLineInInputOrder) {
  std::string input;
  // Lines with i % 397 == 5 are invalid, and those with i % 1009 == 7 make the fake engine throw,
  // so every answer kind appears. The one-thread run is the reference.
  for (int i = 0; i < 4000; ++i) {
    if (i % 397 == 5)
      input += "[]\n";
    else if (i % 1009 == 7)
      input += "{\"Text\": \"T" + std::to_string(i) + "\"}\n";
    else
      input += R"({"Text": ")" + std::to_string(i) + R"(", "ShowOptionalSigns": )" + (i % 3 ? "false" : "true") + "}\n";
  }
  std::istringstream referenceIn(input);
  std::ostringstream reference, referenceErr;
  const int referenceStatus = RunJsonLines(referenceIn, reference, referenceErr, FakeSolve, 1);
  // An engine fault outranks an invalid line: both occur, and the status is ExitInternalError.
  ASSERT_EQ(referenceStatus, ExitInternalError);
  ASSERT_EQ(LinesOf(reference.str()).size(), 4000u);

  for (const std::size_t threads : {2, 3, 8, 64}) {
    SCOPED_TRACE("threads: " + std::to_string(threads));
    std::istringstream in(input);
    std::ostringstream out, err;
    // Answers finish out of order here, yet output and status match the one-thread run exactly.
    EXPECT_EQ(RunJsonLines(in, out, err, SlowFakeSolve, threads), referenceStatus);
    EXPECT_EQ(err.str(), "");
    // Compared with == so that a mismatch does not print two outputs of 4000 lines.
    EXPECT_TRUE(out.str() == reference.str()) << "the answers differ from those of one thread";
  }
}

// A closed output ends the run with the I/O status and one message, and reading stops soon after.
TEST(RunJsonLines, ThreadsStopWhenTheOutputCloses) {
  // The exact bytes of one answer, since the buffer's room is measured in answers.
  const std::string answer = OutcomeLine(FakeSolve({u"a", false})) + "\n";
  for (const std::size_t threads : {1, 2, 8}) {
    SCOPED_TRACE("threads: " + std::to_string(threads));
    // Room for exactly 100 answers plus 10 bytes, so the 101st answer fails partway.
    ClosingBuffer closing(answer.size() * 100 + 10);
    std::ostream out(&closing);
    std::ostringstream err;
    std::string input;
    for (int i = 0; i < 20000; ++i) input += "{\"Text\": \"a\"}\n";
    std::istringstream in(input);
    EXPECT_EQ(RunJsonLines(in, out, err, SlowFakeSolve, threads), ExitIoError);
    // The first 100 answers arrive whole and in input order, even though solving runs ahead on
    // several threads.
    EXPECT_EQ(closing.taken.substr(0, 100 * answer.size()), [&] {
      std::string expected;
      for (int i = 0; i < 100; ++i) expected += answer;
      return expected;
    }());
    EXPECT_EQ(err.str(), "sorn-cli: cannot write to standard output\n");
    // More than half of the 20,000 lines are still unread, so reading stopped soon after the write
    // failed.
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
  // In this mode an empty line, or one that is only CR, is answered as Invalid, not skipped.
  // Refused and Failed still leave the status at ExitAllReported. The NUL case is 15 bytes: the
  // 13-byte object, the NUL and a line end.
  const Case cases[] = {
      {"no input", "", {}, ExitAllReported},
      {"last line without a line end",
       "{\"Text\": \"a\"}\n{\"Text\": \"b\"}",
       {"Reported", "Reported"},
       ExitAllReported},
      {"CR LF line ends", "{\"Text\": \"a\"}\r\n{\"Text\": \"b\"}\r\n", {"Reported", "Reported"}, ExitAllReported},
      {"refused and failed are results",
       "{\"Text\": \"R1\"}\n{\"Text\": \"F2\"}\n{\"Text\": \"3\"}\n",
       {"Refused", "Failed", "Reported"},
       ExitAllReported},
      {"an invalid line and the run goes on",
       "{\"Text\": \"a\"}\n[]\n{\"Text\": \"b\"}\n",
       {"Reported", "Invalid", "Reported"},
       ExitInvalidLine},
      {"empty lines are invalid",
       "\n\r\n{\"Text\": \"a\"}\n\n",
       {"Invalid", "Invalid", "Reported", "Invalid"},
       ExitInvalidLine},
      {"a NUL byte is invalid", std::string("{\"Text\": \"a\"}\0\n", 15), {"Invalid"}, ExitInvalidLine},
      {"a fault answers its own line only",
       "{\"Text\": \"T\"}\n{\"Text\": \"a\"}\n[]\n",
       {"Error", "Reported", "Invalid"},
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
  // Lines are numbered from 1, counting empty ones, and the fourth is numbered though it has no
  // line end. The engine's exception text follows "internal error: ".
  const Result run = JsonLines("{\"Text\": \"a\"}\r\n\r\n{\"Text\": 1}\n{\"Text\": \"T\"}");
  const auto answers = LinesOf(run.out);
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[1],
            InvalidLine({"line 2: the line is empty; expected a JSON object such as {\"Text\": \"3+x=5\"}"}));
  EXPECT_EQ(answers[2], InvalidLine({"line 3: \"Text\" must be a string, not a number"}));
  EXPECT_EQ(answers[3], ErrorLine("line 4: internal error: engine fault"));
}

TEST(RunJsonLines, StopsWithAnErrorWhenTheOutputCloses) {
  const std::string answer = OutcomeLine(FakeSolve({u"a", false})) + "\n";
  ClosingBuffer closing(answer.size() * 2 + 10);
  std::ostream out(&closing);
  std::ostringstream err;
  // Input is read ahead in pieces of up to 64 kB; what lies beyond them stays unread.
  std::istringstream in("{\"Text\": \"a\"}\n{\"Text\": \"a\"}\n{\"Text\": \"a\"}\n" + std::string(1'000'000, '\n'));
  EXPECT_EQ(RunJsonLines(in, out, err, FakeSolve), ExitIoError);
  EXPECT_EQ(closing.taken.substr(0, 2 * answer.size()), answer + answer);
  EXPECT_EQ(err.str(), "sorn-cli: cannot write to standard output\n");
  // More than 900,000 of the million empty lines stay unread, though each would have been an
  // Invalid answer.
  EXPECT_GT(in.rdbuf()->in_avail(), 900'000) << "reading goes on after the output closed";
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
  // One equation's report is printed bare. With several, each printed report is headed "== N:
  // <equation>" and parted from the one before by an empty line, N counting every equation,
  // refused ones too. On err, refusals follow "Feilmelding: " and failures "Sorn: ", each after
  // "equation N: " when there are several. Invalid UTF-8 in any equation stops the run with
  // ExitUsage before solving; in "x=\xC3" the bad byte is byte 3.
  const Case cases[] = {
      {"reported", {"3+x=5"}, false, ExitAllReported, "3+x=5\nplain\n", ""},
      {"optional signs", {"3+x=5"}, true, ExitAllReported, "3+x=5\nsigns\n", ""},
      {"UTF-8 both ways", {"2\xC2\xB7x=\xC3\xA6"}, false, ExitAllReported, "2\xC2\xB7x=\xC3\xA6\nplain\n", ""},
      {"refused", {"R1"}, false, ExitNotSolved, "", "Feilmelding: Refused R1\n"},
      {"failed", {"F1"}, false, ExitNotSolved, "", "Sorn: Failed F1\n"},
      {"one equation has no header", {"-1"}, false, ExitAllReported, "-1\nplain\n", ""},
      {"several are headed and parted",
       {"a", "b", "c"},
       true,
       ExitAllReported,
       "== 1: a\na\nsigns\n\n== 2: b\nb\nsigns\n\n== 3: c\nc\nsigns\n",
       ""},
      {"every equation runs",
       {"R1", "a", "F2", "b"},
       false,
       ExitNotSolved,
       "== 2: a\na\nplain\n\n== 4: b\nb\nplain\n",
       "equation 1: Feilmelding: Refused R1\nequation 3: Sorn: Failed F2\n"},
      {"an engine fault",
       {"T", "a", "R1"},
       false,
       ExitInternalError,
       "== 2: a\na\nplain\n",
       "sorn-cli: equation 1: internal error: engine fault\nequation 3: Feilmelding: Refused R1\n"},
      {"invalid UTF-8 stops before any is solved",
       {"a", "x=\xC3"},
       false,
       ExitUsage,
       "",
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
  // Three bytes are fewer than the first report, so the run stops at that write and never prints
  // the refusal of R1.
  ClosingBuffer closing(3);
  std::ostream out(&closing);
  std::ostringstream err;
  EXPECT_EQ(RunEquations({"abc", "R1"}, false, out, err, FakeSolve), ExitIoError);
  EXPECT_EQ(err.str(), "sorn-cli: cannot write to standard output\n");
}

Result Lines(const std::string& input, bool signs = false) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunLines(in, out, err, signs, FakeSolve);
  return {status, out.str(), err.str()};
}

TEST(RunLines, HeadsEveryReportAndNamesTheLineOfEachError) {
  struct Case {
    const char* name;
    std::string input;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"no input", "", ExitAllReported, "", ""},
      {"one line is headed too", "3+x=5\n", ExitAllReported, "== 1: 3+x=5\n3+x=5\nplain\n", ""},
      {"last line without a line end", "a\nb", ExitAllReported, "== 1: a\na\nplain\n\n== 2: b\nb\nplain\n", ""},
      {"CR LF line ends", "a\r\nb\r\n", ExitAllReported, "== 1: a\na\nplain\n\n== 2: b\nb\nplain\n", ""},
      {"empty lines are passed over and counted", "\n\r\na\n\n", ExitAllReported, "== 3: a\na\nplain\n", ""},
      {"blanks are an equation", " \n", ExitAllReported, "== 1:  \n \nplain\n", ""},
      {"refused and failed name their line", "a\nR1\nF2\n", ExitNotSolved, "== 1: a\na\nplain\n",
       "line 2: Feilmelding: Refused R1\nline 3: Sorn: Failed F2\n"},
      {"invalid UTF-8 and the run goes on", "a\nx=\xC3\nR\nb\n", ExitInvalidLine,
       "== 1: a\na\nplain\n\n== 4: b\nb\nplain\n",
       "sorn-cli: line 2 is not valid UTF-8 (byte 3)\nline 3: Feilmelding: Refused R\n"},
      {"a NUL byte is part of the equation", std::string("a\0b\n", 4), ExitAllReported,
       std::string("== 1: a\0b\na\0b\nplain\n", 20), ""},
      {"an engine fault", "T\nR\n\xFF\n", ExitInternalError, "",
       "sorn-cli: line 1: internal error: engine fault\nline 2: Feilmelding: Refused R\n"
       "sorn-cli: line 3 is not valid UTF-8 (byte 1)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result run = Lines(c.input);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(Lines("a\n", true).out, "== 1: a\na\nsigns\n");
}

// Reports leave in pieces, not one report at a time, and each line's report is whole and in order.
TEST(RunLines, ManyLinesAndLongOnes) {
  std::string input;
  std::string expected;
  for (int i = 1; i <= 20000; ++i) {
    // Every 5000th line is 300,000 characters long. Line ends alternate between LF and CR LF, and
    // neither shows in the report.
    const std::string equation = i % 5000 == 0 ? std::string(300'000, 'a') : std::to_string(i);
    input += equation + (i % 2 ? "\n" : "\r\n");
    expected += (i > 1 ? "\n== " : "== ") + std::to_string(i) + ": " + equation + "\n" + equation + "\nplain\n";
  }
  const Result run = Lines(input);
  EXPECT_EQ(run.status, ExitAllReported);
  // Compared with == so a mismatch does not print the multi-megabyte outputs.
  EXPECT_TRUE(run.out == expected) << "the reports differ";
  EXPECT_EQ(run.err, "");
}

TEST(RunLines, StopsWithAnErrorWhenTheOutputCloses) {
  // 100 bytes hold only a few reports, and then writes fail.
  ClosingBuffer closing(100);
  std::ostream out(&closing);
  std::ostringstream err;
  std::string input;
  // 200,000 lines of four bytes make 800,000 bytes, and more than half stay unread.
  for (int i = 0; i < 200'000; ++i) input += "abc\n";
  std::istringstream in(input);
  EXPECT_EQ(RunLines(in, out, err, false, FakeSolve), ExitIoError);
  EXPECT_EQ(err.str(), "sorn-cli: cannot write to standard output\n");
  EXPECT_GT(in.rdbuf()->in_avail(), static_cast<std::streamsize>(input.size() / 2)) << "reading stops";
}

TEST(RunLines, AnUnreadableInputIsAnError) {
  BrokenInput broken;
  std::istream in(&broken);
  std::ostringstream out, err;
  EXPECT_EQ(RunLines(in, out, err, false, FakeSolve), ExitIoError);
  EXPECT_EQ(err.str(), "sorn-cli: cannot read line 1 of standard input\n");
}

TEST(RunCommandLine, UsageErrorsHelpAndVersion) {
  struct Case {
    const char* name;
    std::vector<const char*> args;
    int status;
    std::string out;  // a part of standard output
    std::string err;  // a part of standard error
  };
  // Every usage error names its problem on err and, as the loop checks, writes nothing to out.
  // These runs use the real engine. "-x=1" is taken as an equation, not an option, and after "--"
  // even "-" is one, which the engine refuses. "-" alone reads the empty input and reports
  // nothing.
  const Case cases[] = {
      {"no equation", {}, ExitUsage, "", "EQUATION (or - or --jsonl) is required"},
      {"only the signs flag", {"--optional-signs"}, ExitUsage, "", "is required"},
      {"unknown option", {"--bogus", "x=1"}, ExitUsage, "", "--bogus"},
      {"equation that begins with -", {"-x=1"}, ExitAllReported, "Utfall:\nx=-1\n", ""},
      {"jsonl with an equation", {"--jsonl", "x=1"}, ExitUsage, "", "excludes"},
      {"jsonl with the signs flag", {"--jsonl", "--optional-signs"}, ExitUsage, "", "excludes"},
      {"lines with an equation", {"-", "x=1"}, ExitUsage, "", "excludes"},
      {"lines and jsonl", {"--lines", "--jsonl"}, ExitUsage, "", "excludes"},
      {"no threads", {"--jsonl", "--threads", "0"}, ExitUsage, "", "--threads"},
      {"threads without a value", {"--jsonl", "--threads"}, ExitUsage, "", "--threads"},
      {"a minus after -- is an equation", {"--", "-"}, ExitNotSolved, "", "Feilmelding: "},
      {"lines", {"-"}, ExitAllReported, "", ""},
      {"help names every mode", {"--help"}, ExitAllReported, "--lines", ""},
      {"help names the failure prefix", {"--help"}, ExitAllReported, "\"Sorn: \"", ""},
      {"help names the headers", {"--help"}, ExitAllReported, "== N: <equation>", ""},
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
  // After "--", "-X=1" is an equation too.
  const Result refused = CommandLine({"x=1.2.3", "--", "-X=1"});
  EXPECT_EQ(refused.status, ExitNotSolved);
  EXPECT_EQ(refused.out, "");
  // The carets sit under "1.2.3": two blanks of indent plus two for "x=", then one caret per
  // character of the faulty number.
  EXPECT_EQ(refused.err,
            "equation 1: Feilmelding: Det skal kun vere eitt stikk i tal.\n"
            "  x=1.2.3\n"
            "    ^^^^^\n"
            "equation 2: Feilmelding: Sornet skal ha \xC3\xA9i nufe som x.\n");

  // A 64-byte limit is too small for the report of 3+x=5, which fails with a message naming the
  // limit.
  const Result oneLine = CommandLine({"-", "--max-report-bytes", "64"}, "x=1.2.3\n3+x=5\n");
  EXPECT_EQ(oneLine.status, ExitNotSolved);
  EXPECT_EQ(oneLine.out, "");
  EXPECT_EQ(oneLine.err,
            "line 1: Feilmelding: Det skal kun vere eitt stikk i tal.\n  x=1.2.3\n    ^^^^^\n"
            "line 2: Sorn: Rapporten vert st\u00F8rre enn 64 byte. Pr\u00F8v eit kortare sorn.\n");

  // An empty Text is refused by the engine rather than rejected by the reader, and refusals leave
  // the status at ExitAllReported.
  const Result lines = CommandLine({"--jsonl"}, "{\"Text\": \"x = 1.2.3\"}\n{\"Text\": \"\"}\n");
  EXPECT_EQ(lines.status, ExitAllReported);
  EXPECT_EQ(lines.out,
            "{\"Kind\":\"Refused\",\"Text\":\"Det skal kun vere eitt stikk i tal.\",\"ReportLines\":[]}\n"
            "{\"Kind\":\"Refused\",\"Text\":\"Sornet skal ha eitt likheitsteikn.\",\"ReportLines\":[]}\n");

  // With the steps asked: where a refusal points (blanks counted), and what the cuts did.
  const Result withSteps = CommandLine({"--jsonl"},
                                       "{\"Text\": \"x = 1.2.3\", \"Steps\": true}\n"
                                       "{\"Text\": \"x=1:(0.0001\u00B71)\", \"Steps\": true}\n");
  // At counts from 0 with an exclusive end: in "x = 1.2.3" the number starts at index 4 and ends
  // before 9, blanks included. A failed answer with steps carries Uncut and its caption.
  EXPECT_EQ(withSteps.out,
            "{\"Kind\":\"Refused\",\"Text\":\"Det skal kun vere eitt stikk i tal.\",\"ReportLines\":[],"
            "\"At\":{\"Start\":4,\"End\":9}}\n"
            "{\"Kind\":\"Failed\",\"Text\":\"Floating point division by zero\",\"ReportLines\":[],"
            "\"Uncut\":\"10000\",\"UncutCaption\":\"Utan avkorting: x = 10000\"}\n");

  // With --steps, each result line is followed by indented captions. The "Utan avkorting" caption
  // appears for the first equation and not for x=1+2.
  const Result cut = CommandLine({"--steps", "2:7=x:7", "x=1:(0.0001\u00B71)", "x=1+2"});
  EXPECT_NE(cut.out.find("Utfall: x=1.995\n  Utfall: x = 1.995.\n  Utan avkorting: x = 2\n"), std::string::npos);
  EXPECT_NE(cut.out.find("Utfall: x=3\n  Utfall: x = 3.\n"), std::string::npos);
  EXPECT_EQ(cut.out.find("Utan avkorting: x = 3"), std::string::npos);
  EXPECT_EQ(cut.err, "equation 2: Sorn: Floating point division by zero\n  Utan avkorting: x = 10000\n");
}

}  // namespace
}  // namespace sorn::cli
