// One JSON line in, one JSON line out: the request reader and the answer writers of `sorn-cli --jsonl`.
#pragma once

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

// Reads one line (without its line end) as the request object {"Text": string, "ShowOptionalSigns": boolean}.
// "ShowOptionalSigns" may be left out (false); any other member, a repeated member, a value of the wrong type,
// a line that is empty, not valid UTF-8 or not valid JSON, or JSON that is not an object, is a LineError.
// lineNumber (counted from 1) only goes into the error text.
ParsedLine ParseRequestLine(std::string_view line, std::size_t lineNumber);

// The answer to a request: {"Kind": "Refused"|"Failed"|"Reported", "Text": ..., "ReportLines": [...]},
// UTF-8, one line without its line end.
std::string OutcomeLine(const SolveOutcome& outcome);

// The answer to a line that is not a request: {"Kind": "Invalid", "Text": error.Text, "ReportLines": []}.
std::string InvalidLine(const LineError& error);

// The answer to a request the program could not answer (out of memory, an internal fault):
// {"Kind": "Error", "Text": text, "ReportLines": []}.
std::string ErrorLine(std::string_view text);

// The UTF-8 form of an engine text; throws utf8::exception (a std::exception) on a lone surrogate.
std::string Utf8Of(std::u16string_view text);

}  // namespace sorn::cli
