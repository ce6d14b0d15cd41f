#include "paren_match.h"

#include <string>

namespace sorn {

std::vector<Paren> MatchParentheses(std::u16string_view text) {
  std::vector<Paren> parens;
  std::vector<std::size_t> open;  // indices of unmatched "(" in the table
  long long depth = 0;
  int last = 0;  // 0 none, 1 opening, 2 closing
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'(') {
      if (last != 2) ++depth;
      last = 1;
      open.push_back(parens.size());
      parens.push_back({i, true, depth, std::u16string::npos});
    } else if (c == u')') {
      if (last != 1) --depth;
      last = 2;
      std::size_t partner = std::u16string::npos;
      if (!open.empty()) {
        partner = open.back();
        open.pop_back();
        parens[partner].Partner = parens.size();
      }
      parens.push_back({i, false, depth, partner});
    }
  }
  return parens;
}

std::vector<std::size_t> PartnerPositions(std::u16string_view text) {
  std::vector<std::size_t> partners(text.size(), std::u16string::npos);
  const std::vector<Paren> parens = MatchParentheses(text);
  for (const Paren& p : parens) {
    if (p.Partner != std::u16string::npos) partners[p.Pos] = parens[p.Partner].Pos;
  }
  return partners;
}

}  // namespace sorn
