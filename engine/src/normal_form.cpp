#include "normal_form.h"

#include <cassert>
#include <vector>

#include "chars.h"
#include "layer_rules.h"
#include "paren_match.h"

namespace sorn {

namespace {

bool IsNumberChar(char16_t c) { return NumberCharIndex(c) != std::u16string_view::npos; }

}  // namespace

// In a properly nested text the pairs that the restarted scan deletes are exactly the pairs that the first scan
// finds: deleting the outer pair of the first one found makes no other pair a candidate and none stops being one
// (a pair before it could only become one if it had been one before). So they are all deleted in one pass.
std::u16string RemoveRedundantPairs(std::u16string_view text) {
  std::vector<Paren> parens = MatchParentheses(text);
  assert(ProperlyNested(parens));
  ForEachDoubleParenthesis(text, parens, [&parens](std::size_t i, std::size_t j) {
    parens[i].Marked = true;
    parens[j + 1].Marked = true;
    return false;
  });
  std::u16string result;
  result.reserve(text.size());
  std::size_t next = 0;  // the next parenthesis of the table
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (next < parens.size() && parens[next].Pos == i && parens[next++].Marked) continue;
    result += text[i];
  }
  return result;
}

std::u16string AddMissingSigns(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size() * 2);
  for (long long i = 1; i <= static_cast<long long>(text.size()); ++i) {
    const char16_t c = At(text, i);
    if (c == u'(' && (i == 1 || At(text, i - 1) == u'(' ||
                      (IsIn(OperationEqualsChars, At(text, i - 1)) && At(text, i - 2) == u')'))) {
      result += u'+';
    }
    result += c;
  }
  return result;
}

// Normal form, steps 1 and 2 in docs/design.md, in one pass: the sides' parentheses are no terms, so enclosing the
// terms first gives the same text.
std::u16string EncloseSidesAndTerms(std::u16string_view equation) {
  const std::size_t equalsAt = equation.find(u'=');
  std::u16string enclosed;
  enclosed.reserve(2 * equation.size() + 4);
  const auto encloseTerms = [&enclosed](std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const bool inRun = IsNumberChar(text[i]);
      if (inRun && (i == 0 || !IsNumberChar(text[i - 1]))) enclosed += u'(';
      enclosed += text[i];
      if (inRun && (i + 1 == text.size() || !IsNumberChar(text[i + 1]))) enclosed += u')';
    }
  };
  enclosed += u'(';
  if (equalsAt == std::u16string_view::npos) {
    encloseTerms(equation);
  } else {
    encloseTerms(equation.substr(0, equalsAt));
    enclosed += u")=(";
    encloseTerms(equation.substr(equalsAt + 1));
  }
  enclosed += u')';
  return enclosed;
}

std::u16string MakeNormalForm(std::u16string_view equation) {
  return AddMissingSigns(RemoveRedundantPairs(EncloseSidesAndTerms(equation)));
}

}  // namespace sorn
