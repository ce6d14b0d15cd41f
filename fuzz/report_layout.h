// The promises of a Solve outcome, checked on any input: the fuzz targets use it.
#pragma once

#include <optional>
#include <string>

#include "sorn/solve.h"

namespace sorn {

// Nothing when the outcome of the request keeps every promise, otherwise what is wrong.
std::optional<std::string> OutcomeProblem(const SolveRequest& request, const SolveOutcome& outcome);

}  // namespace sorn
