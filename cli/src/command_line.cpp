/*
 * Builds the sorn-cli options and rewrites argv so that any argument not shaped like a long option
 * is taken as an equation. It then parses the result and hands the settings to one of three modes:
 * JSON Lines requests, one equation per input line, or the equations given as arguments. Parse
 * errors, help and version requests end the run with an exit status before any mode starts.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "modes.h"

namespace sorn::cli {

int RunCommandLine(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
  CLI::App app{"Sorn checks, breaks down and solves equations in one unknown x, step by step.", "sorn-cli"};
  app.set_version_flag("--version", std::string("sorn-cli ") + SORN_VERSION);
  app.footer(
      "For each EQUATION the report goes to standard output; a refusal goes to standard error as \"Feilmelding: \"\n"
      "and the rule's message, a failure as \"Sorn: \" and its text. Where a refused rule points at a part of the\n"
      "equation, two lines follow: the equation, and carets under that part. An equation may begin with \"-\"\n"
      "(sorn-cli -x=5).\n"
      "With more than one EQUATION each report begins with a header line \"== N: <equation>\" (N counting the\n"
      "equations from 1), reports are parted by an empty line, and a refusal or failure on standard error begins\n"
      "with \"equation N: \". With one EQUATION there is no header.\n"
      "\n"
      "With - or --lines, each line of standard input is one equation, solved as it arrives, and every report is\n"
      "headed as above, with N the number of the line, even when there is only one; a refusal or failure begins\n"
      "with \"line N: \". Lines end with LF or CR LF. An empty line is passed over (it still counts); a line that\n"
      "is not valid UTF-8 is named on standard error and the run goes on.\n"
      "\n"
      "With --steps, each report is followed by an empty line, \"Steg:\" and what each of its lines did: the line,\n"
      "headed \"Skaping N: \", \"Rekning N: \" or \"Utfall: \", and below it, indented, its caption. Where the cuts\n"
      "to three decimals moved x, the result is followed by \"Utan avkorting: x = \" and x worked out without\n"
      "them; where only the cuts made an equation fail, that line follows the failure.\n"
      "\n"
      "With --jsonl, each line of standard input is one request, {\"Text\": \"3+x=5\", \"ShowOptionalSigns\": false,\n"
      "\"MaxReportBytes\": 1048576, \"Steps\": false} (all but \"Text\" may be left out), and each gets one line on\n"
      "standard output, in order: {\"Kind\": \"Refused\"|\"Failed\"|\"Reported\", \"Text\": \"...\", \"ReportLines\": "
      "[...]},\n"
      "or \"Kind\": \"Invalid\" with \"line N: <what is wrong>\" for a line that is not a request. With \"Steps\": "
      "true a\n"
      "reported answer also carries \"Steps\": {\"Skaping\": [{\"Line\", \"Kind\", \"Caption\", \"MathML\"}, ...],\n"
      "\"Rekning\": [...], \"Utfall\": {\"Line\", \"Value\", \"MathML\"}} (\"Utfall\" with \"Uncut\" and "
      "\"UncutCaption\"\n"
      "where the cuts moved x), a refusal \"At\": {\"Start\", \"End\"} (the part of \"Text\" it points at, in UTF-16\n"
      "code units, End not included), and a failure or refusal caused by the cuts alone \"Uncut\" and\n"
      "\"UncutCaption\".\n"
      "\n"
      "Exit status: 0 all reported (--jsonl: every line a request), 1 an equation refused or failed,\n"
      "64 usage error, 65 an invalid line (--jsonl: not a request; --lines: not valid UTF-8),\n"
      "70 a request that could not be answered, 74 an input or output error.");

  std::vector<std::string> equations;
  bool optionalSigns = false;
  bool jsonLines = false;
  bool lines = false;
  bool steps = false;
  // Defaults to the hardware thread count the standard library reports.
  std::size_t threads = std::thread::hardware_concurrency();
  std::size_t maxReportBytes = SolveRequest::DefaultMaxReportBytes;
  // Every argument placed after "--" in the rebuilt list lands here, one equation each.
  auto* equationOption = app.add_option("EQUATION", equations, "An equation to solve, such as 3+x=5");
  auto* signsOption =
      app.add_flag("--optional-signs", optionalSigns, "Keep every optional sign and parenthesis in the report");
  // The range check rejects a limit of 0 as a usage error.
  app.add_option("--max-report-bytes", maxReportBytes,
                 "The largest report in bytes (UTF-8, one line end a line); a report that would grow beyond it ends "
                 "the run as a failure. With --jsonl, for the requests that do not name their own")
      ->default_val(SolveRequest::DefaultMaxReportBytes)
      ->check(CLI::Range(std::size_t{1}, std::numeric_limits<std::size_t>::max()));
  auto* stepsOption =
      app.add_flag("--steps", steps, "After each report, what each of its lines did, with a caption in Nynorsk");
  // A lone "-" is turned into --lines below, so "-" together with a given equation clashes in the
  // same way.
  auto* linesOption =
      app.add_flag("--lines", lines, "Or -: read one equation a line on standard input, each report headed")
          ->excludes(equationOption);
  // Each JSON request carries its own signs and steps settings, so the switches that set these for
  // the other modes are refused with it. --max-report-bytes stays allowed, as the default for
  // requests that leave it out.
  app.add_flag("--jsonl", jsonLines, "Read JSON Lines requests on standard input, answer in JSON Lines")
      ->excludes(equationOption)
      ->excludes(signsOption)
      ->excludes(stepsOption)
      ->excludes(linesOption);
  app.add_option("--threads", threads,
                 "For testing and measuring: with --jsonl, solve on this many threads (at most 8; 1 answers each "
                 "line in turn on one thread) instead of one per core")
      ->check(CLI::Range(std::size_t{1}, std::numeric_limits<std::size_t>::max()));

  // Only "--" options (with their values), -h and - (the lines mode) are options: every other argument is an
  // equation, also one that begins with "-".
  std::vector<const char*> args{argc > 0 ? argv[0] : "sorn-cli"};
  // Arguments are sorted into two lists: options for CLI11 to parse, and equations. The equations
  // are appended after a single "--", so CLI11 never reads a leading "-" as a flag.
  std::vector<const char*> equationArgs;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      // Everything after the user's own "--" is taken as equations verbatim, even "-" or
      // "--steps".
      equationArgs.insert(equationArgs.end(), argv + i + 1, argv + argc);
      break;
    }
    if (arg == "-") {
      // A lone "-" is the short form of --lines.
      args.push_back("--lines");
      continue;
    }
    (arg.starts_with("--") || arg == "-h" ? args : equationArgs).push_back(argv[i]);
    // An option that takes a value takes the next argument with it.
    if ((arg == "--max-report-bytes" || arg == "--threads") && i + 1 < argc) args.push_back(argv[++i]);
  }
  // For example, sorn-cli -x=5 --steps becomes sorn-cli --steps -- -x=5, so "-x=5" reaches the
  // EQUATION option intact.
  if (!equationArgs.empty()) {
    args.push_back("--");
    args.insert(args.end(), equationArgs.begin(), equationArgs.end());
  }

  try {
    app.parse(static_cast<int>(args.size()), args.data());
    // Having no equation and neither stream mode goes down the same path as any other parse error.
    if (!jsonLines && !lines && equations.empty()) throw CLI::RequiredError("EQUATION (or - or --jsonl)");
  } catch (const CLI::ParseError& error) {
    // app.exit prints help or the version to out and an error to err. It returns 0 for help and
    // version requests, so those end as success, while every real parse error becomes the usage
    // status.
    const int status = app.exit(error, out, err);
    return status == 0 ? ExitAllReported : ExitUsage;
  }
  // The exclusions above mean --jsonl never comes with --lines, --steps or --optional-signs. So
  // these checks pick exactly one mode, and only the other two receive those settings.
  if (jsonLines) return RunJsonLines(in, out, err, Solve, threads, maxReportBytes);
  if (lines) return RunLines(in, out, err, optionalSigns, Solve, maxReportBytes, steps);
  return RunEquations(equations, optionalSigns, out, err, Solve, maxReportBytes, steps);
}

}  // namespace sorn::cli
