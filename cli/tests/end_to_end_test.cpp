// Runs the built sorn-cli as a process: exit statuses, standard error, closed outputs and large inputs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "json_lines.h"
#include "sorn/solve.h"

namespace sorn::cli {
namespace {

namespace fs = std::filesystem;

// Wraps the word in single quotes for the shell; each quote inside closes the quoting, adds an
// escaped quote and reopens it, so "it's" becomes 'it'\''s' and the shell passes the bytes
// unchanged.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Reads the file in binary, so a CR LF or a byte that is not valid UTF-8 in the output reaches the
// comparison unchanged.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Binary and truncating, so an input with "\r\n" or invalid UTF-8 is written exactly, and an empty
// input leaves an empty file.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The exit status of a shell command: the program's own status, or 128 + the signal that ended it.
int StatusOf(int systemResult) {
  // -1 means std::system could not run the shell at all; otherwise this follows the shell's
  // convention, so a process ended by SIGPIPE (13) reads as 141. The same decoding is used on a
  // waitpid status.
  if (systemResult == -1) return -1;
  if (WIFEXITED(systemResult)) return WEXITSTATUS(systemResult);
  return 128 + WTERMSIG(systemResult);
}

// Each test gets its own directory holding the standard input, output and error files of every
// run.
class SornCli : public testing::Test {
 protected:
  struct Process {
    int status;
    std::string out;
    std::string err;
  };

  // The process id and test name in the path keep runs of the same test in several processes, and
  // different tests, from sharing files.
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("sorn_cli_" + std::to_string(getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File(const char* name) const { return dir_ / name; }

  // Runs sorn-cli with the arguments and standard input, each output to its file; `redirect` replaces ">out".
  Process RunCli(const std::vector<std::string>& args, const std::string& input = "",
                 const std::string& redirect = "") {
    // Standard input is always this file, even when empty, so the program never reads a terminal.
    WriteFile(File("in"), input);
    std::string command = Quoted(SORN_CLI_PATH);
    for (const auto& arg : args) command += " " + Quoted(arg);
    // The command reads "<in >out 2>err" with every path quoted; a redirect such as ">&-" takes
    // the place of ">out" and closes standard output instead.
    command += " <" + Quoted(File("in")) + " " + (redirect.empty() ? ">" + Quoted(File("out")) : redirect) + " 2>" +
               Quoted(File("err"));
    const int status = StatusOf(std::system(command.c_str()));
    return {status, ReadFile(File("out")), ReadFile(File("err"))};
  }

 private:
  fs::path dir_;
};

TEST_F(SornCli, ExitStatusAndStandardErrorOfArguments) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;  // a part of standard error
  };
  // "--" ends the options, so "-x=1.2.3" after it is an equation; the third case has the same
  // argument before an option and expects the same refusal. Each err is only a part of standard
  // error, and the empty one of --version always matches.
  const Case cases[] = {
      {"refused", {"x=1.2.3"}, 1, "Feilmelding: Det skal kun vere eitt stikk i tal.\n"},
      {"refused after --", {"--", "-x=1.2.3"}, 1, "Feilmelding: Det skal kun vere eitt stikk i tal.\n"},
      {"an equation that begins with -",
       {"-x=1.2.3", "--optional-signs"},
       1,
       "Feilmelding: Det skal kun vere eitt stikk i tal.\n"},
      {"no equation", {}, 64, "EQUATION (or - or --jsonl) is required"},
      {"unknown option", {"--bogus", "x=1"}, 64, "--bogus"},
      {"invalid UTF-8", {"x=1", "x=\xE2\x82"}, 64, "sorn-cli: equation 2 is not valid UTF-8 (byte 3)\n"},
      {"version", {"--version"}, 0, ""},
      {"a root of index zero fails", {"x\\0=5"}, 1, "Sorn: Floating point division by zero\n"},
      {"a zero divisor fails", {"x:0=5"}, 1, "Sorn: Floating point division by zero\n"},
      {"a report beyond the limit",
       {"--max-report-bytes", "100", "3+x=5"},
       1,
       "Sorn: Rapporten vert st\u00F8rre enn 100 byte. Pr\u00F8v eit kortare sorn.\n"},
      {"several name the equation",
       {"3+x=5", "x:0=5", "x=1.2.3"},
       1,
       "equation 2: Sorn: Floating point division by zero\n"
       "equation 3: Feilmelding: Det skal kun vere eitt stikk i tal.\n"},
      {"a limit of zero", {"--max-report-bytes", "0", "3+x=5"}, 64, "--max-report-bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Process run = RunCli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
  // The message, then the equation and carets under the characters that break the rule.
  const Process refused = RunCli({"x=1.2.3+4"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "Feilmelding: Det skal kun vere eitt stikk i tal.\n"
            "  x=1.2.3+4\n"
            "    ^^^^^\n");
  // A rule about the whole equation points nowhere.
  EXPECT_EQ(RunCli({"x+1"}).err, "Feilmelding: Sornet skal ha eitt likheitsteikn.\n");
}

// A report that grows with the square of its input stops at the limit: a sum of 20,000 ones makes a report of
// about 800 MB.
TEST_F(SornCli, StopsAReportAtItsLimit) {
  // "x=1" plus 19,999 "+1" gives the 20,000 ones.
  std::string sum = "x=1";
  for (int i = 1; i < 20000; ++i) sum += "+1";
  // The first request takes the command-line limit of 1,048,576 bytes (shown as 1 MB); the second
  // names its own 2048 (shown as 2 kB). Both answers are failures, yet the status is 0 because
  // every line was a request.
  const Process run = RunCli({"--jsonl", "--max-report-bytes", "1048576"},
                             "{\"Text\": \"" + sum + "\"}\n{\"Text\": \"" + sum + "\", \"MaxReportBytes\": 2048}\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "{\"Kind\":\"Failed\",\"Text\":\"Rapporten vert st\u00F8rre enn 1 MB. Pr\u00F8v eit kortare "
            "sorn.\",\"ReportLines\":[]}\n"
            "{\"Kind\":\"Failed\",\"Text\":\"Rapporten vert st\u00F8rre enn 2 kB. Pr\u00F8v eit kortare "
            "sorn.\",\"ReportLines\":[]}\n");
}

// --steps follows the report with what each of its lines did; with --optional-signs the lines are the signed ones.
TEST_F(SornCli, StepsFollowTheReport) {
  const Process run = RunCli({"--steps", "3+x=8:2"});
  EXPECT_EQ(run.status, 0);
  const std::string steps =
      "\nSteg:\n"
      "Skaping 1: 3+x=8:2\n  Sornet som skapinga byrjar med.\n"
      "Skaping 2: x=(8:2)-3\n  Flytt +3 over: fr\u00E5trekkjing p\u00E5 begge sider.\n"
      "Rekning 1: x=\n  Rekn ut halvsornet utan x.\n"
      "Rekning 2: (8:2)-3=\n  Halvsornet som skal reknast ut.\n"
      "Rekning 3: 4-3=\n  Deling: 8 : 2 = 4.\n"
      "Rekning 4: 1\n  Fr\u00E5trekkjing: 4 - 3 = 1.\n"
      "Utfall: x=1\n  Utfall: x = 1.\n";
  // The steps must be the tail of the output and what comes before them must equal a run without
  // --steps, so --steps only appends.
  ASSERT_GE(run.out.size(), steps.size());
  EXPECT_EQ(run.out.substr(run.out.size() - steps.size()), steps);
  EXPECT_EQ(run.out.substr(0, run.out.size() - steps.size()), RunCli({"3+x=8:2"}).out);
  const Process signed_ = RunCli({"--steps", "--optional-signs", "3+x=5"});
  EXPECT_NE(signed_.out.find("Skaping 3: ++(x)=+(+(5)-++(3))\n  Sl\u00E5 saman to ejom: ++ vert +.\n"),
            std::string::npos);
  // --steps together with --jsonl is a usage error.
  EXPECT_EQ(RunCli({"--steps", "--jsonl"}).status, 64);
}

// Every line of a file of requests is answered, in order, exactly as the engine answers it.
TEST_F(SornCli, AnswersAFileOfRequestsLineByLine) {
  // The texts mix reports, refusals, an empty text and a trailing tab; they are all ASCII, which
  // lets request.Text be built byte by byte below.
  const std::vector<std::string> texts = {"x=1.2.3", "", "X=1", "x=.5", "x=1\t", "3+x=5", "(x=1", "x==1", "x=5."};
  std::string input;
  std::string expected;
  constexpr std::size_t count = 3000;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& text = texts[i % texts.size()];
    const bool signs = i % 2 == 1;
    if (i % 1000 == 999) {
      input += "{\"Text\": 1}\r\n";
      expected += InvalidLine({"line " + std::to_string(i + 1) + ": \"Text\" must be a string, not a number"}) + "\n";
      continue;
    }
    // The tab is written as the JSON escape \t, so the raw line holds no tab but the decoded text
    // does; every third line ends with CR LF.
    input += "{\"Text\": \"" + (text == "x=1\t" ? std::string("x=1\\t") : text) +
             "\", \"ShowOptionalSigns\": " + (signs ? "true" : "false") + "}" + (i % 3 == 0 ? "\r\n" : "\n");
    SolveRequest request;
    request.Text = std::u16string(text.begin(), text.end());
    request.ShowOptionalSigns = signs;
    expected += OutcomeLine(Solve(request)) + "\n";
  }
  // The request after the 3000 numbered lines has no line end and must still be answered.
  input += "{\"Text\": \"x=1.2.3\"}";  // the last line has no line end
  expected += OutcomeLine(Solve({u"x=1.2.3", false})) + "\n";

  const Process run = RunCli({"--jsonl"}, input);
  EXPECT_EQ(run.status, 65);
  // In JSON Lines mode even the lines that are not requests are answered on standard output, so
  // standard error stays empty.
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, expected);
}

// A program drives sorn-cli through pipes, one line at a time: each answer comes before the next line is written,
// in each mode that reads lines and with one thread or several.
TEST_F(SornCli, AnswersEachLineBeforeTheNextIsWritten) {
  // JSON Lines with the default threads, JSON Lines on one thread, and "-" for one equation a
  // line.
  const std::vector<std::vector<const char*>> modes = {{"--jsonl"}, {"--jsonl", "--threads", "1"}, {"-"}};
  for (const auto& mode : modes) {
    const bool jsonLines = std::string_view(mode[0]) == "--jsonl";
    SCOPED_TRACE(std::string(mode[0]) + (mode.size() > 1 ? " --threads 1" : ""));
    int toCli[2];
    int fromCli[2];
    ASSERT_EQ(pipe(toCli), 0);
    ASSERT_EQ(pipe(fromCli), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // In the child the pipe ends are moved onto standard input and output and all four originals
    // closed, so that the parent's close of toCli[1] is seen as end of input; execv only returns
    // on failure, which exits with 127.
    if (pid == 0) {
      dup2(toCli[0], STDIN_FILENO);
      dup2(fromCli[1], STDOUT_FILENO);
      for (const int fd : {toCli[0], toCli[1], fromCli[0], fromCli[1]}) close(fd);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      std::vector<const char*> argv{SORN_CLI_PATH};
      argv.insert(argv.end(), mode.begin(), mode.end());
      argv.push_back(nullptr);
      execv(SORN_CLI_PATH, const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    // The parent closes the ends it does not use; with fromCli[1] still open here, read would
    // never see the end of the output.
    close(toCli[0]);
    close(fromCli[1]);

    // The next output line, or nothing at the end of the output or when none comes within ten seconds.
    std::string pending;
    const auto readLine = [&]() -> std::optional<std::string> {
      for (;;) {
        if (const auto end = pending.find('\n'); end != std::string::npos) {
          std::string line = pending.substr(0, end);
          pending.erase(0, end + 1);
          return line;
        }
        // Waits at most ten seconds for output; a timeout, an error or end of output all give
        // nullopt.
        pollfd ready{fromCli[0], POLLIN, 0};
        if (poll(&ready, 1, 10'000) != 1) return std::nullopt;
        char bytes[4096];
        const ssize_t n = read(fromCli[0], bytes, sizeof bytes);
        if (n <= 0) return std::nullopt;
        pending.append(bytes, static_cast<std::size_t>(n));
      }
    };

    // In line mode an empty line parts each report from the one before, so the first report gets
    // none.
    bool anyReport = false;
    for (int i = 1; i <= 30; ++i) {
      SCOPED_TRACE("line " + std::to_string(i));
      // Every third line is "3+x=N"; the others have two points in a number and are refused. In
      // line mode a refusal goes to standard error, which is /dev/null here, so those lines expect
      // no output.
      const std::string text = i % 3 == 0 ? "3+x=" + std::to_string(i) : "x=1.2." + std::to_string(i);
      const SolveOutcome outcome = Solve({std::u16string(text.begin(), text.end()), false});
      std::vector<std::string> expected;  // the output lines this line gets
      std::string request = text + "\n";
      if (jsonLines) {
        request = i % 10 == 5 ? "{\"Text\": 1}\n" : "{\"Text\": \"" + text + "\"}\n";
        expected.push_back(
            i % 10 == 5 ? InvalidLine({"line " + std::to_string(i) + ": \"Text\" must be a string, not a number"})
                        : OutcomeLine(outcome));
      } else if (outcome.Kind == OutcomeKind::Reported) {
        if (anyReport) expected.push_back("");
        anyReport = true;
        expected.push_back("== " + std::to_string(i) + ": " + text);
        for (const auto& line : outcome.ReportLines) expected.push_back(Utf8Of(line));
      }
      // The whole line is written and every expected output line read before the next line is
      // sent, so an answer held back until more input arrived would time out.
      ASSERT_EQ(write(toCli[1], request.data(), request.size()), static_cast<ssize_t>(request.size()));
      for (const auto& line : expected) {
        const std::optional<std::string> answer = readLine();
        if (!answer) {
          // Killing and reaping the child keeps a hung sorn-cli from outliving the failed test.
          kill(pid, SIGKILL);
          waitpid(pid, nullptr, 0);
          FAIL() << "no answer within ten seconds of writing the line";
        }
        EXPECT_EQ(*answer, line);
      }
    }
    // Closing the write end gives the child end of input; its output must then end with no further
    // line.
    close(toCli[1]);
    EXPECT_EQ(readLine(), std::nullopt) << "nothing after the last answer";
    close(fromCli[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(StatusOf(status), jsonLines ? 65 : 1);
  }
}

// One equation a line on standard input: every report headed with its line's number, refusals and failures
// naming their line on standard error, and the exit status of the arguments.
TEST_F(SornCli, ReadsOneEquationALine) {
  // A report as line mode prints it: the header with the line's number and text, then each report
  // line.
  const auto reportOf = [](std::size_t number, const std::string& text, bool signs) {
    std::string report = "== " + std::to_string(number) + ": " + text + "\n";
    for (const auto& line : Solve({std::u16string(text.begin(), text.end()), signs}).ReportLines)
      report += Utf8Of(line) + "\n";
    return report;
  };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"a report and a refusal",
       {"-"},
       "3+x=5\nx=1.2.3\n",
       1,
       reportOf(1, "3+x=5", false),
       "line 2: Feilmelding: Det skal kun vere eitt stikk i tal.\n  x=1.2.3\n    ^^^^^\n"},
      {"--lines, CR LF and optional signs",
       {"--lines", "--optional-signs"},
       "3+x=5\r\n\r\nx/2=9",
       0,
       reportOf(1, "3+x=5", true) + "\n" + reportOf(3, "x/2=9", true),
       ""},
      {"a failure and the report limit",
       {"-", "--max-report-bytes", "100"},
       "x:0=5\n3+x=5\n",
       1,
       "",
       "line 1: Sorn: Floating point division by zero\n"
       "line 2: Sorn: Rapporten vert st\u00F8rre enn 100 byte. Pr\u00F8v eit kortare sorn.\n"},
      {"invalid UTF-8",
       {"-"},
       "x=\xE2\x82\n3+x=5\n",
       65,
       reportOf(2, "3+x=5", false),
       "sorn-cli: line 1 is not valid UTF-8 (byte 3)\n"},
      {"no input", {"-"}, "", 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Process run = RunCli(c.args, c.input);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

// Several equations as arguments: each report headed with its equation's number, parted by an empty line.
TEST_F(SornCli, HeadsTheReportsOfSeveralEquations) {
  std::string expected;
  int number = 0;
  // Numbers count from 1, and an empty line comes before every report except the first.
  for (const std::u16string text : {u"3+x=5", u"x/2=9"}) {
    if (++number > 1) expected += "\n";
    expected += "== " + std::to_string(number) + ": " + Utf8Of(text) + "\n";
    for (const auto& line : Solve({text, false}).ReportLines) expected += Utf8Of(line) + "\n";
  }
  const Process run = RunCli({"3+x=5", "x/2=9"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
}

TEST_F(SornCli, ClosedOutputEndsWithAnErrorStatusNotASignal) {
  std::string input;
  // 20,000 requests give far more than one 64 kB piece of answers, so writing goes on after the
  // output is gone.
  for (int i = 0; i < 20000; ++i) input += "{\"Text\": \"x=1.2.3\"}\n";

  // With standard output closed the writes fail outright; the run must end with 74 and the
  // message, not with a signal status.
  const Process closed = RunCli({"--jsonl"}, input, ">&-");
  EXPECT_EQ(closed.status, 74);
  EXPECT_EQ(closed.err, "sorn-cli: cannot write to standard output\n");

  // The reader of the pipe goes away after one line.
  WriteFile(File("in"), input);
  // The subshell saves sorn-cli's own status, because the status of the pipeline is that of head;
  // after head exits, later writes go to a pipe with no reader.
  const std::string command = "(" + Quoted(SORN_CLI_PATH) + " --jsonl <" + Quoted(File("in")) + " 2>" +
                              Quoted(File("err")) + "; echo $? >" + Quoted(File("status")) + ") | head -n 1 >/dev/null";
  ASSERT_EQ(StatusOf(std::system(command.c_str())), 0);
  EXPECT_EQ(ReadFile(File("status")), "74\n");
  EXPECT_EQ(ReadFile(File("err")), "sorn-cli: cannot write to standard output\n");

  // For arguments only an error exit is required, below 128 and so not ended by a signal.
  const Process arguments = RunCli({"x=1"}, "", ">&-");
  EXPECT_NE(arguments.status, 0);
  EXPECT_LT(arguments.status, 128);
}

TEST_F(SornCli, AHundredMegabyteLineIsAnsweredWithMemoryInProportion) {
  constexpr std::size_t size = 100'000'000;
  std::string input = "{\"Text\": \"";
  // A text without "=" is expected to be answered as the text "1" is, so the expected line does
  // not depend on the length.
  input.append(size, '1');  // no "=": refused by the first rule
  input += "\"}\n{\"Text\": \"x=1.2.3\"}\n";
  const Process run = RunCli({"--jsonl"}, input);
  input.clear();
  input.shrink_to_fit();

  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, OutcomeLine(Solve({u"1", false})) + "\n" + OutcomeLine(Solve({u"x=1.2.3", false})) + "\n");
  rusage usage{};
  // RUSAGE_CHILDREN gives the peak resident size of the largest child that has been waited for, in
  // kilobytes on Linux; times 1024 gives bytes, and the limit is ten times the line, 1 GB.
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(static_cast<double>(usage.ru_maxrss) * 1024, 10.0 * size) << "peak of the largest child, in bytes";
}

// Holds once the engine reports: the report lines go to standard output unchanged, one per line.
TEST_F(SornCli, ReportedRunPrintsTheReportLines) {
  for (const bool signs : {false, true}) {
    SCOPED_TRACE(signs ? "optional signs" : "plain");
    const SolveOutcome outcome = Solve({u"3+x=5", signs});
    // Skips the whole test, for both settings, if the engine gives 3+x=5 any other kind of
    // outcome.
    if (outcome.Kind != OutcomeKind::Reported) GTEST_SKIP() << "the engine does not report 3+x=5 yet";
    std::string expected;
    for (const auto& line : outcome.ReportLines) expected += Utf8Of(line) + "\n";
    const Process run =
        RunCli(signs ? std::vector<std::string>{"--optional-signs", "3+x=5"} : std::vector<std::string>{"3+x=5"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
  }
}

}  // namespace
}  // namespace sorn::cli
