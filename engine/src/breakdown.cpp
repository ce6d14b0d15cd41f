#include "breakdown.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

#include "chars.h"
#include "edit_text.h"
#include "paren_match.h"
#include "text_lists.h"

namespace sorn {

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

std::size_t CountOf(std::u16string_view text, char16_t c) {
  std::size_t count = 0;
  for (const char16_t t : text) count += t == c ? 1U : 0U;
  return count;
}

// A group with the sign before it: the character before its "(", none at the start of the text.
std::u16string Signed(char16_t sign, std::u16string_view group) {
  std::u16string item;
  item.reserve(group.size() + 1);
  if (sign != 0) item += sign;
  item += group;
  return item;
}

bool IsNumberChar(char16_t c) { return NumberCharIndex(c) != npos; }

// Character classes for counting runs of several sets in one pass: bit k of a character's entry says whether it
// belongs to set k.

template <std::size_t N>
struct ClassTable {
  std::array<std::uint16_t, 256> Low{};  // the characters below U+0100
  std::uint16_t High = 0;                // every other character: no set holds one, so only the complements
};

template <std::size_t N>
constexpr ClassTable<N> MakeClassTable(const std::array<RunSet, N>& sets) {
  ClassTable<N> table;
  for (std::size_t k = 0; k < N; ++k) {
    const auto bit = static_cast<std::uint16_t>(1U << k);
    for (std::size_t c = 0; c < 256; ++c) {
      const bool inSet = sets[k].Chars.find(static_cast<char16_t>(c)) != std::u16string_view::npos;
      if (inSet != sets[k].Complement) table.Low[c] |= bit;
    }
    if (sets[k].Complement) table.High |= bit;
  }
  return table;
}

// The runs of every set of the table, in one pass over the text.
template <std::size_t N>
std::array<std::size_t, N> CountRunsOfEach(const ClassTable<N>& table, std::u16string_view text) {
  std::array<std::size_t, N> counts{};
  unsigned previous = 0;
  for (const char16_t c : text) {
    const unsigned mask = c < 256 ? table.Low[c] : table.High;
    for (unsigned starts = mask & ~previous; starts != 0; starts &= starts - 1)
      ++counts[static_cast<std::size_t>(std::countr_zero(starts))];
    previous = mask;
  }
  return counts;
}

constexpr auto kSignViewClasses = MakeClassTable(SignViewSets);
constexpr auto kUnsignedClasses = MakeClassTable(UnsignedFormSets);
constexpr auto kNormalFormClasses = MakeClassTable(NormalFormSets);

}  // namespace

// Breakdown, step 1 in docs/design.md (the unsigned form), with the deletions in a gap buffer. Of the seven
// characters of step 1.2 only "+" and "-" can be deleted (the character must be a sign); once a round of steps
// 1.3.1 and 1.3.2 deletes nothing, so do the rounds left.
std::u16string MakeUnsignedForm(std::u16string_view normalForm) {
  EditText text(normalForm);
  long long i = 0;
  do {
    ++i;
    for (const char16_t c : {u'+', u'-'}) {
      if (i >= 2 && text.At(i) == c && IsOperationOrEquals(text.At(i - 1))) {
        text.DeleteAt(i);
        ++i;
      }
    }
    for (std::size_t round = 0; round < NumberChars.size(); ++round) {
      bool deleted = false;
      if (i >= 3 && text.At(i) == u'(' && IsSign(text.At(i - 1)) && text.At(i - 2) == u'(') {
        text.DeleteAt(i - 1);
        ++i;
        deleted = true;
      }
      if (!text.Empty() && IsSign(text.At(1))) {
        text.DeleteAt(1);
        ++i;
        deleted = true;
      }
      if (!deleted) break;
    }
  } while (i < text.Length());
  return std::move(text).Text();
}

std::u16string MakeSignView(std::u16string_view normalForm) {
  EditText text(normalForm);
  const long long n = static_cast<long long>(normalForm.size()) - 1;
  for (long long i = 1; i <= n; ++i) {
    if (IsOperation(text.At(i)) && IsSign(text.At(i + 1))) text.DeleteAt(i);
  }
  return std::move(text).Text();
}

Breakdown AssembleBreakdown(std::u16string_view normalForm, std::u16string_view unsignedForm, const RunCounts& runs,
                            std::vector<std::u16string> parentesList, std::vector<std::u16string> ekestList,
                            std::size_t lag) {
  Breakdown b;
  const auto& signs = runs.SignView;
  const auto& operations = runs.UnsignedForm;
  const auto& parts = runs.NormalForm;
  b.Med = signs[0];
  b.Mot = signs[1];
  b.Ejom = b.Med + b.Mot;

  // Terms, each with its sign: the character before the "(" that encloses it.
  b.Kest = parts[0];
  b.KestList.reserve(parts[0]);
  for (std::size_t i = 0; i < normalForm.size(); ++i) {
    if (!IsNumberChar(normalForm[i]) || (i > 0 && IsNumberChar(normalForm[i - 1]))) continue;
    std::size_t end = i;
    while (end < normalForm.size() && IsNumberChar(normalForm[end])) ++end;
    const char16_t sign = At(normalForm, static_cast<long long>(i) - 1);
    b.Medkest += sign == u'+' ? 1U : 0U;
    b.Motkest += sign == u'-' ? 1U : 0U;
    std::u16string& item = b.KestList.emplace_back();
    item.reserve(end - i + 3);
    if (sign != 0) item += sign;
    item += u'(';
    item += normalForm.substr(i, end - i);
    item += u')';
  }

  b.Gjerningar = operations[0];
  b.Tilleggjingar = operations[1];
  b.Fratrekkjingar = operations[2];
  b.Gongingar = operations[3];
  b.Delingar = operations[4];
  b.Opphogjingar = operations[5];
  b.Nedhogjingar = operations[6];
  b.Samanlikningar = parts[1];

  b.Parentesar = CountOf(normalForm, u'(');
  for (std::size_t i = 1; i < normalForm.size(); ++i) {
    if (normalForm[i] != u'(') continue;
    b.Medparentesar += normalForm[i - 1] == u'+' ? 1U : 0U;
    b.Motparentesar += normalForm[i - 1] == u'-' ? 1U : 0U;
  }
  b.Lag = lag;

  b.Halvsorn = parts[2];
  const std::size_t equalsAt = normalForm.find(u'=');
  for (const char16_t sign :
       {At(normalForm, 1), equalsAt == npos ? u'\0' : At(normalForm, static_cast<long long>(equalsAt) + 2)}) {
    b.Medhalvsorn += sign == u'+' ? 1U : 0U;
    b.Mothalvsorn += sign == u'-' ? 1U : 0U;
  }

  b.EkestList = std::move(ekestList);
  b.Ekest = b.EkestList.size();
  for (const std::u16string& item : b.EkestList) {
    b.Medekest += At(item, 1) == u'+' ? 1U : 0U;
    b.Motekest += At(item, 1) == u'-' ? 1U : 0U;
  }

  b.Virkarar = parts[3];
  b.Lufer = parts[4];
  b.Nufer = parts[5];
  const long long kest = static_cast<long long>(b.Kest);
  const long long gjerningar = static_cast<long long>(b.Gjerningar);
  const long long virkarar = static_cast<long long>(b.Virkarar);
  b.Sufer = kest + gjerningar - virkarar;
  b.Vararar = b.Sufer + static_cast<long long>(b.Nufer);
  b.Kufer = b.Nufer;

  b.GjerningList = RunsOf(OperationEqualsChars, unsignedForm);
  b.HalvsornList = GapsOf(EqualsChars, normalForm);
  b.ParentesList = std::move(parentesList);
  return b;
}

namespace {

// The walks of breakdown, steps 7 and 8 in docs/design.md, over the match table of a properly nested normal
// form, its groups in `order`.
std::vector<std::u16string> ParentesListOf(std::u16string_view normalForm, const std::vector<Paren>& parens,
                                           const std::vector<std::size_t>& order) {
  std::vector<std::u16string> list;
  list.reserve(order.size());
  for (const std::size_t g : order) {
    const std::size_t open = parens[g].Pos;
    const std::size_t close = parens[parens[g].Partner].Pos;
    list.push_back(Signed(At(normalForm, static_cast<long long>(open)), normalForm.substr(open, close - open + 1)));
  }
  return list;
}

std::vector<std::u16string> EkestListOf(std::u16string_view normalForm, const std::vector<Paren>& parens,
                                        const std::vector<std::size_t>& order) {
  std::vector<std::u16string> list;
  const auto signedGroup = [&](std::size_t g) {
    const std::size_t open = parens[g].Pos;
    return Signed(At(normalForm, static_cast<long long>(open)),
                  normalForm.substr(open, parens[parens[g].Partner].Pos - open + 1));
  };
  for (const std::size_t g : order) {
    // The children of G: its directly nested groups, each followed inside G by an operation, "=" or G's ")".
    bool multiplicative = false;
    bool additive = false;
    const std::size_t end = parens[g].Partner;
    for (std::size_t h = g + 1; h < end; h = parens[h].Partner + 1) {
      const char16_t after = normalForm[parens[parens[h].Partner].Pos + 1];
      if (!IsIn(OperationEqualsChars, after)) continue;
      if (IsSign(after)) {
        additive = true;
      } else if (after != u'=') {
        multiplicative = true;
      }
    }
    const bool side = parens[g].Depth == 1;
    if (side && multiplicative) {
      list.push_back(signedGroup(g));
    } else if (additive) {
      for (std::size_t h = g + 1; h < end; h = parens[h].Partner + 1) list.push_back(signedGroup(h));
    } else if (side) {
      list.push_back(signedGroup(g));
    }
  }
  return list;
}

}  // namespace

Breakdown BreakDown(std::u16string_view normalForm) {
  const std::vector<Paren> parens = MatchParentheses(normalForm);
  assert(ProperlyNested(parens));
  const std::vector<std::size_t> order = GroupsDeepestFirst(parens);
  const std::u16string unsignedForm = MakeUnsignedForm(normalForm);
  const RunCounts runs{CountRunsOfEach(kSignViewClasses, MakeSignView(normalForm)),
                       CountRunsOfEach(kUnsignedClasses, unsignedForm),
                       CountRunsOfEach(kNormalFormClasses, normalForm)};
  return AssembleBreakdown(normalForm, unsignedForm, runs, ParentesListOf(normalForm, parens, order),
                           EkestListOf(normalForm, parens, order),
                           static_cast<std::size_t>(GreatestOpeningDepth(parens)));
}

}  // namespace sorn
