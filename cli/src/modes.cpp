#include "modes.h"

#include <utf8cpp/utf8.h>
#include <algorithm>
#include <iterator>
#include <new>
#include <thread>

#include "json_lines.h"
#include "line_reader.h"
#include "pipeline.h"

namespace sorn::cli {

namespace {

// Output is gathered up to this many bytes before it is written.
constexpr std::size_t WriteBytes = std::size_t{64} << 10;
// Buffers larger than this are given back after their line.
constexpr std::size_t KeptBufferBytes = std::size_t{1} << 20;

constexpr std::string_view CannotWrite = "sorn-cli: cannot write to standard output\n";

// Writes what is gathered to out, flushing it when asked; false once out has failed.
bool WriteOut(std::ostream& out, AnswerBuffer& gathered, bool flush) {
  const std::string_view bytes = gathered.View();
  if (!bytes.empty()) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  gathered.Release(KeptBufferBytes);
  if (flush) out.flush();
  return static_cast<bool>(out);
}

// A lead (first 0xD800) or trail (first 0xDC00) surrogate.
bool IsSurrogate(char16_t unit, char16_t first) { return unit >= first && unit <= first + 0x3FF; }

// The equation as typed and a line of carets under the span, both indented by two blanks:
//   x=1.2.3+4
//     ^^^^^
// One column per character; a control character is shown as U+FFFD, so that neither line can move the cursor.
std::string PointedAt(std::u16string_view typed, const TextSpan& span) {
  std::u16string shown;
  std::string carets = "  ";
  std::size_t i = 0;
  while (i < typed.size()) {
    const bool pair = i + 1 < typed.size() && IsSurrogate(typed[i], 0xD800) && IsSurrogate(typed[i + 1], 0xDC00);
    const std::size_t units = pair ? 2 : 1;
    const char16_t c = typed[i];
    if (!pair && (c < 0x20 || (c >= 0x7F && c <= 0x9F) || IsSurrogate(c, 0xD800) || IsSurrogate(c, 0xDC00))) {
      shown += u'\uFFFD';
    } else {
      shown += typed.substr(i, units);
    }
    if (i < span.End) carets += i >= span.Start ? '^' : ' ';
    i += units;
  }
  return "  " + Utf8Of(shown) + '\n' + carets + '\n';
}

// The reports of the text modes (arguments and lines): each outcome in turn, the reports gathered for out, with
// or without headers, a refusal or failure on err after what came before it is written.
class TextReports {
 public:
  // `unit` ("equation" or "line") names an equation in the error texts; headed says whether reports get headers.
  // With `steps`, each report is followed by its labelled steps (AppendSteps).
  TextReports(std::ostream& out, std::ostream& err, std::string_view unit, bool headed, bool steps)
      : out_(out), err_(err), unit_(unit), headed_(headed), steps_(steps) {}

  void Solve(const Solver& solve, std::size_t number, std::string_view equation, bool showOptionalSigns,
             std::size_t maxReportBytes) {
    try {
      SolveRequest request;
      request.Text = utf8::utf8to16(equation);
      request.ShowOptionalSigns = showOptionalSigns;
      request.MaxReportBytes = maxReportBytes;
      request.Steps = steps_;
      const SolveOutcome outcome = solve(request);
      switch (outcome.Kind) {
        case OutcomeKind::Reported:
          Report(number, equation, outcome);
          break;
        case OutcomeKind::Refused:
          NotSolved(number, RefusalPrefix, outcome, request.Text);
          break;
        case OutcomeKind::Failed:
          NotSolved(number, FailurePrefix, outcome, request.Text);
          break;
      }
    } catch (const std::exception& error) {
      Error() << "sorn-cli: " << unit_ << ' ' << number << ": " << InternalErrorText(error) << '\n';
      internalError_ = true;
    }
  }

  // A message of sorn-cli's own on err, after what is gathered for out.
  std::ostream& Error() {
    Write(true);
    return err_;
  }

  // Writes what is gathered (when there is enough of it, or always with flush); false once out has failed.
  bool Write(bool flush) {
    if (!flush && gathered_.View().size() < WriteBytes) return true;
    if (!WriteOut(out_, gathered_, flush) && !outputFailed_) {
      outputFailed_ = true;
      err_ << CannotWrite;
    }
    return !outputFailed_;
  }

  bool OutputFailed() const { return outputFailed_; }
  bool NotSolved() const { return notSolved_; }
  bool InternalError() const { return internalError_; }

 private:
  void Report(std::size_t number, std::string_view equation, const SolveOutcome& outcome) {
    const std::size_t start = gathered_.View().size();
    try {
      AppendReport(number, equation, outcome.ReportLines);
      if (steps_) AppendSteps(outcome.Steps);
    } catch (...) {
      gathered_.Truncate(start);  // no part of a report whose text cannot be written
      throw;
    }
    anyReport_ = true;
    Write(false);
  }

  void AppendReport(std::size_t number, std::string_view equation, const std::vector<std::u16string>& lines) {
    if (headed_) {
      if (anyReport_) gathered_.Append("\n");
      gathered_.Append("== ");
      gathered_.Append(std::to_string(number));
      gathered_.Append(": ");
      gathered_.Append(equation);
      gathered_.Append("\n");
    }
    for (const auto& line : lines) AppendLine(line);
  }

  // A UTF-16 text as one line of UTF-8.
  void AppendLine(std::u16string_view line) {
    // A UTF-16 code unit takes at most 3 bytes of UTF-8 (a pair of them 4).
    char* end = utf8::utf16to8(line.begin(), line.end(), gathered_.Room(3 * line.size() + 1));
    *end++ = '\n';
    gathered_.Commit(end);
  }

  // After the report, an empty line, "Steg:", then each step as its line, headed by its part and number, and its
  // caption indented below it:
  //   Skaping 2: x=(8:2)-3
  //     Flytt +3 over: fråtrekkjing på begge sider.
  void AppendSteps(const ReportSteps& steps) {
    gathered_.Append("\nSteg:\n");
    const auto part = [&](std::string_view name, const std::vector<Step>& list) {
      for (std::size_t i = 0; i < list.size(); ++i) {
        gathered_.Append(name);
        gathered_.Append(" ");
        gathered_.Append(std::to_string(i + 1));
        gathered_.Append(": ");
        AppendLine(list[i].Line);
        gathered_.Append("  ");
        AppendLine(list[i].Caption);
      }
    };
    part("Skaping", steps.Skaping);
    part("Rekning", steps.Rekning);
    gathered_.Append("Utfall: ");
    AppendLine(steps.Utfall.Line);
    gathered_.Append("  ");
    AppendLine(steps.Utfall.Caption);
    if (!steps.Utfall.Uncut.Empty()) {
      gathered_.Append("  ");
      AppendLine(steps.Utfall.Uncut.Caption);
    }
  }

  // The message on err; below it, where the refusal points, the equation and a caret line under the span; with the
  // steps, the value x would have had without the cuts.
  void NotSolved(std::size_t number, std::string_view prefix, const SolveOutcome& outcome, std::u16string_view typed) {
    std::string text = Utf8Of(outcome.Text);
    text += '\n';
    if (outcome.At) text += PointedAt(typed, *outcome.At);
    if (steps_ && !outcome.Uncut.Empty()) text += "  " + Utf8Of(outcome.Uncut.Caption) + '\n';
    std::ostream& err = Error();
    if (headed_) err << unit_ << ' ' << number << ": ";
    err << prefix << text;
    notSolved_ = true;
  }

  std::ostream& out_;
  std::ostream& err_;
  const std::string_view unit_;
  const bool headed_;
  const bool steps_;
  AnswerBuffer gathered_;
  bool anyReport_ = false;
  bool notSolved_ = false;
  bool internalError_ = false;
  bool outputFailed_ = false;
};

// The answers of the JSON Lines mode when each line is answered in turn on the reading thread: gathered, and
// written when enough are gathered or the reader would wait. The interface is Pipeline's.
class AnswersInTurn {
 public:
  AnswersInTurn(std::ostream& out, const Solver& solve) : out_(out), solve_(solve) {}

  bool WaitForRoom() const { return !outputFailed_; }
  void Solve(std::size_t lineNumber, const SolveRequest& request, std::size_t) {
    const std::size_t start = gathered_.View().size();
    try {
      AppendOutcomeLine(gathered_, solve_(request), request.Steps);
    } catch (const std::exception& error) {
      gathered_.Truncate(start);
      AppendErrorLine(gathered_, "line " + std::to_string(lineNumber) + ": " + InternalErrorText(error));
      internalError_ = true;
    }
    gathered_.Append("\n");
    Write(false);
  }
  void Answer(std::size_t, std::string_view answer, std::size_t) {
    gathered_.Append(answer);
    Write(false);
  }
  void ReaderWaits() { Write(true); }
  void Finish() { Write(true); }

  bool OutputFailed() const { return outputFailed_; }
  bool InternalError() const { return internalError_; }

 private:
  void Write(bool flush) {
    if (outputFailed_ || (!flush && gathered_.View().size() < WriteBytes)) return;
    outputFailed_ = !WriteOut(out_, gathered_, flush);
  }

  std::ostream& out_;
  const Solver& solve_;
  AnswerBuffer gathered_;
  bool internalError_ = false;
  bool outputFailed_ = false;
};

// The read loop of the JSON Lines mode: reads and parses each line, and hands a request to `answers` to solve or
// the answer to a line that is not a request; `answers` is AnswersInTurn or Pipeline.
template <typename Answers>
int ReadJsonLines(std::istream& in, std::ostream& err, Answers& answers, std::size_t maxReportBytes) {
  bool anyInvalid = false;
  bool internalError = false;
  LineReader reader(in);
  LineReader::Status status = LineReader::Status::End;
  AnswerBuffer answer;
  while (answers.WaitForRoom()) {
    status = reader.Next([&] { answers.ReaderWaits(); });
    if (status != LineReader::Status::Line) break;
    const std::size_t lineNumber = reader.LineNumber();
    const std::size_t lineBytes = reader.Line().size();
    answer.Clear();
    try {
      ParsedLine parsed = ParseRequestLine(reader.Line(), lineNumber, maxReportBytes);
      reader.ReleaseLargeLine();
      if (auto* request = std::get_if<SolveRequest>(&parsed)) {
        answers.Solve(lineNumber, std::move(*request), lineBytes);
        continue;
      }
      AppendInvalidLine(answer, std::get<LineError>(parsed));
      anyInvalid = true;
    } catch (const std::exception& error) {
      answer.Clear();
      AppendErrorLine(answer, "line " + std::to_string(lineNumber) + ": " + InternalErrorText(error));
      internalError = true;
    }
    answer.Append("\n");
    answers.Answer(lineNumber, answer.View(), lineBytes);
    answer.Release(KeptBufferBytes);
  }
  answers.Finish();
  if (answers.OutputFailed()) {
    err << CannotWrite;
    return ExitIoError;
  }
  if (status == LineReader::Status::Error) {
    err << "sorn-cli: cannot read line " << reader.LineNumber() + 1 << " of standard input\n";
    return ExitIoError;
  }
  if (internalError || answers.InternalError()) return ExitInternalError;
  return anyInvalid ? ExitInvalidLine : ExitAllReported;
}

}  // namespace

std::string InternalErrorText(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "out of memory";
  return std::string("internal error: ") + error.what();
}

int RunEquations(const std::vector<std::string>& equations, bool showOptionalSigns, std::ostream& out,
                 std::ostream& err, const Solver& solve, std::size_t maxReportBytes, bool steps) {
  for (std::size_t i = 0; i < equations.size(); ++i) {
    if (const auto bad = utf8::find_invalid(equations[i]); bad != std::string::npos) {
      err << "sorn-cli: equation " << i + 1 << " is not valid UTF-8 (byte " << bad + 1 << ")\n";
      return ExitUsage;
    }
  }
  TextReports reports(out, err, "equation", equations.size() > 1, steps);
  for (std::size_t i = 0; i < equations.size(); ++i) {
    reports.Solve(solve, i + 1, equations[i], showOptionalSigns, maxReportBytes);
    if (!reports.Write(true)) return ExitIoError;
  }
  if (reports.InternalError()) return ExitInternalError;
  return reports.NotSolved() ? ExitNotSolved : ExitAllReported;
}

int RunLines(std::istream& in, std::ostream& out, std::ostream& err, bool showOptionalSigns, const Solver& solve,
             std::size_t maxReportBytes, bool steps) {
  TextReports reports(out, err, "line", true, steps);
  LineReader reader(in);
  LineReader::Status status;
  bool anyInvalid = false;
  while ((status = reader.Next([&] { reports.Write(true); })) == LineReader::Status::Line && !reports.OutputFailed()) {
    const std::string_view line = reader.Line();
    if (line.empty()) continue;
    if (const auto bad = utf8::find_invalid(line); bad != std::string_view::npos) {
      reports.Error() << "sorn-cli: line " << reader.LineNumber() << " is not valid UTF-8 (byte " << bad + 1 << ")\n";
      anyInvalid = true;
      continue;
    }
    reports.Solve(solve, reader.LineNumber(), line, showOptionalSigns, maxReportBytes);
    reader.ReleaseLargeLine();
    if (!reports.Write(false)) break;
  }
  if (!reports.Write(true)) return ExitIoError;
  if (status == LineReader::Status::Error) {
    err << "sorn-cli: cannot read line " << reader.LineNumber() + 1 << " of standard input\n";
    return ExitIoError;
  }
  if (reports.InternalError()) return ExitInternalError;
  if (anyInvalid) return ExitInvalidLine;
  return reports.NotSolved() ? ExitNotSolved : ExitAllReported;
}

int RunJsonLines(std::istream& in, std::ostream& out, std::ostream& err, const Solver& solve, std::size_t threads,
                 std::size_t maxReportBytes) {
  if (threads <= 1) {
    AnswersInTurn answers(out, solve);
    return ReadJsonLines(in, err, answers, maxReportBytes);
  }
  Pipeline pipeline(out, solve, std::min(threads, MaxThreads));
  return ReadJsonLines(in, err, pipeline, maxReportBytes);
}

int RunJsonLines(std::istream& in, std::ostream& out, std::ostream& err, const Solver& solve) {
  return RunJsonLines(in, out, err, solve, std::thread::hardware_concurrency());
}

}  // namespace sorn::cli
