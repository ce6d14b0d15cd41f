// One JSON line in, one JSON line out: the request reader and the answer writers of `sorn-cli --jsonl`.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "sorn/solve.h"

namespace sorn::cli {

// Why a line is not a request, as "line N: <what is wrong>".
struct LineError {
  std::string Text;
};

using ParsedLine = std::variant<SolveRequest, LineError>;

// Reads one line (without its line end) as the request object
// {"Text": string, "ShowOptionalSigns": boolean, "MaxReportBytes": positive integer}.
// "ShowOptionalSigns" may be left out (false), and "MaxReportBytes" (the report-size limit, `maxReportBytes`
// when left out); any other member, a repeated member, a value of the wrong type,
// a line that is empty, not valid UTF-8 or not valid JSON, or JSON that is not an object, is a LineError.
// lineNumber (counted from 1) only goes into the error text.
ParsedLine ParseRequestLine(std::string_view line, std::size_t lineNumber,
                            std::size_t maxReportBytes = SolveRequest::DefaultMaxReportBytes);

// The same for one request on its own (an HTTP body): the same checks and texts, without the "line N: " prefix;
// blanks and line ends around and inside the JSON are allowed.
ParsedLine ParseRequest(std::string_view text, std::size_t maxReportBytes = SolveRequest::DefaultMaxReportBytes);

// A reused buffer that answer lines are written into. It keeps its memory from one line to the next (until
// Release finds it too large), so a line no longer than one written before costs no allocation.
class AnswerBuffer {
 public:
  void Clear() { size_ = 0; }
  // Drops what was appended after the first `size` bytes.
  void Truncate(std::size_t size) { size_ = std::min(size, size_); }
  std::string_view View() const { return {bytes_.data(), size_}; }
  void Append(std::string_view text) { Commit(std::copy(text.begin(), text.end(), Room(text.size()))); }
  // Room for n more bytes after the end; Commit(end) then moves the end to `end`, a position in that room.
  char* Room(std::size_t n) {
    if (bytes_.size() - size_ < n) Grow(n);
    return bytes_.data() + size_;
  }
  void Commit(const char* end) { size_ = static_cast<std::size_t>(end - bytes_.data()); }
  // Empties the buffer and gives its memory back when it holds more than `keep` bytes.
  void Release(std::size_t keep) {
    size_ = 0;
    if (bytes_.size() > keep) std::string().swap(bytes_);
  }

 private:
  void Grow(std::size_t n);

  std::string bytes_;
  std::size_t size_ = 0;
};

// The answer to a request, appended to buffer (without a line end):
// {"Kind":"Refused"|"Failed"|"Reported","Text":...,"ReportLines":[...]}, UTF-8, strings escaped as JSON
// requires (quote, backslash and control characters; everything else as it is). When the request asked for the
// steps (`steps`), also "At":{"Start":s,"End":e} for a refusal that points at a part of the text, "Uncut" and
// "UncutCaption" for a failure or refusal that only the cuts caused, and "Steps" for a report, whose "Utfall" may
// carry "Uncut" and "UncutCaption"; without it the answer is as it always was. Throws utf8::exception (a
// std::exception), as Utf8Of does, when a text holds a lone surrogate; buffer then holds part of a line.
void AppendOutcomeLine(AnswerBuffer& buffer, const SolveOutcome& outcome, bool steps = false);

// The answer to a line that is not a request: {"Kind":"Invalid","Text":error.Text,"ReportLines":[]}.
void AppendInvalidLine(AnswerBuffer& buffer, const LineError& error);

// The answer to a request the program could not answer (out of memory, an internal fault):
// {"Kind":"Error","Text":text,"ReportLines":[]}. Bytes of text that are not UTF-8 become U+FFFD, one for each
// maximal part of a sequence that cannot be completed.
void AppendErrorLine(AnswerBuffer& buffer, std::string_view text);

// The same answers as strings of their own.
std::string OutcomeLine(const SolveOutcome& outcome, bool steps = false);
std::string InvalidLine(const LineError& error);
std::string ErrorLine(std::string_view text);

// The UTF-8 form of an engine text; throws utf8::exception (a std::exception) on a lone surrogate.
std::string Utf8Of(std::u16string_view text);

}  // namespace sorn::cli
