#include "modes.h"

#include <new>
#include <utf8cpp/utf8.h>

#include "json_lines.h"

namespace sorn::cli {

namespace {

// Lines longer than this are not kept in the line buffer while their request is solved.
constexpr std::size_t KeptLineCapacity = 1 << 20;

// What a request that could not be answered is told, for an exception that escaped the engine.
std::string InternalErrorText(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "out of memory";
  return std::string("internal error: ") + error.what();
}

bool WriteFailed(std::ostream& out, std::ostream& err) {
  if (out) return false;
  err << "sorn-cli: cannot write to standard output\n";
  return true;
}

}  // namespace

int RunEquations(const std::vector<std::string>& equations, bool showOptionalSigns, std::ostream& out,
                 std::ostream& err, const Solver& solve) {
  for (std::size_t i = 0; i < equations.size(); ++i) {
    if (const auto bad = utf8::find_invalid(equations[i]); bad != std::string::npos) {
      err << "sorn-cli: equation " << i + 1 << " is not valid UTF-8 (byte " << bad + 1 << ")\n";
      return ExitUsage;
    }
  }
  bool notSolved = false;
  bool internalError = false;
  for (std::size_t i = 0; i < equations.size(); ++i) {
    try {
      SolveRequest request;
      request.Text = utf8::utf8to16(equations[i]);
      request.ShowOptionalSigns = showOptionalSigns;
      const SolveOutcome outcome = solve(request);
      switch (outcome.Kind) {
        case OutcomeKind::Reported:
          for (const auto& line : outcome.ReportLines) out << Utf8Of(line) << '\n';
          break;
        case OutcomeKind::Refused:
          out.flush();
          err << "Feilmelding: " << Utf8Of(outcome.Text) << '\n';
          notSolved = true;
          break;
        case OutcomeKind::Failed:
          out.flush();
          err << Utf8Of(outcome.Text) << '\n';
          notSolved = true;
          break;
      }
    } catch (const std::exception& error) {
      out.flush();
      err << "sorn-cli: equation " << i + 1 << ": " << InternalErrorText(error) << '\n';
      internalError = true;
    }
    out.flush();
    if (WriteFailed(out, err)) return ExitIoError;
  }
  if (internalError) return ExitInternalError;
  return notSolved ? ExitNotSolved : ExitAllReported;
}

int RunJsonLines(std::istream& in, std::ostream& out, std::ostream& err, const Solver& solve) {
  bool anyInvalid = false;
  bool internalError = false;
  std::size_t lineNumber = 0;
  std::string line;
  AnswerBuffer answer;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    answer.Clear();
    try {
      ParsedLine parsed = ParseRequestLine(line, lineNumber);
      if (line.capacity() > KeptLineCapacity) std::string().swap(line);
      if (const auto* invalid = std::get_if<LineError>(&parsed)) {
        AppendInvalidLine(answer, *invalid);
        anyInvalid = true;
      } else {
        AppendOutcomeLine(answer, solve(std::get<SolveRequest>(parsed)));
      }
    } catch (const std::exception& error) {
      answer.Clear();
      AppendErrorLine(answer, "line " + std::to_string(lineNumber) + ": " + InternalErrorText(error));
      internalError = true;
    }
    answer.Append("\n");
    const std::string_view bytes = answer.View();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    answer.Release(KeptLineCapacity);
    if (WriteFailed(out, err)) return ExitIoError;
  }
  if (in.bad()) {
    err << "sorn-cli: cannot read line " << lineNumber + 1 << " of standard input\n";
    return ExitIoError;
  }
  if (internalError) return ExitInternalError;
  return anyInvalid ? ExitInvalidLine : ExitAllReported;
}

}  // namespace sorn::cli
