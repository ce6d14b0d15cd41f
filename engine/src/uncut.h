// The result without the cuts: the final equation's number side worked out in the calculation's order and
// arithmetic, but without writing and cutting any result (docs/design.md, The result without the cuts).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sorn/steps.h"

namespace sorn {

struct UncutValue {
  bool Worked = false;
  long double Value = 0;
  std::u16string Failure;      // where it did not work: the error text or the rule message the calculation meets
  std::size_t Operations = 0;  // operations worked out; none means nothing was cut
};

// Works out a number side in the normal-form notation as the calculation steps do: the groups that hold groups
// deepest first and left to right within a depth, the operations of a group from the left, each operand read as
// the calculation reads it, the same errors in the same order. Never throws Failure or Refusal.
UncutValue WorkOutUncut(std::u16string_view numberSide);

// For a reported result (its value text, such as 1.995 or 1.234E17): the note of the uncut value where it differs
// from the result by more than the result's last kept decimal, or why there is no uncut value; empty otherwise.
UncutNote NoteForReported(const UncutValue& uncut, std::u16string_view reported);
// For a calculation that failed or refused: the note of the uncut value where there is one; empty otherwise.
UncutNote NoteForNotReported(const UncutValue& uncut);

}  // namespace sorn
