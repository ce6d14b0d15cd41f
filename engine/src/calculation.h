// The calculation steps: evaluate the number side one operation per line, deepest group first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text_lists.h"

namespace sorn {

class StepRecorder;

struct Calculation {
  std::u16string RekningList;  // HashList; every item but the last ends in "="
  std::size_t Rekningar = 0;   // items appended after the first two
  std::u16string UtfallText;   // +(x)= and the result
};

// From the final forming equation. Throws Refusal or Failure from the arithmetic.
Calculation CalculateSteps(std::u16string_view finalEquation);
// The same steps with each item of RekningList handed to `items` in place of the list text: the result's
// RekningList stays empty.
// With a recorder, each item's note (what its step did) goes to it just before the item goes to `items`.
Calculation CalculateSteps(std::u16string_view finalEquation, ItemSink& items, StepRecorder* recorder = nullptr);

// The steps with the operand group read again for every line, as calculation, step 5 in docs/design.md
// describes it: the reference.
namespace literal {
Calculation CalculateSteps(std::u16string_view finalEquation);
}  // namespace literal

}  // namespace sorn
