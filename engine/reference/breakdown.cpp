// The breakdown done literally: the signs deleted one at a time from a plain text, the groups taken from the
// parenthesis map as a keyed store, the runs counted one set at a time.
#include "chars.h"
#include "keyed_store.h"
#include "reference.h"

namespace sorn::reference {

namespace {

std::u16string Signed(char16_t sign, std::u16string_view group) {
  std::u16string item;
  if (sign != 0) item += sign;
  item += group;
  return item;
}

}  // namespace

namespace {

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

std::u16string MakeEkestList(std::u16string_view normalForm) {
  std::u16string list;
  for (long long d = TextToInteger(MaxDepth(ParenChars, normalForm)); d >= 1; --d) {
    std::u16string map = MapParentheses(ParenChars, normalForm);
    WalkDepth(normalForm, map, IntegerToText(d),
              [&](char16_t sign, const std::u16string& group, long long) { list += EkestItems(sign, group, d); });
  }
  return list;
}

namespace {

// The run counts of the sets, one set at a time, as breakdown, step 3 in docs/design.md lists them.
template <std::size_t N>
std::array<std::size_t, N> CountRunsOf(const std::array<RunSet, N>& sets, std::u16string_view text) {
  std::array<std::size_t, N> counts{};
  for (std::size_t k = 0; k < N; ++k) {
    counts[k] = sets[k].Complement ? CountGaps(sets[k].Chars, text) : CountRuns(sets[k].Chars, text);
  }
  return counts;
}

std::vector<std::u16string> Lines(std::u16string_view hashList) {
  std::vector<std::u16string> lines;
  for (const std::u16string_view item : HashListItems(hashList)) lines.emplace_back(item);
  return lines;
}

}  // namespace

Breakdown BreakDown(std::u16string_view normalForm) {
  const std::u16string unsignedForm = MakeUnsignedForm(normalForm);
  const RunCounts runs{CountRunsOf(SignViewSets, MakeSignView(normalForm)), CountRunsOf(UnsignedFormSets, unsignedForm),
                       CountRunsOf(NormalFormSets, normalForm)};
  return AssembleBreakdown(normalForm, unsignedForm, runs, Lines(MakeParentesList(normalForm)),
                           Lines(MakeEkestList(normalForm)),
                           static_cast<std::size_t>(TextToInteger(MaxDepth(ParenChars, normalForm))));
}

}  // namespace sorn::reference
