// A match table of the parentheses of a text, built in one pass: for each parenthesis its depth
// (by the depth rule of the parenthesis map) and, in a properly nested text, its partner.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace sorn {

struct Paren {
  std::size_t Pos;      // 0-based position in the text
  bool Opening;
  long long Depth;      // depth rule: "(" after "(" or at start rises, ")" after ")" or at start falls
  std::size_t Partner;  // index in the table of the matching parenthesis; npos when unmatched
};

// The parentheses of `text` in text order.
std::vector<Paren> MatchParentheses(std::u16string_view text);

// For each position of `text`: the position of the partner parenthesis, or npos (also for non-parentheses).
std::vector<std::size_t> PartnerPositions(std::u16string_view text);

}  // namespace sorn
