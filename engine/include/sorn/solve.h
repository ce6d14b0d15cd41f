// The one entry into the equation engine.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sorn/steps.h"

namespace sorn {

// Every text is UTF-16; every position the engine counts is one code unit.
struct SolveRequest {
  std::u16string Text;             // the input exactly as typed; may be empty
  bool ShowOptionalSigns = false;  // "Valfrie teikn": keep the report in the signed notation
  // The largest report, in bytes of its UTF-8 text with one line end per line. A run whose report grows beyond
  // it stops as soon as it does and ends Failed with ReportTooLargeText (see below).
  std::size_t MaxReportBytes = DefaultMaxReportBytes;
  bool Steps = false;  // also give what each line of the report's top part did (SolveOutcome::Steps)

  static constexpr std::size_t DefaultMaxReportBytes = std::size_t{64} << 20U;
};

enum class OutcomeKind { Refused, Failed, Reported };

// A part of SolveRequest::Text as typed, blanks included: the code units from Start up to, not including, End.
struct TextSpan {
  std::size_t Start = 0;
  std::size_t End = 0;

  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

struct SolveOutcome {
  OutcomeKind Kind = OutcomeKind::Refused;
  std::u16string Text;                      // Refused: the rule message; Failed: the error text; Reported: empty
  std::vector<std::u16string> ReportLines;  // Reported only; an empty text is a blank line
  ReportSteps Steps{};                      // Reported with SolveRequest::Steps only: the steps as data
  // Refused: the characters that break the rule; nothing where the rule is about the whole equation or a value.
  std::optional<TextSpan> At{};
  // Failed or Refused by the calculation, with SolveRequest::Steps only: x worked out without the three-decimal
  // cuts where that calculation has a value; empty otherwise.
  UncutNote Uncut{};
};

// The Failed text of a report that would grow beyond `limit` bytes, naming the limit in MB, kB or bytes:
// "Rapporten vert større enn 64 MB. Prøv eit kortare sorn."
std::u16string ReportTooLargeText(std::size_t limit);

// Runs every stage on the request and returns how the run ended. Pure: keeps nothing between runs.
// Never throws, whatever the request: a run that cannot have the memory it needs ends Failed with "Out of memory",
// and a broken promise of the engine itself (a fault, never an answer to any input) ends Failed with a text that
// begins "Internal error: ". The process ends only where no memory is left even for such a text.
SolveOutcome Solve(const SolveRequest& request) noexcept;

}  // namespace sorn
