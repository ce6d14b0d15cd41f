// The report lines and the simplification of the equation lines into ordinary notation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "breakdown.h"
#include "calculation.h"
#include "forming.h"

namespace sorn {

// Removes every "+" that is a sign; "-" and the operation "+" stay.
std::u16string DropOptionalSigns(std::u16string_view text);
// Removes the parentheses around each side as a whole (unless the side's sign is "-") and around every term.
std::u16string StripParentheses(std::u16string_view text);

// The three simplification passes over the top part of a report ("Sorn:" through the result line): each equation
// line into ordinary notation, then equal neighbours, then a line followed by itself less its last character.
std::vector<std::u16string> SimplifyTopPart(std::vector<std::u16string> top);

// The report lines in their fixed order; the top part is simplified unless showOptionalSigns is set.
std::vector<std::u16string> AssembleReport(std::u16string_view normalForm, const Breakdown& breakdown,
                                           const Forming& forming, const Calculation& calculation,
                                           bool showOptionalSigns);

}  // namespace sorn
