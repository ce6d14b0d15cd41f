// The input checks: the whole-equation rules (1 to 10) and the side, sign and parenthesis rules (11 to 21).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "messages.h"

namespace sorn {

// Every U+0020 removed; nothing else changed.
std::u16string RemoveBlanks(std::u16string_view typed);

// The first broken rule of 1 to 10, in their order, with where it is broken; or nothing.
std::optional<BrokenRule> CheckWholeEquation(std::u16string_view equation);
// The first broken rule of 11 to 21, in their order, with where it is broken; or nothing. Only after
// CheckWholeEquation passed.
std::optional<BrokenRule> CheckSideRules(std::u16string_view equation);

}  // namespace sorn
