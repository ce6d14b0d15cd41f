// The normal form done literally: the four steps one after the other, the scan for double parentheses restarted
// after every deletion.
#include "normal_form.h"
#include "chars.h"
#include "reference.h"

namespace sorn::reference {

namespace {

bool IsNumberChar(char16_t c) { return IsIn(NumberChars, c); }

}  // namespace

// Only the first "=" splits the text; without one the whole text is enclosed as a single side.
std::u16string EncloseSides(std::u16string_view text) {
  std::u16string result = u"(";
  const std::size_t equalsAt = text.find(u'=');
  if (equalsAt == std::u16string_view::npos) {
    result += text;
  } else {
    result += text.substr(0, equalsAt);
    result += u")=(";
    result += text.substr(equalsAt + 1);
  }
  result += u')';
  return result;
}

std::u16string EncloseTerms(std::u16string_view text) {
  std::u16string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A character is tested against both of its neighbours, so a run of one character gets both of
    // its parentheses in the same step.
    const bool inRun = IsNumberChar(text[i]);
    if (inRun && (i == 0 || !IsNumberChar(text[i - 1]))) result += u'(';
    result += text[i];
    if (inRun && (i + 1 == text.size() || !IsNumberChar(text[i + 1]))) result += u')';
  }
  return result;
}

std::u16string RemoveRedundantPairs(std::u16string_view text) {
  std::u16string result(text);
  // Close is erased before Open so that Open's 1-based position still points at its own character.
  // The search then starts again on the shortened text until no pair is found.
  while (const auto pair = FindDoubleParentheses(result)) {
    result.erase(static_cast<std::size_t>(pair->Close - 1), 1);
    result.erase(static_cast<std::size_t>(pair->Open - 1), 1);
  }
  return result;
}

std::u16string MakeNormalForm(std::u16string_view equation) {
  // Terms are enclosed before redundant pairs are removed, so a term already in parentheses gets a
  // doubled pair that the removal can then take out.
  return AddMissingSigns(RemoveRedundantPairs(EncloseTerms(EncloseSides(equation))));
}

}  // namespace sorn::reference
