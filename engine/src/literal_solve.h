// The whole run made with the literal routines of every stage, each stage done literally as docs/design.md
// describes it: the reference that the property tests compare Solve with. Far slower; not for use outside the tests.
#pragma once

#include "sorn/solve.h"

namespace sorn::literal {

SolveOutcome Solve(const SolveRequest& request);

}  // namespace sorn::literal
