// The one entry into the equation engine.
#pragma once

#include <string>
#include <vector>

namespace sorn {

// Every text is UTF-16; every position the engine counts is one code unit.
struct SolveRequest {
  std::u16string Text;             // the input exactly as typed; may be empty
  bool ShowOptionalSigns = false;  // "Valfrie teikn": keep the report in the signed notation
};

enum class OutcomeKind { Refused, Failed, Reported };

struct SolveOutcome {
  OutcomeKind Kind = OutcomeKind::Refused;
  std::u16string Text;                   // Refused: the rule message; Failed: the error text; Reported: empty
  std::vector<std::u16string> ReportLines;  // Reported only; an empty text is a blank line
};

// Runs every stage on the request and returns how the run ended. Pure: keeps nothing between runs.
SolveOutcome Solve(const SolveRequest& request);

}  // namespace sorn
