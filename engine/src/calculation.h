// The calculation steps: evaluate the number side one operation per line, deepest group first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text_lists.h"

namespace sorn {

class StepRecorder;

struct Calculation {
  std::size_t Rekningar = 0;  // items appended after the first two
  std::u16string UtfallText;  // +(x)= and the result
};

// From the final forming equation (+(x)= and the number side). Each item of the list of calculation lines
// ("Rekning:") is handed to `items` as it is written; every item but the last ends in "=". With a recorder, each
// item's note (what its step did) goes to it just before the item goes to `items`.
// Throws Refusal or Failure from the arithmetic.
Calculation CalculateSteps(std::u16string_view finalEquation, ItemSink& items, StepRecorder* recorder = nullptr);

}  // namespace sorn
