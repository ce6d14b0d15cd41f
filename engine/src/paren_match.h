// A match table of the parentheses of a text, built in one pass: for each parenthesis its depth
// (by the depth rule of the parenthesis map) and, in a properly nested text, its partner.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace sorn {

struct Paren {
  std::size_t Pos;  // 0-based position in the text
  bool Opening;
  long long Depth;      // depth rule: "(" after "(" or at start rises, ")" after ")" or at start falls
  std::size_t Partner;  // index in the table of the matching parenthesis; npos when unmatched
  bool Marked = false;  // free for a caller to mark parentheses with
};

// The parentheses of `text` in text order.
std::vector<Paren> MatchParentheses(std::u16string_view text);
// The same, written into `parens` (whose capacity a caller may reuse).
void MatchParentheses(std::u16string_view text, std::vector<Paren>& parens);

// Whether every parenthesis of the table has a partner: the text is properly nested, and the depth of each
// parenthesis is the nesting level of its pair.
bool ProperlyNested(const std::vector<Paren>& parens);

// The greatest depth of an opening parenthesis, 0 when there is none (as MaxDepth gives it).
long long GreatestOpeningDepth(const std::vector<Paren>& parens);

// The calculation's operand group at depth d (calculation, step 3 in docs/design.md): the table index of the "(" of
// the leftmost group at depth d that holds groups of its own. Throws std::logic_error when there is none.
std::size_t OperandGroupAt(const std::vector<Paren>& parens, long long d);

// The table indices of the opening parentheses, deepest first and left to right within a depth: the order in which
// the walks of the parenthesis map visit the groups of a properly nested text.
std::vector<std::size_t> GroupsDeepestFirst(const std::vector<Paren>& parens);

}  // namespace sorn
