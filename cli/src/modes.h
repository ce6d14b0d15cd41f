// The modes of sorn-cli over streams: equations given as arguments, one equation a line on standard input, and
// JSON Lines on standard input.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sorn/solve.h"

namespace sorn::cli {

// Exit statuses (the usage, data and I/O ones as in sysexits.h).
inline constexpr int ExitAllReported = 0;     // every equation reported; JSON Lines: every line a request
inline constexpr int ExitNotSolved = 1;       // arguments and lines: an equation was refused or failed
inline constexpr int ExitUsage = 64;          // bad command line, or an argument that is not valid UTF-8
inline constexpr int ExitInvalidLine = 65;    // JSON Lines: a line was not a request; lines: a line not valid UTF-8
inline constexpr int ExitInternalError = 70;  // a request could not be answered (out of memory, an internal fault)
inline constexpr int ExitIoError = 74;        // the requests could not be read or the answers not written

// RunJsonLines calls a Solver from several threads at once: it must be safe to call concurrently (Solve is).
using Solver = std::function<SolveOutcome(const SolveRequest&)>;

// The prefixes of an outcome that is not a report, on standard error: a refusal as the window's box captioned
// Feilmelding shows it, a failure as the box captioned Sorn.
inline constexpr std::string_view RefusalPrefix = "Feilmelding: ";
inline constexpr std::string_view FailurePrefix = "Sorn: ";

// Solves each equation (UTF-8 bytes) in turn: a report's lines go to out, one per line; a refusal goes to err
// as RefusalPrefix and the message, a failure as FailurePrefix and its text. With more than one equation each
// report begins with the header line "== N: <equation>" (N counted from 1), reports are parted by an empty line,
// and a refusal or failure begins with "equation N: ". Every argument is checked for valid UTF-8 before any is
// solved. `maxReportBytes` is each request's report-size limit.
// With `steps`, each report is followed by "Steg:" and its steps, each its line and its caption.
int RunEquations(const std::vector<std::string>& equations, bool showOptionalSigns, std::ostream& out,
                 std::ostream& err, const Solver& solve = Solve,
                 std::size_t maxReportBytes = SolveRequest::DefaultMaxReportBytes, bool steps = false);

// Solves each line of in as one equation, in turn, as RunEquations does with several: every report is headed
// "== N: <line>" with N the line's number (counted from 1, empty lines included), and a refusal or failure on err
// begins with "line N: ". A line end is "\n" or "\r\n"; the last line may lack it. An empty line is passed over.
// A line that is not valid UTF-8 gets "sorn-cli: line N is not valid UTF-8 (byte B)" on err, and the run goes on.
// Reports are written as they are made and flushed whenever the reader would wait for input.
int RunLines(std::istream& in, std::ostream& out, std::ostream& err, bool showOptionalSigns,
             const Solver& solve = Solve, std::size_t maxReportBytes = SolveRequest::DefaultMaxReportBytes,
             bool steps = false);

// Answers every line of in (a line end is "\n" or "\r\n"; the last line may lack it) with exactly one JSON line
// on out, in order. Requests are solved on every core (std::thread::hardware_concurrency, at most 8): the calling
// thread reads, and worker threads solve. Answers are written in order as they are ready, and flushed whenever
// the reader would wait for input, so a program that writes one line and waits gets its answer. Stops early only when
// out fails or in cannot be read (a failed output is noticed by the reader when the next line or the end of input
// arrives).
int RunJsonLines(std::istream& in, std::ostream& out, std::ostream& err, const Solver& solve = Solve);

// The same with `threads` solving at once (at most 8): the calling thread and threads - 1 workers; 0 or 1 answers
// each line in turn on the calling thread alone. `maxReportBytes` is the report-size limit of a request that
// names none.
int RunJsonLines(std::istream& in, std::ostream& out, std::ostream& err, const Solver& solve, std::size_t threads,
                 std::size_t maxReportBytes = SolveRequest::DefaultMaxReportBytes);

// What a request that could not be answered is told, for an exception that escaped the engine.
std::string InternalErrorText(const std::exception& error);

}  // namespace sorn::cli
