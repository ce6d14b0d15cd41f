#include "breakdown.h"

#include "chars.h"
#include "keyed_store.h"
#include "text_lists.h"

namespace sorn {

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

std::size_t CountOf(std::u16string_view text, char16_t c) {
  std::size_t count = 0;
  for (const char16_t t : text) count += t == c ? 1 : 0;
  return count;
}

// The signed groups at depth `depth` of `text`, left to right: the character before each group's
// "(" followed by the group. `map` is the parenthesis map of `text`, reduced by the walk.
template <typename Visit>
void WalkDepth(std::u16string_view text, std::u16string& map, std::u16string_view depth, Visit visit) {
  while (HoldsDepth(map, depth)) {
    const long long start = ParenthesisSpanStart(map, depth);
    const std::u16string group = ParenthesisSpan(text, map, depth);
    map = DropParenthesisPair(map, depth);
    visit(At(text, start - 1), group, start);
  }
}

std::u16string Signed(char16_t sign, std::u16string_view group) {
  std::u16string item;
  if (sign != 0) item += sign;
  item += group;
  return item;
}

std::u16string MakeParentesList(std::u16string_view normalForm) {
  std::u16string list;
  std::u16string map = MapParentheses(ParenChars, normalForm);
  for (long long d = TextToInteger(MaxDepth(ParenChars, normalForm)); d >= 1; --d) {
    WalkDepth(normalForm, map, IntegerToText(d), [&](char16_t sign, const std::u16string& group, long long) {
      list += Signed(sign, group);
      list += u'#';
    });
  }
  return list;
}

// The items that group G at depth d contributes to EkestList, each followed by "#".
std::u16string EkestItems(char16_t sign, std::u16string_view group, long long d) {
  std::u16string children;  // each child with its sign, followed by "#"
  bool multiplicative = false;
  bool additive = false;
  std::u16string map = MapParentheses(ParenChars, group);
  WalkDepth(group, map, u"2", [&](char16_t childSign, const std::u16string& child, long long start) {
    children += Signed(childSign, child);
    children += u'#';
    const char16_t after = At(group, start + static_cast<long long>(child.size()));
    if (!IsIn(OperationEqualsChars, after)) return;
    if (IsSign(after)) {
      additive = true;
    } else if (after != u'=') {
      multiplicative = true;
    }
  });
  if (d == 1 && multiplicative) return Signed(sign, group) + u'#';
  if (additive) return children;
  if (d == 1) return Signed(sign, group) + u'#';
  return {};
}

std::u16string MakeEkestList(std::u16string_view normalForm) {
  std::u16string list;
  for (long long d = TextToInteger(MaxDepth(ParenChars, normalForm)); d >= 1; --d) {
    std::u16string map = MapParentheses(ParenChars, normalForm);
    WalkDepth(normalForm, map, IntegerToText(d), [&](char16_t sign, const std::u16string& group, long long) {
      list += EkestItems(sign, group, d);
    });
  }
  return list;
}

}  // namespace

std::u16string MakeUnsignedForm(std::u16string_view normalForm) {
  std::u16string text(normalForm);
  long long i = 0;
  const auto erase = [&](long long position) { text.erase(static_cast<std::size_t>(position - 1), 1); };
  // Until i reaches the length; a run whose i passes the length stops as well.
  do {
    ++i;
    for (const char16_t c : OperationEqualsChars) {
      if (i >= 2 && At(text, i) == c && IsIn(OperationEqualsChars, At(text, i - 1)) && IsSign(At(text, i))) {
        erase(i);
        ++i;
      }
    }
    for (std::size_t k = 0; k < NumberChars.size(); ++k) {
      if (i >= 3 && At(text, i) == u'(' && IsSign(At(text, i - 1)) && At(text, i - 2) == u'(') {
        erase(i - 1);
        ++i;
      }
      if (!text.empty() && IsSign(text[0])) {
        erase(1);
        ++i;
      }
    }
  } while (i < static_cast<long long>(text.size()));
  return text;
}

std::u16string MakeSignView(std::u16string_view normalForm) {
  std::u16string text(normalForm);
  const long long n = static_cast<long long>(normalForm.size()) - 1;
  for (long long i = 1; i <= n; ++i) {
    if (IsIn(OperationChars, At(text, i)) && IsSign(At(text, i + 1))) text.erase(static_cast<std::size_t>(i - 1), 1);
  }
  return text;
}

Breakdown BreakDown(std::u16string_view normalForm) {
  Breakdown b;
  const std::u16string unsignedForm = MakeUnsignedForm(normalForm);
  const std::u16string signView = MakeSignView(normalForm);

  b.Med = CountRuns(u"+", signView);
  b.Mot = CountRuns(u"-", signView);
  b.Ejom = b.Med + b.Mot;

  // Terms, each with its sign: the character before the "(" that encloses it.
  b.Kest = CountRuns(NumberChars, normalForm);
  for (std::size_t i = 0; i < normalForm.size(); ++i) {
    if (!IsIn(NumberChars, normalForm[i]) || (i > 0 && IsIn(NumberChars, normalForm[i - 1]))) continue;
    std::size_t end = i;
    while (end < normalForm.size() && IsIn(NumberChars, normalForm[end])) ++end;
    const char16_t sign = At(normalForm, static_cast<long long>(i) - 1);
    b.Medkest += sign == u'+' ? 1 : 0;
    b.Motkest += sign == u'-' ? 1 : 0;
    b.KestList += Signed(sign, u"(");
    b.KestList += normalForm.substr(i, end - i);
    b.KestList += u")#";
  }

  b.Gjerningar = CountRuns(OperationEqualsChars, unsignedForm);
  b.Tilleggjingar = CountRuns(u"+", unsignedForm);
  b.Fratrekkjingar = CountRuns(u"-", unsignedForm);
  b.Gongingar = CountRuns(u"\u00B7", unsignedForm);
  b.Delingar = CountRuns(u":", unsignedForm);
  b.Opphogjingar = CountRuns(u"/", unsignedForm);
  b.Nedhogjingar = CountRuns(u"\\", unsignedForm);
  b.Samanlikningar = CountRuns(EqualsChars, normalForm);

  b.Parentesar = CountOf(normalForm, u'(');
  for (std::size_t i = 1; i < normalForm.size(); ++i) {
    if (normalForm[i] != u'(') continue;
    b.Medparentesar += normalForm[i - 1] == u'+' ? 1 : 0;
    b.Motparentesar += normalForm[i - 1] == u'-' ? 1 : 0;
  }
  b.Lag = static_cast<std::size_t>(TextToInteger(MaxDepth(ParenChars, normalForm)));

  b.Halvsorn = CountGaps(EqualsChars, normalForm);
  const std::size_t equalsAt = normalForm.find(u'=');
  for (const char16_t sign : {At(normalForm, 1), equalsAt == npos ? u'\0' : At(normalForm, static_cast<long long>(equalsAt) + 2)}) {
    b.Medhalvsorn += sign == u'+' ? 1 : 0;
    b.Mothalvsorn += sign == u'-' ? 1 : 0;
  }

  b.EkestList = MakeEkestList(normalForm);
  for (const std::u16string_view item : HashListItems(b.EkestList)) {
    ++b.Ekest;
    b.Medekest += At(item, 1) == u'+' ? 1 : 0;
    b.Motekest += At(item, 1) == u'-' ? 1 : 0;
  }

  b.Virkarar = CountRuns(LetterChars, normalForm);
  b.Lufer = CountRuns(MidLetterChars, normalForm);
  b.Nufer = CountRuns(EndLetterChars, normalForm);
  const long long kest = static_cast<long long>(b.Kest);
  const long long gjerningar = static_cast<long long>(b.Gjerningar);
  const long long virkarar = static_cast<long long>(b.Virkarar);
  b.Sufer = kest + gjerningar - virkarar;
  b.Vararar = b.Sufer + static_cast<long long>(b.Nufer);
  b.Kufer = b.Nufer;

  b.GjerningList = SplitRuns(OperationEqualsChars, unsignedForm);
  b.HalvsornList = SplitGaps(EqualsChars, normalForm);
  b.ParentesList = MakeParentesList(normalForm);
  return b;
}

}  // namespace sorn
