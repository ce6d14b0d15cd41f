// Double parentheses and the operation-mixing rules of each layer.
#pragma once

#include <optional>
#include <string_view>

#include "messages.h"

namespace sorn {

// The first broken rule: double parentheses, then the layers x side first, deepest first, left to right.
std::optional<Rule> CheckLayerRules(std::u16string_view equation);

}  // namespace sorn
