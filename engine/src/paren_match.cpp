/*
 * Builds a table of a text's parentheses in one pass, with each one's depth and the table index of
 * its partner. The other functions read only that table, so MatchParentheses runs first.
 */
#include "paren_match.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

namespace sorn {

// The unmatched "(" form a stack threaded through their Partner fields: each holds the index of the "(" below it.
std::vector<Paren> MatchParentheses(std::u16string_view text) {
  std::vector<Paren> parens;
  MatchParentheses(text, parens);
  return parens;
}

void MatchParentheses(std::u16string_view text, std::vector<Paren>& parens) {
  constexpr std::size_t npos = std::u16string::npos;
  std::size_t count = 0;
  for (const char16_t c : text) count += c == u'(' || c == u')' ? 1U : 0U;
  parens.clear();
  parens.reserve(count);
  std::size_t top = npos;  // the innermost unmatched "("
  long long depth = 0;
  int last = 0;  // 0 none, 1 opening, 2 closing
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'(') {
      // A "(" right after ")" keeps that depth, and so does a ")" right after "(": in (a)(b) all
      // four get depth 1, and in ((a)) they get 1, 2, 2, 1.
      if (last != 2) ++depth;
      last = 1;
      parens.push_back({i, true, depth, top});
      top = parens.size() - 1;
    } else if (c == u')') {
      if (last != 1) --depth;
      last = 2;
      const std::size_t partner = top;
      // Popping moves top to the "(" below, and the popped "(" takes the index this ")" is about
      // to get; a ")" with nothing open keeps npos.
      if (partner != npos) {
        top = parens[partner].Partner;
        parens[partner].Partner = parens.size();
      }
      parens.push_back({i, false, depth, partner});
    }
  }
  // The "(" still on the stack hold stack links, not partners, so each is reset to npos.
  while (top != npos) {  // the "(" left unmatched
    const std::size_t below = parens[top].Partner;
    parens[top].Partner = npos;
    top = below;
  }
}

bool ProperlyNested(const std::vector<Paren>& parens) {
  for (const Paren& p : parens) {
    if (p.Partner == std::u16string::npos) return false;
  }
  return true;
}

long long GreatestOpeningDepth(const std::vector<Paren>& parens) {
  long long greatest = 0;
  for (const Paren& p : parens) {
    if (p.Opening && p.Depth > greatest) greatest = p.Depth;
  }
  return greatest;
}

std::size_t OperandGroupAt(const std::vector<Paren>& parens, long long d) {
  for (std::size_t i = 0; i + 1 < parens.size(); ++i) {
    if (parens[i].Opening && parens[i].Depth == d && parens[i + 1].Opening) {
      // Only the first candidate counts: if it is unmatched, the search stops and throws.
      if (parens[i].Partner == std::u16string::npos) break;
      return i;
    }
  }
  throw std::logic_error("no operand group at the working depth");
}

std::vector<std::size_t> GroupsDeepestFirst(const std::vector<Paren>& parens) {
  // A counting sort by depth, stable within a depth.
  const auto greatest = static_cast<std::size_t>(GreatestOpeningDepth(parens));
  std::size_t inPlace[64];  // the bucket starts, in place for up to 62 depths
  std::vector<std::size_t> onHeap(greatest + 2 > 64 ? greatest + 2 : 0);
  const std::span<std::size_t> start =
      greatest + 2 > 64 ? std::span<std::size_t>(onHeap) : std::span<std::size_t>(inPlace, greatest + 2);
  std::fill(start.begin(), start.end(), 0);
  for (const Paren& p : parens) {
    // Bucket greatest - depth + 1 puts the deepest first, and after the prefix sums start[greatest
    // - depth] is where that depth begins; with greatest 2, one depth-2 and two depth-1 openings,
    // the sums are 0,1,3,3. Depths below 1 are left out.
    if (p.Opening && p.Depth >= 1) ++start[greatest - static_cast<std::size_t>(p.Depth) + 1];
  }
  for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
  std::vector<std::size_t> order(start.back());
  for (std::size_t i = 0; i < parens.size(); ++i) {
    if (parens[i].Opening && parens[i].Depth >= 1)
      order[start[greatest - static_cast<std::size_t>(parens[i].Depth)]++] = i;
  }
  return order;
}

}  // namespace sorn
