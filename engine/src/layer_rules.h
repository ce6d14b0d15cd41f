// Double parentheses and the operation-mixing rules of each layer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"
#include "paren_match.h"

namespace sorn {

// The first broken rule, with where it is broken: double parentheses, then the layers x side first, deepest first,
// left to right. Only after CheckSideRules passed: rules 6 and 15 make each side, and so the equation, properly
// nested.
std::optional<BrokenRule> CheckLayerRules(std::u16string_view equation);

// The outer pair of a double parenthesis: the 1-based positions of its "(" and of its ")".
struct OuterPair {
  long long Open = 0;
  long long Close = 0;
};
// The first pair (i, j) of the candidate scan over the parenthesis map of `text` that is a double
// parenthesis: two "(" with at most one character between them whose inner group's ")" directly
// precedes the outer ")", the "=" not inside. Nothing when the text has none. `text` is properly nested.
std::optional<OuterPair> FindDoubleParentheses(std::u16string_view text);

// Calls visit(i, j) for each pair of the candidate scan in a properly nested text: i the outer "(" and j+1 the
// outer ")", as table indices. Stops when visit returns true. In such a text the scan's pair (i, j) is exactly:
// parenthesis i+1 the first inner "(", j its partner.
template <typename Visit>
void ForEachDoubleParenthesis(std::u16string_view text, const std::vector<Paren>& parens, Visit visit) {
  const std::size_t equalsAt = text.find(u'=');
  const long long equals = equalsAt == std::u16string_view::npos ? 0 : static_cast<long long>(equalsAt) + 1;
  const auto pos = [&](std::size_t p) { return static_cast<long long>(parens[p].Pos) + 1; };
  for (std::size_t i = 0; i + 1 < parens.size(); ++i) {
    if (!parens[i].Opening || !parens[i + 1].Opening) continue;
    const long long openGap = pos(i + 1) - pos(i);
    if (openGap != 1 && openGap != 2) continue;
    const std::size_t j = parens[i + 1].Partner;
    if (j + 1 >= parens.size() || parens[j + 1].Opening || pos(j + 1) - pos(j) != 1) continue;
    if (!(equals > pos(j) || equals < pos(i))) continue;
    if (visit(i, j)) return;
  }
}

// The operations of a layer text: its characters of OperationChars once the ejom signs and the
// group's own parentheses are removed.
std::u16string LayerOperations(std::u16string_view layerText);
// The first mixing rule that the operations of one layer break.
std::optional<Rule> MixingRule(std::u16string_view operations);

}  // namespace sorn
