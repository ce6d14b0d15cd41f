// The report lines and the simplification of the equation lines into ordinary notation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "breakdown.h"
#include "calculation.h"
#include "forming.h"

namespace sorn {

std::u16string DropOptionalSigns(std::u16string_view text);
std::u16string StripParentheses(std::u16string_view text);

std::vector<std::u16string> AssembleReport(std::u16string_view normalForm, const Breakdown& breakdown,
                                           const Forming& forming, const Calculation& calculation,
                                           bool showOptionalSigns);

}  // namespace sorn
