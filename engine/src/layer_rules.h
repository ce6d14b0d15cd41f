// Double parentheses and the operation-mixing rules of each layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "messages.h"

namespace sorn {

// The first broken rule: double parentheses, then the layers x side first, deepest first, left to right.
std::optional<Rule> CheckLayerRules(std::u16string_view equation);

// The outer pair of a double parenthesis: the 1-based positions of its "(" and of its ")".
struct OuterPair {
  long long Open = 0;
  long long Close = 0;
};
// The first pair (i, j) of the candidate scan over the parenthesis map of `text` that is a double
// parenthesis: two "(" with at most one character between them whose inner group's ")" directly
// precedes the outer ")", the "=" not inside. Nothing when the text has none.
std::optional<OuterPair> FindDoubleParentheses(std::u16string_view text);

// The layer text of a group: every group nested in it masked by as many "#" as it has characters.
std::u16string LayerText(std::u16string_view group);
// The operations of a layer text: its characters of OperationChars once the ejom signs and the
// group's own parentheses are removed.
std::u16string LayerOperations(std::u16string_view layerText);
// The first mixing rule that the operations of one layer break.
std::optional<Rule> MixingRule(std::u16string_view operations);

}  // namespace sorn
