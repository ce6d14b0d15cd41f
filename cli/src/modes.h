// The two modes of sorn-cli over streams: equations given as arguments, and JSON Lines on standard input.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "sorn/solve.h"

namespace sorn::cli {

// Exit statuses (the usage, data and I/O ones as in sysexits.h).
inline constexpr int ExitAllReported = 0;    // arguments: every equation reported; JSON Lines: every line a request
inline constexpr int ExitNotSolved = 1;      // arguments: an equation was refused or failed
inline constexpr int ExitUsage = 64;         // bad command line, or an argument that is not valid UTF-8
inline constexpr int ExitInvalidLine = 65;   // JSON Lines: a line was not a request
inline constexpr int ExitInternalError = 70; // a request could not be answered (out of memory, an internal fault)
inline constexpr int ExitIoError = 74;       // the requests could not be read or the answers not written

// RunJsonLines calls a Solver from several threads at once: it must be safe to call concurrently (Solve is).
using Solver = std::function<SolveOutcome(const SolveRequest&)>;

// Solves each equation (UTF-8 bytes) in turn: a report's lines go to out, one per line; a refusal goes to err
// as "Feilmelding: " and the message; a failure's text goes to err. Every argument is checked for valid UTF-8
// before any is solved.
// `maxReportBytes` is each request's report-size limit.
int RunEquations(const std::vector<std::string>& equations, bool showOptionalSigns, std::ostream& out,
                 std::ostream& err, const Solver& solve = Solve,
                 std::size_t maxReportBytes = SolveRequest::DefaultMaxReportBytes);

// Answers every line of in (a line end is "\n" or "\r\n"; the last line may lack it) with exactly one JSON line
// on out, in order. Requests are solved on every core (std::thread::hardware_concurrency, at most 8): the calling
// thread reads, and worker threads solve. Each answer is written and flushed as soon as it and every earlier
// answer is ready, so a program that writes one line and waits gets its answer. Stops early only when out fails
// or in cannot be read (a failed output is noticed by the reader when the next line or the end of input arrives).
int RunJsonLines(std::istream& in, std::ostream& out, std::ostream& err, const Solver& solve = Solve);

// The same with `threads` solving at once (at most 8): the calling thread and threads - 1 workers; 0 or 1 answers
// each line in turn on the calling thread alone. `maxReportBytes` is the report-size limit of a request that
// names none.
int RunJsonLines(std::istream& in, std::ostream& out, std::ostream& err, const Solver& solve, std::size_t threads,
                 std::size_t maxReportBytes = SolveRequest::DefaultMaxReportBytes);

}  // namespace sorn::cli
