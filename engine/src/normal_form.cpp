#include "normal_form.h"

#include "chars.h"
#include "layer_rules.h"

namespace sorn {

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
  result.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool inRun = IsIn(NumberChars, text[i]);
    if (inRun && (i == 0 || !IsIn(NumberChars, text[i - 1]))) result += u'(';
    result += text[i];
    if (inRun && (i + 1 == text.size() || !IsIn(NumberChars, text[i + 1]))) result += u')';
  }
  return result;
}

std::u16string RemoveRedundantPairs(std::u16string_view text) {
  std::u16string result(text);
  while (const auto pair = FindDoubleParentheses(result)) {
    result.erase(static_cast<std::size_t>(pair->Close - 1), 1);
    result.erase(static_cast<std::size_t>(pair->Open - 1), 1);
  }
  return result;
}

std::u16string AddMissingSigns(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size() * 2);
  for (long long i = 1; i <= static_cast<long long>(text.size()); ++i) {
    const char16_t c = At(text, i);
    if (c == u'(' &&
        (i == 1 || At(text, i - 1) == u'(' || (IsIn(OperationEqualsChars, At(text, i - 1)) && At(text, i - 2) == u')'))) {
      result += u'+';
    }
    result += c;
  }
  return result;
}

std::u16string MakeNormalForm(std::u16string_view equation) {
  return AddMissingSigns(RemoveRedundantPairs(EncloseTerms(EncloseSides(equation))));
}

}  // namespace sorn
